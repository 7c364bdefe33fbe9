// The account side of a login and of the order ticket.
//
// PostLogin/cold and PostLogin/warm: the post-login initialisation answered
// with the bank-server stand-in's answers file (every post-login code, the
// stand-in's login answer), through an in-process communication handler in
// place of the library and its loopback links, with an empty and with a
// filled ServerData.ini. Wall time from the login answer (the start of the
// initialisation) to the first customer-information refresh ("1020"), which
// the delayed-request thread sends about 700 ms later by design; counters:
// request and answer bytes, and bytes of the cache file written and read.
//
// PostLoginStandIn/cold and /warm (StandInPostLoginBench.cpp): the same
// through the real library against the stand-in program.
//
// Fees/ComputeFees: one lot's cost over a fee list of about 800 rows per part,
// the instrument's rows at the end. MaxLots/<branch>: the maximum-lots
// computation of each branch (spot buy and sell, deferred open with the plain
// and the group rule, close, delivery with substitutes, middle position).

#include "bench/account/PostLoginTotals.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/session/AccountTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CommSettings.h"
#include "client/comm/IniMap.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/CFareMgrBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/MaxHandCost.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

void PostLogin(benchmark::State& state, bool warm)
{
    static int argc = 1;
    static char name[] = "bench_account";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const IniMap standIn = StandInAnswers();
    QTemporaryDir dir;
    std::ofstream(dir.path().toStdString() + "/config.ini") << "[info]\r\nIniEncMode=n\r\n";
    CSysConfig::Instance().Load(dir.path().toStdString() + "/");
    const std::string cache = CSysConfig::Instance().GetServerDataIniPath();
    FakeCommHandler fake;
    for (const auto& [code, values] : standIn) {
        auto body = values.find("body");
        if (code.size() != 4 || body == values.end())
            continue;
        auto rspCode = values.find("rsp_code");
        fake.answers[code] = {0, rspCode == values.end() ? "00000000" : rspCode->second, "#" + body->second};
    }
    CRspPacket loginPacket;
    CallContext ctx;
    loginPacket.SetAnswer(fake.answers["8001"].text, "00000000", ctx);
    LoginAnswer login;
    UnpackAnswer(login, loginPacket);
    LoginRequest request;
    CGlobalMgr::Instance().StoreLoginAnswer(request, login);

    auto initAndWait = [&] {
        CTradeHandler::Instance().InitAfterLogin(login, request);
        bool refreshed = false;
        while (!refreshed) {
            for (const auto& sent : fake.Requests())
                refreshed = refreshed || sent.code == "1020";
            if (!refreshed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // A warm run starts from the cache an earlier login left.
    if (warm)
        initAndWait();
    PostLoginTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        CDelayReqHandler::Instance().StopAndJoin();
        if (!warm)
            std::remove(cache.c_str());
        CInstMgr::Instance().ClearInsts();
        CSubstituteVarietyMgr::Instance().Clear();
        fake.sent.clear();
        const long before = FileSize(cache);
        state.ResumeTiming();

        initAndWait();

        state.PauseTiming();
        for (const auto& sent : fake.Requests()) {
            for (const auto& [key, value] : sent.fields)
                totals.requestBytes += key.size() + value.size() + 2;
            totals.answerBytes += fake.answers[sent.code].text.size();
        }
        totals.AddCache(before, FileSize(cache), warm);
        state.ResumeTiming();
    }
    CDelayReqHandler::Instance().StopAndJoin();
    totals.Report(state);
}

void BM_PostLoginCold(benchmark::State& state)
{
    PostLogin(state, false);
}
BENCHMARK(BM_PostLoginCold)->Name("PostLogin/cold")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PostLoginWarm(benchmark::State& state)
{
    PostLogin(state, true);
}
BENCHMARK(BM_PostLoginWarm)->Name("PostLogin/warm")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- fees and maximum lots ---------------------------------------------------

constexpr int kFeeRows = 800;

// About 800 rows per list, the benchmark's instruments last (the worst case
// of the first-match search).
void SetUpFees()
{
    std::string bourse;
    std::string member;
    for (int i = 0; i < kFeeRows - 8; ++i) {
        const std::string row = "P" + std::to_string(i) + "｜｜10" + std::to_string(i % 9) + "｜｜1｜｜0.0002∧";
        bourse += row;
        member += row;
    }
    for (const char* code : {"Au99.99", "Au(T+D)", "mAu(T+D)"})
        for (const char* type : {"101", "102", "103", "105", "125", "108"})
            bourse += std::string(code) + "｜｜" + type + "｜｜1｜｜0.07∧";
    member += "Au(T+D)｜｜103｜｜1｜｜0.0001∧";
    CSGEFareMgr::Instance().SetLists(CAlmList(bourse, 0), CAlmList(member, 0));
    CInstMgr::Instance().ClearInsts();
    AddInst({"Au99.99", "00", 1000, 1000, "", 1, ""});
    AddInst({"Au(T+D)", "02", 1000, 1000, "AuTD", 1, ""});
    AddInst({"mAu(T+D)", "02", 100, 100, "", 1, ""});
}

OrderRequest Order(const std::string& code, int direction, int kind)
{
    OrderRequest order;
    order.ins = InsInfo(code);
    order.tradeType.direction = direction;
    order.tradeType.kind = kind;
    order.price = 451.80;
    order.amount = 1;
    return order;
}

void BM_ComputeFees(benchmark::State& state)
{
    SetUpFees();
    const OrderRequest order = Order("Au(T+D)", 1, 3);
    for (auto _ : state) {
        MaxHandCost cost;
        benchmark::DoNotOptimize(CSGEFareMgr::Instance().ComputeFees(cost, order));
        benchmark::DoNotOptimize(cost.Total());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeFees)->Name("Fees/ComputeFees");

void FeedPicture()
{
    UserInfoReq request;
    request.bourse_id = "01";
    request.qry_fund = request.qry_defer = request.qry_storage = request.qry_large = "1";
    UserInfoRsp answer;
    answer.fields["f_can_use_bal"] = "4833865.50";
    answer.fields["htm_td_info"] =
        "td_prod_code｜td_long_amt｜td_can_use_long｜td_short_amt｜td_can_use_short｜∧"
        "Au(T+D)ˇ3ˇ3ˇ5ˇ5ˇ｜mAu(T+D)ˇ10ˇ10ˇ0ˇ0ˇ｜∧";
    answer.fields["hlm_stor_info"] =
        "s_variety_id｜s_curr_amt｜s_can_use_amt｜∧Au99.99ˇ5000ˇ4000ˇ｜Au99.95ˇ3000ˇ3000ˇ｜∧";
    answer.fields["htm_large_info"] =
        "group_id｜m_long_froz｜b_long_froz｜m_short_froz｜b_short_froz｜∧AuTDˇ1ˇ1ˇ13ˇ13ˇ｜∧";
    CCustomInfoMgr::Instance().OnCustInfoAnswer(answer, request);
}

void MaxLots(benchmark::State& state, const OrderRequest& order)
{
    // The fake answers only the substitute query below: it must not outlive
    // this run, or the stand-in run's requests would reach it instead.
    FakeCommHandler fake;
    static QTemporaryDir dir;
    SetUpFees();
    fake.answers["1005"] = {0, "00000000",
                            "#rsp_msg=ok#htm_variety_info=prod_code｜seq_no｜variety_id｜∧"
                            "Au(T+D)ˇ1ˇAu99.99ˇ｜Au(T+D)ˇ2ˇAu99.95ˇ｜∧#"};
    CSubstituteVarietyMgr::Instance().SetCachePath(dir.path().toStdString() + "/ServerData.ini");
    CSubstituteVarietyMgr::Instance().Load();
    FeedPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CCustomInfoMgr::Instance().GetMaxAmount(order));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(MaxLots, spot_buy, Order("Au99.99", 1, 1))->Name("MaxLots/spot_buy");
BENCHMARK_CAPTURE(MaxLots, spot_sell, Order("Au99.99", 2, 1))->Name("MaxLots/spot_sell");
BENCHMARK_CAPTURE(MaxLots, open_plain, Order("mAu(T+D)", 1, 3))->Name("MaxLots/open_plain");
BENCHMARK_CAPTURE(MaxLots, open_group, Order("Au(T+D)", 1, 3))->Name("MaxLots/open_group");
BENCHMARK_CAPTURE(MaxLots, close, Order("Au(T+D)", 2, 4))->Name("MaxLots/close");
BENCHMARK_CAPTURE(MaxLots, delivery_sell, Order("Au(T+D)", 2, 8))->Name("MaxLots/delivery_sell");
BENCHMARK_CAPTURE(MaxLots, middle_sell, Order("Au(T+D)", 2, 9))->Name("MaxLots/middle_sell");

} // namespace

// The stand-in run's session ends before the program does.
void EndStandInSession();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    EndStandInSession();
    benchmark::Shutdown();
    return 0;
}
