// PostLoginStandIn/cold and PostLoginStandIn/warm: the post-login
// initialisation through the real library against the bank-server stand-in,
// run as a program of its own on loopback ports with certificates made fresh
// into a temporary folder. One login ("8001") at the start; every iteration
// then runs the initialisation on that session, with ServerData.ini removed
// (cold) or left as the previous run wrote it (warm). Wall time from the
// login answer (the start of the initialisation) to the first refresh taken
// in: the customer's funds and storage in place after the "1020" answer,
// which the delayed-request thread sends about 700 ms after it is queued.
//
// Counters per iteration, from the stand-in's request record: the requests it
// received, their field bytes (names and values as recorded), and the bytes of
// the answer bodies its answers file holds for those codes (the plain text
// before the links' packing); and the cache file's bytes written (cold) and
// read (warm).

#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

#include "bench/account/PostLoginTotals.h"
#include "tests/client/StandInFixture.h"
#include "tests/client/session/AccountTestSupport.h"

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "framework/util/Md5.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "client/comm/IniMap.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// The answer bodies of the stand-in's answers file by request code, as the
// file holds them (GBK).
std::map<std::string, size_t> AnswerSizes()
{
    IniMap file;
    file.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", std::string());
    std::map<std::string, size_t> sizes;
    for (const auto& [code, values] : file) {
        auto body = values.find("body");
        if (code.size() == 4 && body != values.end())
            sizes[code] = body->second.size();
    }
    return sizes;
}

// The logged-in session against the stand-in, shared by both runs.
struct StandInSession
{
    QTemporaryDir dir;
    standin::WorkingDir cwd;
    standin::StandInProgram standIn;
    LoginAnswer login;
    LoginRequest request;
    std::string error;

    StandInSession()
    {
        const std::string path = dir.path().toStdString() + "/";
        if (!standin::MakeCerts(path)) {
            error = "scripts/make-certs failed";
            return;
        }
        standIn.WriteConfig(path, path, 0, true);
        std::ofstream(path + "Api.cfg", std::ios::binary) << standin::ApiConfig();
        std::ofstream(path + "config.ini", std::ios::binary) << "[info]\r\nIniEncMode=n\r\n";
        error = standIn.Start();
        if (!error.empty())
            return;
        if (!cwd.Enter(path)) {
            error = "cannot enter the temporary folder";
            return;
        }
        CSysConfig::Instance().Load(path);
        CSysConfig::Instance().SetOffline(false);
        CCommHandler& handler = CCommHandler::Instance();
        handler.ResetForTest();
        handler.SetLibraryPath(std::string(KORVANE_BIN_DIR) + "/libVantorApi.so");
        CallContext params;
        params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
        StrRecord2 init;
        if (handler.Init(init, params) != 0) {
            error = "library: " + init.rsp_msg;
            return;
        }
        handler.SetHeadUserId("C0001");
        CReqPacket req;
        for (const auto& [key, value] : std::map<std::string, std::string>{
                 {"oper_flag", "1"}, {"user_id", "C0001"}, {"user_id_type", "1"}, {"user_type", "2"},
                 {"term_type", "03"}, {"user_pwd", Md5Hex(std::string("123456"))},
                 {"server_info", standIn.ServerInfo()}})
            req.SetString(key, value);
        CRspPacket rsp;
        StrRecord2 answer;
        CallContext ctx;
        ctx.code = "8001";
        if (handler.HandlePacketCommon(rsp, answer, req, ctx) != 0 || rsp.GetRspCode() != "00000000") {
            error = "login: " + rsp.GetRspCode() + " " + rsp.GetRspMsg();
            return;
        }
        UnpackAnswer(login, rsp);
        CGlobalMgr::Instance().StoreLoginAnswer(request, login);
        // The login's record line comes as the stand-in polls; the runs count
        // only their own lines.
        for (int i = 0; i < 200 && standIn.Record().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~StandInSession()
    {
        CDelayReqHandler::Instance().StopAndJoin();
        CCommHandler& handler = CCommHandler::Instance();
        if (handler.IsBound())
            handler.Release();
        CBroadcastReciver::Instance().StopAndJoin();
        handler.ResetForTest();
        standIn.Stop();
    }
};

std::unique_ptr<StandInSession>& Session()
{
    static std::unique_ptr<StandInSession> session;
    if (!session)
        session = std::make_unique<StandInSession>();
    return session;
}

bool RefreshTakenIn()
{
    return !CCustomInfoMgr::Instance().GetStorage("01").empty();
}

void ClearPicture()
{
    CustAnswer clear;
    clear.Table("qry_defer", "htm_td_info", "").Table("qry_storage", "hlm_stor_info", "").Switch("qry_fund");
    CCustomInfoMgr::Instance().OnCustInfoAnswer(clear.answer, clear.request);
}

// False when the refresh did not arrive within ten seconds.
bool InitAndWait(StandInSession& s)
{
    CTradeHandler::Instance().InitAfterLogin(s.login, s.request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!RefreshTakenIn()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PostLoginStandIn(benchmark::State& state, bool warm)
{
    static int argc = 1;
    static char name[] = "bench_account";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    StandInSession& s = *Session();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    static const std::map<std::string, size_t> answerSizes = AnswerSizes();
    const std::string cache = CSysConfig::Instance().GetServerDataIniPath();
    // A warm run starts from the cache an earlier login left.
    if (warm) {
        CDelayReqHandler::Instance().StopAndJoin();
        ClearPicture();
        if (!InitAndWait(s)) {
            state.SkipWithError("no refresh");
            return;
        }
    }
    double requests = 0;
    PostLoginTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        CDelayReqHandler::Instance().StopAndJoin();
        if (!warm)
            std::remove(cache.c_str());
        CInstMgr::Instance().ClearInsts();
        CSubstituteVarietyMgr::Instance().Clear();
        ClearPicture();
        const long cacheBefore = FileSize(cache);
        // An earlier run's lines may still be on their way into the record.
        std::vector<standin::RecordedRequest> earlier = s.standIn.Record();
        for (int i = 0; i < 200 && !earlier.empty() && earlier.back().code != "1020" && earlier.back().code != "8001";
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            earlier = s.standIn.Record();
        }
        const size_t recordedBefore = earlier.size();
        state.ResumeTiming();

        const bool refreshed = InitAndWait(s);

        state.PauseTiming();
        if (!refreshed) {
            state.SkipWithError("no refresh within 10 s");
            break;
        }
        // The stand-in writes its record as it polls: wait for the refresh's line.
        std::vector<standin::RecordedRequest> recorded;
        for (int i = 0; i < 200; ++i) {
            recorded = s.standIn.Record();
            recorded.erase(recorded.begin(), recorded.begin() + static_cast<long>(recordedBefore));
            if (!recorded.empty() && recorded.back().code == "1020")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const standin::RecordedRequest& r : recorded) {
            requests += 1;
            for (const auto& [key, value] : r.fields)
                totals.requestBytes += static_cast<double>(key.size() + value.size() + 2);
            auto size = answerSizes.find(r.code);
            totals.answerBytes += size == answerSizes.end() ? 0 : static_cast<double>(size->second);
        }
        totals.AddCache(cacheBefore, FileSize(cache), warm);
        state.ResumeTiming();
    }
    CDelayReqHandler::Instance().StopAndJoin();
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
    totals.Report(state);
}

void BM_PostLoginStandInCold(benchmark::State& state)
{
    PostLoginStandIn(state, false);
}
BENCHMARK(BM_PostLoginStandInCold)
    ->Name("PostLoginStandIn/cold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_PostLoginStandInWarm(benchmark::State& state)
{
    PostLoginStandIn(state, true);
}
BENCHMARK(BM_PostLoginStandInWarm)
    ->Name("PostLoginStandIn/warm")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

// Logs out of the library and stops the stand-in before the program ends.
void EndStandInSession()
{
    Session().reset();
}

#else

void EndStandInSession() {}

#endif
