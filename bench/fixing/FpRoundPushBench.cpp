// The full-screen fixing-price quotation under round pushes: each push fills a
// row whose initial price is the game's fixing-price entry, which the store
// only has once the game has ended. The server answers F302 after 0, 20 or
// 100 ms (a communication handler that sleeps, in place of the link). Per
// push: the F302 requests sent and the GUI thread's time from the push to the
// row on screen (the stall). Goal: the stall stays under 16 ms at 20 ms.
//
// Runs offscreen: QT_QPA_PLATFORM=offscreen bench_fixing

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FixingInstaller.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"
#include "client/refdata/RefDataInstaller.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Answers every request after a delay; F302 lists no price for a running game.
class DelayedHandler : public CommHandlerBase
{
public:
    DelayedHandler() { SetCurrent(this); }
    ~DelayedHandler() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        if (ctx.code == "F302")
            ++f302;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        rsp.SetAnswer("#rsp_msg=ok#oper_flag=1#htm_fp_price=#", "00000000", ctx);
        return 0;
    }
    int delayMs = 0;
    std::atomic<int> f302{0};
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_fixing";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

CBroadcastPacket RoundPush(int round)
{
    CBroadcastPacket p;
    p.SetString("ProdCode", "SHAG");
    p.SetString("GameID", "2");
    p.SetString("RoundID", std::to_string(round));
    p.SetString("price", "5712");
    p.SetString("bidLot1", "90");
    p.SetString("askLot1", "88");
    return p;
}

void BM_RoundPushStall(benchmark::State& state)
{
    App();
    DelayedHandler handler;
    handler.delayMs = static_cast<int>(state.range(0));
    FpQuotationDlg window;
    window.SetProduct("SHAG", "0", "2");
    state.counters["f302_at_open"] = handler.f302.load();
    handler.f302 = 0;
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    int round = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The broadcast thread's part, then the queued update on the GUI thread.
        store.OnRoundQuotation(RoundPush(++round));
        QCoreApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["f302_per_push"] = static_cast<double>(handler.f302) / static_cast<double>(round);
    state.counters["worst_stall_ms"] = worstMs;
}
BENCHMARK(BM_RoundPushStall)->Arg(0)->Arg(20)->Arg(100)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// For comparison: a window that looks the initial price up through
// GetFixingPrice at every push (asks the server while the game has no price).
void BM_RoundPushAskingEveryPush(benchmark::State& state)
{
    App();
    DelayedHandler handler;
    handler.delayMs = static_cast<int>(state.range(0));
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    int round = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.OnRoundQuotation(RoundPush(++round));
        benchmark::DoNotOptimize(store.GetFixingPrice("SHAG", "2"));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["f302_per_push"] = static_cast<double>(handler.f302) / static_cast<double>(round);
    state.counters["worst_stall_ms"] = worstMs;
}
BENCHMARK(BM_RoundPushAskingEveryPush)->Arg(0)->Arg(20)->Arg(100)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallFixingServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
