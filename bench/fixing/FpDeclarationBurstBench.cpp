// The fixing-price page under a burst of declaration pushes: each push of
// the customer's declaration (bus 80, on the broadcast thread) asks the page
// for a statistics refresh, which sends F407 on the GUI thread and waits for
// the answer. The server answers after 0, 20 or 100 ms (a communication
// handler that sleeps, in place of the link). Per burst of 20 pushes: the
// F407 requests sent and the GUI thread's longest stall (the longest gap
// between two turns of its event loop). Goal: at most two F407 per burst and
// no stall beyond one round trip plus 5 ms.
//
// Runs offscreen: QT_QPA_PLATFORM=offscreen bench_fixing

#include "tests/client/BrcTestSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/CommHandlerBase.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FocusPricing.h"
#include "client/session/CGlobalMgr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

const char* const kCust = "1000000001";

// Answers every request after a delay; F000 with a server time, F407 with
// one statistics row.
class DelayedHandler : public CommHandlerBase
{
public:
    DelayedHandler() { SetCurrent(this); }
    ~DelayedHandler() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        if (ctx.code == "F407")
            ++f407;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        if (ctx.code == "F000")
            rsp.SetAnswer("#rsp_msg=ok#oper_flag=2#server_time=20261217-10:00:00.000#", "00000000", ctx);
        else if (ctx.code == "F407")
            rsp.SetAnswer("#rsp_msg=ok#oper_flag=2#htm_orderInfoData=20261217｜SHAG｜1｜12｜7｜0｜0｜0｜0｜0｜0｜∧#",
                          "00000000", ctx);
        else
            rsp.SetAnswer("#rsp_msg=ok#oper_flag=1#", "00000000", ctx);
        return 0;
    }
    std::atomic<int> delayMs{0};
    std::atomic<int> f407{0};
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_fixing";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

CBroadcastPacket Declaration(int n)
{
    return MakeBrc({{"OrderNo", "B" + std::to_string(n)}, {"AcctNo", kCust}, {"ProdCode", "SHAG"}, {"GameID", "1"},
                    {"RoundID", "1"}, {"buyOrSell", n % 2 ? "s" : "b"}, {"entryPhase", "1"}, {"entryType", "1"},
                    {"quantity", "3"}, {"price", "5700"}, {"applyTime", "10:00:01"}});
}

void BM_DeclarationBurst(benchmark::State& state)
{
    App();
    CGlobalMgr::Instance().SetLoginUserId(kCust);
    CInstMgr::Instance().ClearInsts();
    AddInstRecord(InsInfo("SHAG"), "05", 1, "Ag99.9");
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    store.Clear();
    store.OnGameStat(MakeBrc({{"ProdCode", "SHAG"}, {"GameID", "1"}, {"RoundID", "1"}, {"tradeState", "5"},
                              {"roundPhase", "1"}, {"startTime", "20261217-10:00:00"}, {"continueTime", "30"}}));
    DelayedHandler handler;
    const int delay = static_cast<int>(state.range(0));
    FocusPricing page;
    handler.delayMs = delay;
    int bursts = 0, worstCount = 0, total = 0, n = 0;
    double worstStallMs = 0;
    for (auto _ : state) {
        handler.f407 = 0;
        // The GUI thread's turns: a zero timer fires once per turn of the loop.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 stall = 0;
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            stall = std::max(stall, now - last);
            last = now;
        });
        beat.start();
        std::thread pusher([&] {
            for (int i = 0; i < 20; ++i)
                store.OnOrderStatus(Declaration(++n % 20)); // the same 20 orders change
        });
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3 * delay + 150))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pusher.join();
        beat.stop();
        ++bursts;
        worstCount = std::max(worstCount, handler.f407.load());
        total += handler.f407.load();
        worstStallMs = std::max(worstStallMs, stall / 1e6);
        state.SetIterationTime(stall / 1e9);
    }
    state.counters["f407_per_burst_max"] = worstCount;
    state.counters["f407_per_burst_avg"] = static_cast<double>(total) / bursts;
    state.counters["worst_stall_ms"] = worstStallMs;
    state.counters["goal_stall_ms"] = delay + 5;
    store.Clear();
}
// The floor on this machine: the same loop and measure with no pushes, so
// no F407; what it shows is the scheduler's share, not the page's.
void BM_IdleLoopFloor(benchmark::State& state)
{
    App();
    double worstStallMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, stall = 0;
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            stall = std::max(stall, now - last);
            last = now;
        });
        beat.start();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(150))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        beat.stop();
        worstStallMs = std::max(worstStallMs, stall / 1e6);
        state.SetIterationTime(stall / 1e9);
    }
    state.counters["worst_stall_ms"] = worstStallMs;
}
BENCHMARK(BM_IdleLoopFloor)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DeclarationBurst)->Arg(0)->Arg(20)->Arg(100)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
