// The pre-order manager's scan of one quotation with 0, 100 and 1,000 local
// pre-orders spread over 200 instruments, beside the quotation store's own
// step for the same packet. The goals: no allocation for the records that a
// quotation skips, and at 1,000 pre-orders no more than the store's own cost.
// Counters: "allocs" is the number of allocations per quotation.

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteSnapshot.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> g_allocations{0};

constexpr int kInstruments = 200;

std::string InstId(int i)
{
    return "Au(T+D)" + std::to_string(i);
}

CBroadcastPacket Packet(int inst)
{
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvDeferQuotation");
    p.SetString("instID", InstId(inst));
    p.SetString("last", "400.12");
    p.SetString("bid1", "400.11");
    p.SetString("ask1", "400.13");
    p.SetString("highLimit", "430");
    p.SetString("lowLimit", "370");
    return p;
}

// Condition pre-orders that never fire (a level far above the market).
void FillPreOrders(int count)
{
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    mgr.ClearAll();
    for (int i = 0; i < count; ++i) {
        PreOrderInfo r;
        r.kind = PreOrderInfo::kCondition;
        r.order.ins = InsInfo(InstId(i % kInstruments));
        r.order.tradeType.direction = 1;
        r.order.tradeType.kind = 3;
        r.order.amount = 1;
        r.triggerPriceType = PreOrderInfo::kLastPrice;
        r.triggerPrice = 1e6;
        r.compareType = PreOrderInfo::kAtOrAbove;
        mgr.AddPreOrder(r);
    }
}

void BM_PreOrderScan(benchmark::State& state)
{
    FillPreOrders(static_cast<int>(state.range(0)));
    QtCommon quote(InsInfo(InstId(7)));
    quote.last = 400.12;
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    const QuoteSnapshot snapshot;
    const long long before = g_allocations.load();
    for (auto _ : state)
        mgr.HandleRevQuotation(quote, snapshot);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PreOrderScan)->Arg(0)->Arg(100)->Arg(1000);

// The store's step for the same quotation, without any pre-order service.
void BM_StoreOnQuotation(benchmark::State& state)
{
    const CBroadcastPacket packet = Packet(7);
    CQuotationStore& store = CQuotationStore::GetInstance();
    const long long before = g_allocations.load();
    for (auto _ : state)
        store.OnQuotation(packet);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreOnQuotation);

}  // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK_MAIN();
