// The RFQ order store with 1,000 and 10,000 orders beside the routine order
// book (COrderHandler) holding as many: one order return merged into an
// order in the middle of the list (rule test, merge, bus message), and the
// RFQ store's whole push step (the broadcast's fields read, merge, bus 130,
// the delayed refreshes queued). Goal: under 100 µs a push at 10,000 orders.

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/OrderInfo.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/session/COrderHandler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Local(int i)
{
    return "RFQ" + std::to_string(100000000 + i);
}

CBroadcastPacket RfqPush(int i, const char* state)
{
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecVtCBonRtnT202");
    p.SetString("quoteLocalOrderNo", Local(i));
    p.SetString("quoteOrderNo", "R" + std::to_string(500000000 + i));
    p.SetString("orderStatus", state);
    p.SetString("instID", "1001");
    p.SetString("price", "452.350");
    p.SetString("quantity", "5");
    p.SetString("remainQuantity", "5");
    p.SetString("buyOrSell", "b");
    p.SetString("rfqTradeType", "s");
    p.SetString("dueDate", "20240109");
    p.SetString("ternorName", "SPOT");
    p.SetString("applyTime", "093000");
    p.SetString("RspCode", "RSP000000");
    p.SetString("RspMsg", "已报入交易所");
    return p;
}

OrderInfo RoutineOrder(int i, const char* state)
{
    OrderInfo o;
    o.localOrderNo = Local(i);
    o.orderNo = "R" + std::to_string(500000000 + i);
    o.req.ins = InsInfo("Au(T+D)");
    o.req.price = 452.35;
    o.req.amount = 5;
    o.remainAmount = 5;
    o.status = state;
    o.applyTime = "093000";
    o.RspMsg = "已报入交易所";
    return o;
}

void FillRfq(int n)
{
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    store.Clear();
    for (int i = 0; i < n; ++i)
        store.AddOrUpdateOrder(OrderMgrRfq::ReadOrder(RfqPush(i, "o")));
}

void RfqMerge(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FillRfq(n);
    const RfqOrderInfo push = OrderMgrRfq::ReadOrder(RfqPush(n / 2, "p"));
    for (auto _ : state)
        OrderMgrRfq::Instance().AddOrUpdateOrder(push);
    state.SetItemsProcessed(state.iterations());
}

void RfqPushWhole(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FillRfq(n);
    const CBroadcastPacket push = RfqPush(n / 2, "p");
    for (auto _ : state)
        OrderMgrRfq::Instance().OnOrderPush(push);
    CDelayReqHandler::Instance().DropQueued();
    state.SetItemsProcessed(state.iterations());
}

void RoutineMerge(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    COrderHandler& book = COrderHandler::Instance();
    book.Clear();
    for (int i = 0; i < n; ++i)
        book.OnOrderReturn(RoutineOrder(i, "o"));
    const OrderInfo push = RoutineOrder(n / 2, "p");
    for (auto _ : state)
        book.OnOrderReturn(push);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(RfqMerge)->Arg(1000)->Arg(10000);
BENCHMARK(RfqPushWhole)->Arg(1000)->Arg(10000);
BENCHMARK(RoutineMerge)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
