// The margin-RFQ order flow with 10,000 orders, offscreen: a reload from the
// store (every column of the shipped column file); one order push taken
// through the store and applied to its row (the oldest order, on the bottom
// row), which is found by its local order number and checked against the
// row's data; a new order's row inserted on top. Goal: the reload under
// 300 ms, a push under 1 ms.
//
// BM_RfqPushBurst: 50 order pushes inside the delayed-request thread's 700 ms
// wait send one position query (R405); the counter "r405" is the number sent
// per burst. Goal: 1.

#include "tests/client/BrcTestSupport.h"
#include "tests/client/comm/FakeCommHandler.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/RfqInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/SettingsInstaller.h"
#include "client/ui/GtTableWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kOrders = 10000;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_rfq_lists";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

CBroadcastPacket Push(int n, const char* state, int remain)
{
    const std::string local = "RFQ" + std::to_string(100000 + n);
    return MakeBrc({{"ApiName", "onRecVtCBonRtnT202"}, {"quoteLocalOrderNo", local}, {"quoteOrderNo", "R" + local},
                    {"orderStatus", state}, {"instID", n % 2 ? "1001" : "1003"}, {"price", "452.35"},
                    {"quantity", "10"}, {"remainQuantity", std::to_string(remain)}, {"buyOrSell", n % 3 ? "b" : "s"},
                    {"rfqTradeType", "s"}, {"dueDate", "20261221"}, {"ternorName", "SPOT"},
                    {"applyTime", "093200"}, {"RspCode", "RSP000000"}, {"RspMsg", "已报入交易所"}});
}

void SetUp()
{
    App();
    CSysConfig::Instance().Load();
    InstallSettingsServices();
    InstallRfqServices();
    CAlmRecordSet insts;
    insts.Parse("instid｜instno｜instname｜instunit｜∧Au99.99_RFQˇ1001ˇ黄金询价ˇ1000ˇ｜Ag99.99_RFQˇ1003ˇ白银询价ˇ1000ˇ｜∧");
    InstMgrRfq::Instance().Fill(insts);
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.AddCode("b_entr_stat", CodeItem{"o", "已报入"});
    codes.AddCode("b_entr_stat", CodeItem{"p", "部分成交"});
    codes.AddCode("b_rfqtradetype", CodeItem{"s", "即期"});
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    store.Clear();
    for (int n = 0; n < kOrders; ++n)
        store.OnOrderPush(Push(n, "o", 10));
    CDelayReqHandler::Instance().DropQueued();
}

void BM_RfqOrderFlowReload(benchmark::State& state)
{
    SetUp();
    EntryFlowRfq flow;
    flow.findChild<QRadioButton*>("radioButton_All")->setChecked(true);
    for (auto _ : state) {
        flow.Reload();
        benchmark::DoNotOptimize(flow.Table()->rowCount());
    }
    state.counters["rows"] = flow.Table()->rowCount();
    state.counters["columns"] = flow.Table()->columnCount();
}
BENCHMARK(BM_RfqOrderFlowReload)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RfqOrderFlowPush(benchmark::State& state)
{
    SetUp();
    EntryFlowRfq flow;
    flow.findChild<QRadioButton*>("radioButton_All")->setChecked(true);
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    int remain = 9;
    for (auto _ : state) {
        // The oldest order, on the bottom row; its remaining quantity shrinks
        // (a partial match), so the store applies every push.
        store.OnOrderPush(Push(0, "p", remain));
        QCoreApplication::sendPostedEvents(&flow);
        remain = remain > 1 ? remain - 1 : 9;
        state.PauseTiming();
        CDelayReqHandler::Instance().DropQueued();
        // A remaining quantity that grows is not taken: start the next pass
        // from a fresh order state.
        if (remain == 9)
            store.OnOrderPush(Push(0, "p", 10));
        QCoreApplication::sendPostedEvents(&flow);
        state.ResumeTiming();
    }
    state.counters["row"] = flow.FindRow("RFQ100000");
}
BENCHMARK(BM_RfqOrderFlowPush)->Unit(benchmark::kMicrosecond);

// A new order's first push: a row inserted on top of 10,000 (and more).
void BM_RfqOrderFlowNewOrder(benchmark::State& state)
{
    SetUp();
    EntryFlowRfq flow;
    flow.findChild<QRadioButton*>("radioButton_All")->setChecked(true);
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    int n = kOrders;
    for (auto _ : state) {
        store.OnOrderPush(Push(n++, "o", 10));
        QCoreApplication::sendPostedEvents(&flow);
        state.PauseTiming();
        CDelayReqHandler::Instance().DropQueued();
        state.ResumeTiming();
    }
    state.counters["rows"] = flow.Table()->rowCount();
}
BENCHMARK(BM_RfqOrderFlowNewOrder)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_RfqPushBurst(benchmark::State& state)
{
    App();
    CSysConfig::Instance().Load();
    InstallSettingsServices();
    InstallRfqServices();
    FakeCommHandler comm;
    comm.answers["R405"] = {0, "00000000", "#rsp_msg=查询成功#htm_agreement_mag=#"};
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    delayed.DropQueued();
    delayed.Start();
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    double sent = 0;
    int bursts = 0;
    for (auto _ : state) {
        store.Clear();
        const auto countR405 = [&comm] {
            int n = 0;
            for (const auto& s : comm.Requests())
                n += s.code == "R405";
            return n;
        };
        const int before = countR405();
        for (int n = 0; n < 50; ++n)
            store.OnOrderPush(Push(n, "o", 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayed.DelayMs() + 400));
        sent += countR405() - before;
        ++bursts;
    }
    delayed.StopAndJoin();
    state.counters["r405"] = sent / bursts;
}
BENCHMARK(BM_RfqPushBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
