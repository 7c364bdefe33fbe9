// How long quotations wait on the broadcast thread behind the server stop
// orders of one opening match. In server mode the stop-profit/stop-loss
// manager sends its "4074" requests on the thread that delivered the match;
// a quotation that arrives with the match is stored only after the answers.
// The server is stood in by a handler that answers "4074" after 0, 20, 100
// or 200 ms (the argument); with a stop-profit and a stop-loss set, one match
// sends two requests. Time per iteration: from the match's arrival to the
// moment the quotation that came with it is stored.

#include "tests/client/RefDataFixtures.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Answers "4074" after the set delay, everything else at once.
class SlowServer : public CommHandlerBase
{
public:
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        if (ctx.code == "4074") {
            ++condOrders;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }
        rsp.SetAnswer("#rsp_msg=ok#oper_flag=2#", "00000000", ctx);
        return 0;
    }
    int delayMs = 0;
    long long condOrders = 0;
};

CBroadcastPacket Quotation()
{
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvDeferQuotation");
    p.SetString("instID", "Au(T+D)");
    p.SetString("last", "400.12");
    p.SetString("bid1", "400.11");
    p.SetString("ask1", "400.13");
    return p;
}

void BM_QuotationBehindServerStops(benchmark::State& state)
{
    char pattern[] = "/tmp/korvane-bench-stops-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    CSysConfig::Instance().Load(dir);
    CGlobalMgr::Instance().SetExchDate("20240105");
    CGlobalMgr::Instance().SetLoginUserId("1000000001");  // the stop settings are the customer's
    AddInstRecord(InsInfo("Au(T+D)"), "02", 0.01, "Au99.99");
    SlowServer server;
    server.delayMs = static_cast<int>(state.range(0));
    CommHandlerBase* previous = &CommHandlerBase::Current();
    CommHandlerBase::SetCurrent(&server);
    // Server mode; stop-profit 10 ticks, stop-loss 6 ticks away.
    CPreOrderMgr::WritePreOrderKey("StopPLSetting", "0^1^2^1^");
    CStopPLMgr::InstSettings settings;
    settings[InsInfo("Au(T+D)")] = StopPLInstSetting{10, 6, 0};
    CStopPLMgr& stops = CStopPLMgr::Instance();
    stops.WriteInstSetting(settings);
    stops.Load();

    const CBroadcastPacket quotation = Quotation();
    CQuotationStore& store = CQuotationStore::GetInstance();
    long long n = 0;
    for (auto _ : state) {
        const std::string no = std::to_string(++n);
        OrderInfo order;
        order.localOrderNo = "L" + no;
        order.status = "o";
        stops.OnDeferOrder(order);
        MatchInfo match;
        match.localOrderNo = order.localOrderNo;
        match.matchNo = "M" + no;
        match.req.ins = InsInfo("Au(T+D)");
        match.req.tradeType.direction = 1;
        match.req.tradeType.kind = 3;
        match.req.price = 400;
        match.req.amount = 1;
        const auto arrived = std::chrono::steady_clock::now();
        stops.OnDeferMatch(match);  // the broadcast thread, in arrival order
        store.OnQuotation(quotation);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - arrived).count());
    }
    state.counters["4074/match"] = benchmark::Counter(static_cast<double>(server.condOrders) / n);
    CommHandlerBase::SetCurrent(previous);
    std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_QuotationBehindServerStops)
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
