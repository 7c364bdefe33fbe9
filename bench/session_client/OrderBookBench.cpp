// The order book of one trade day: merging an order return, a match return and
// a cancel return into a book that already holds N orders and N matches. Keys
// are found through the book's indexes, so the time per operation should not
// grow with N (goal: the 50,000 case within twice the 1,000 case).
//
// Two access patterns (second argument): "spread" 0 sends the returns for the
// last 256 orders of the day, as a live session brings them (an order's
// returns follow it within seconds); "spread" 1 sends them for orders picked
// all over the book, the worst case, where a large book no longer fits the
// processor's caches and every lookup pays for memory, not for the search.

#include "client/comm/OrderCancelRtn.h"
#include "client/session/COrderHandler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kIterations = 20000;
constexpr int kRecentWindow = 256;

// The order the i-th return is for.
int Target(int i, int n, bool spread)
{
    if (spread)
        return static_cast<int>((static_cast<long long>(i) * 7919) % n);
    const int window = n < kRecentWindow ? n : kRecentWindow;
    return n - window + (i * 31) % window;
}

std::string LocalNo(int i)
{
    return "U100" + std::to_string(100000000 + i);
}

OrderInfo MakeOrder(int i, const std::string& status, int remain)
{
    OrderInfo o;
    o.localOrderNo = LocalNo(i);
    o.orderNo = "E" + std::to_string(i);
    o.req.ins.prodCode = "Au(T+D)";
    o.req.tradeType.direction = 1 + i % 2;
    o.req.tradeType.kind = 3;
    o.req.price = 450.12;
    o.req.amount = 10;
    o.remainAmount = remain;
    o.status = status;
    o.applyTime = "10:15:30";
    o.RspMsg = "已报入交易所";
    return o;
}

MatchInfo MakeMatch(int i, int order)
{
    MatchInfo m;
    m.matchNo = "M" + std::to_string(i);
    m.orderNo = "E" + std::to_string(order);
    m.localOrderNo = LocalNo(order);
    m.req.price = 450.12;
    m.req.amount = 1;
    m.matchTime = "10:15:31";
    return m;
}

// A book with n working orders and n matches.
void Fill(COrderHandler& book, int n)
{
    for (int i = 0; i < n; ++i) {
        book.OnOrderReturn(MakeOrder(i, "o", 10));
        book.OnMatchReturn(MakeMatch(i, i));
    }
}

// Returns of one kind prepared before timing, so only the book is measured.
void BM_OrderReturn(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    COrderHandler book;
    Fill(book, n);
    std::vector<OrderInfo> returns;
    for (int i = 0; i < kIterations; ++i)
        returns.push_back(MakeOrder(Target(i, n, spread), i % 2 ? "p" : "o", 9));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(book.OnOrderReturn(returns[i++ % returns.size()]));
    state.SetItemsProcessed(state.iterations());
}

void BM_MatchReturn(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    COrderHandler book;
    Fill(book, n);
    std::vector<MatchInfo> returns;
    for (int i = 0; i < kIterations; ++i)
        returns.push_back(MakeMatch(n + i, Target(i, n, spread)));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(book.OnMatchReturn(returns[i++ % returns.size()]));
    state.SetItemsProcessed(state.iterations());
}

void BM_CancelReturn(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    COrderHandler book;
    Fill(book, n);
    std::vector<OrderCancelRtn> cancels;
    std::vector<OrderInfo> asOrders;
    for (int i = 0; i < kIterations; ++i) {
        const int k = Target(i, n, spread);
        OrderCancelRtn c;
        c.localOrderNo = LocalNo(k);
        c.orderNo = "E" + std::to_string(k);
        // A working state keeps the order open for the next round.
        c.status = "o";
        c.RspMsg = "撤单处理中";
        cancels.push_back(c);
        asOrders.push_back(MakeOrder(k, "o", 10));
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % cancels.size();
        benchmark::DoNotOptimize(book.OnCancelReturn(cancels[k], asOrders[k]));
    }
    state.SetItemsProcessed(state.iterations());
}

// One order return, one new match and one cancel, as a busy day brings them.
void BM_OrderMatchCancel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    COrderHandler book;
    Fill(book, n);
    std::vector<OrderInfo> orders;
    std::vector<MatchInfo> matches;
    std::vector<OrderCancelRtn> cancels;
    for (int i = 0; i < kIterations; ++i) {
        const int k = Target(i, n, spread);
        orders.push_back(MakeOrder(k, "p", 8));
        matches.push_back(MakeMatch(n + i, k));
        OrderCancelRtn c;
        c.localOrderNo = LocalNo(Target(i + 1, n, spread));
        c.status = "o";
        cancels.push_back(c);
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % orders.size();
        book.OnOrderReturn(orders[k]);
        book.OnMatchReturn(matches[k]);
        book.OnCancelReturn(cancels[k], orders[k]);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

void DayArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"orders", "spread"});
    for (int spread : {0, 1})
        for (int n : {1000, 10000, 50000})
            b->Args({n, spread});
}

} // namespace

BENCHMARK(BM_OrderReturn)->Apply(DayArgs);
// New matches grow the book: a bounded number of them per run.
BENCHMARK(BM_MatchReturn)->Apply(DayArgs)->Iterations(kIterations);
BENCHMARK(BM_CancelReturn)->Apply(DayArgs);
BENCHMARK(BM_OrderMatchCancel)->Apply(DayArgs)->Iterations(kIterations);

BENCHMARK_MAIN();
