// The OTC order book under returns: each push is parsed and tested for a
// duplicate (an order of the family with the same "MsgType" and "orderNo")
// before it is stored. The book keeps an index of those keys; the anchor is
// the same push step with a scan of the whole store, as a plain reading of
// the rule does it. Pushes alternate a duplicate (dropped) and a new return
// under one local order number (stored, replacing its previous one), so the
// store keeps its size. Goal: a push at 50,000 orders costs at most twice
// one at 1,000. Also the copy of the whole SFS store (2,000 orders, three
// replies each) that a flow table takes when it reloads.

#include "client/comm/CBroadcastPacket.h"
#include "client/otc/refdata/COtcTradeMgr.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

CBroadcastPacket Return(const std::string& local, const std::string& orderNo)
{
    CBroadcastPacket p;
    const std::pair<const char*, std::string> fields[] = {
        {"ApiName", "onOtcBroadcastSF"}, {"MsgType", "D122"},       {"RspCode", "RSP000000"},
        {"localOrderNo", local},        {"orderNo", orderNo},      {"otcTradeType", "25"},
        {"instID", "AU9999.S"},          {"tradeVolume", "10"},     {"buyOrSell", "s"},
        {"period", "T+1"},               {"price", "452.30"},       {"seatID", "001700"},
        {"seatID1", "002100"},           {"seatID2", "001600"},     {"AcctNos", "1000000009,1000000001"},
        {"MemberIDs", "002100,001600"},  {"state", "1"},            {"quoteTime", "093600"}};
    for (const auto& field : fields)
        p.SetString(field.first, field.second);
    return p;
}

std::string Local(int i)
{
    return "R" + std::to_string(100000000 + i);
}
std::string OrderNo(int i)
{
    return "OTC25" + std::to_string(500000000 + i);
}

// The rule with a scan of the store for the duplicate.
class ScanBook
{
public:
    bool OnReturn(const CBroadcastPacket& packet)
    {
        OtcSfsOrder order;
        ParseOtcSfsOrder(order, packet);
        for (const auto& item : m_orders)
            if (item.second.MsgType == order.MsgType && item.second.orderNo == order.orderNo)
                return false;
        m_orders[order.localOrderNo] = order;
        return true;
    }
    std::size_t Size() const { return m_orders.size(); }

private:
    std::map<std::string, OtcSfsOrder> m_orders;
};

// The pushes of one round: a duplicate of the middle order, then a new
// return under the extra local number with an order number that alternates.
struct Pushes
{
    explicit Pushes(int n)
        : duplicate(Return(Local(n + 1), OrderNo(n / 2))), fresh{Return(Local(n), OrderNo(n + 10)),
                                                                  Return(Local(n), OrderNo(n + 11))}
    {
    }
    CBroadcastPacket duplicate;
    CBroadcastPacket fresh[2];
};

// The book and the scan drop the same pushes; an error otherwise.
bool SameDrops(int n, benchmark::State& state)
{
    COtcTradeMgr book;
    ScanBook scan;
    for (int i = 0; i < n; ++i) {
        book.OnSfsOrderRtn(Return(Local(i), OrderNo(i)));
        scan.OnReturn(Return(Local(i), OrderNo(i)));
    }
    Pushes pushes(n);
    for (int round = 0; round < 4; ++round) {
        for (const CBroadcastPacket* p : {&pushes.duplicate, &pushes.fresh[round % 2]}) {
            book.OnSfsOrderRtn(*p);
            const auto orders = book.GetSfsOrders();
            const auto it = orders.find(p->Value("localOrderNo"));
            const bool bookStored = it != orders.end() && it->second.order.orderNo == p->Value("orderNo");
            const bool scanStored = scan.OnReturn(*p);
            if (bookStored != scanStored) {
                state.SkipWithError("the book and the scan drop different pushes");
                return false;
            }
        }
    }
    return true;
}

void OtcReturnIndexed(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    if (!SameDrops(std::min(n, 1000), state))
        return;
    COtcTradeMgr book;
    for (int i = 0; i < n; ++i)
        book.OnSfsOrderRtn(Return(Local(i), OrderNo(i)));
    Pushes pushes(n);
    int round = 0;
    for (auto _ : state) {
        book.OnSfsOrderRtn(pushes.duplicate);
        book.OnSfsOrderRtn(pushes.fresh[++round % 2]);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void OtcReturnScan(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScanBook scan;
    for (int i = 0; i < n; ++i)
        scan.OnReturn(Return(Local(i), OrderNo(i)));
    Pushes pushes(n);
    int round = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan.OnReturn(pushes.duplicate));
        benchmark::DoNotOptimize(scan.OnReturn(pushes.fresh[++round % 2]));
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void OtcCopyAll(benchmark::State& state)
{
    constexpr int kOrders = 2000;
    COtcTradeMgr book;
    for (int i = 0; i < kOrders; ++i) {
        book.OnSfsOrderRtn(Return(Local(i), OrderNo(i)));
        for (int r = 1; r <= 3; ++r) {
            CBroadcastPacket reply;
            reply.SetString("orderNo", OrderNo(i));
            reply.SetString("localSeqNo", std::to_string(r));
            reply.SetString("seatID", "001700");
            reply.SetString("price", "452.35");
            reply.SetString("tradeVolume", "10");
            book.OnReplySfs(reply);
        }
    }
    if (book.GetSfsOrders().size() != static_cast<std::size_t>(kOrders) ||
        book.GetSfsOrders().at(Local(7)).replies.size() != 3) {
        state.SkipWithError("the copy lacks orders or replies");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(book.GetSfsOrders());
}

} // namespace

BENCHMARK(OtcReturnIndexed)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OtcReturnScan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OtcCopyAll)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
