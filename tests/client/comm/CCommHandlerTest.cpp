/*
 * Drives the client's request path against a fake library that records each request and returns
 * prepared answers. Send wraps string fields in a typed request, the handler packs them into
 * "#key=value#" text in GBK, picks link, timeout and capacity, and decodes the answer into a
 * record. Most tests must call Bind first, and since binding itself sends a request, they compare
 * counts with a value taken afterwards. The handler, settings and message lists are process-wide,
 * so the fixture resets state around each test. The last tests cover broadcasts, shutdown, merged
 * refreshes and the connection state.
 */
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/CommLog.h"
#include "client/comm/PktControlImpl.h"
#include "client/comm/ResourceMgr.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"

#include "FakeApi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QTextCodec>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The test sources are UTF-8 while the library side speaks GBK, so prepared answers and expected
// bodies pass through here. The result holds raw GBK bytes in a std::string and is not printable
// as UTF-8.
std::string Gbk(const std::string& utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromStdString(utf8)).toStdString();
}

struct Echo
{
    std::string code;
    std::string text;
};

struct EchoRequest
{
    StrMap fields;
};

void PackRequest(const EchoRequest& req, CReqPacket& packet)
{
    for (const auto& [key, value] : req.fields)
        packet.SetString(key, value);
}

struct EchoAnswer : StrRecord2
{
    std::string value;
};

// `value` stands for whatever an answer carries beyond its message. If it is still empty after a
// refusal, the record was not decoded whole.
void UnpackAnswer(EchoAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.value = rsp.Value("value");
}

// An answer record that reads what a refusal names.
struct EchoKeptAnswer : EchoAnswer
{
    // The flag belongs to the static type of the record, so it takes effect only where the request
    // is sent with this type and not through a reference to the base.
    static constexpr bool kKeepsRefusedAnswer = true;
};

class CommHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The timeout of 12 differs from the 30 that applies before Init, so a test can tell which
        // one was used. Under [ForceSim], 6002 has no condition and is always simulated, while
        // 4061 is simulated only if both listed fields match.
        dir.Write("config.ini", "[info]\nIniEncMode=n\ntimeout=12\n[ForceSim]\n"
                                "6002=\n4061=prod_code=Au99.99#market_id=01\n");
        CSysConfig::Instance().Load(dir.Dir());
        CSysConfig::Instance().SetOffline(false);
        handler().ResetForTest();
        CGlobalMgr::Instance().Clear();
        CommLog::SetSink([this](int level, const std::string& line) {
            // Lines may be logged from other threads. Text and level are added under one lock, so
            // index i means the same entry in both vectors, which LevelOf relies on.
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.push_back(line);
            logLevels.push_back(level);
        });
    }
    void TearDown() override
    {
        CommLog::SetSink(nullptr);
        CBroadcastReciver::Instance().StopAndJoin();
        CBroadcastReciver::Instance().SetDispatcher(nullptr);
        handler().ResetForTest();
    }

    static CCommHandler& handler() { return CCommHandler::Instance(); }

    // Points the handler at one build of the fake library and runs Init, returning its result
    // code. `out` is filled on failure as well, so a test can read the message of a refused or
    // broken start.
    int Bind(const std::string& variant = "full", StrRecord2* out = nullptr)
    {
        handler().SetLibraryPath(FakeApi::Path(variant));
        CallContext params;
        params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
        StrRecord2 result;
        const int rc = handler().Init(result, params);
        if (out)
            *out = result;
        return rc;
    }

    // By default no system message is added and the configured timeout applies, because a minimum
    // of 0 never exceeds it. The answer is passed as an EchoAnswer&, so flags of a derived record
    // are not seen here.
    int Send(EchoAnswer& answer, const std::string& code, StrMap fields, int mode = CommHandlerBase::kNotifyNever,
             int minTimeout = 0)
    {
        EchoRequest req{std::move(fields)};
        return handler().SendTypedRequest(answer, req, code, "测试", mode, minTimeout);
    }

    // The level of the first line holding `part`, or -1.
    int LevelOf(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        for (size_t i = 0; i < logLines.size(); ++i)
            if (logLines[i].find(part) != std::string::npos)
                return logLevels[i];
        return -1;
    }

    bool Logged(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    TempDir dir;
    FakeApi api;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::vector<int> logLevels;
};

} // namespace

TEST_F(CommHandlerTest, BindsAndInitialisesTheLibrary)
{
    EXPECT_EQ(handler().DefaultTimeout(), 30) << "before Init";
    ASSERT_EQ(Bind(), 0);
    EXPECT_EQ(handler().DefaultTimeout(), 12);
    ASSERT_EQ(api.Count(), 1);
    // Init sends this request itself, which is why later tests take their starting count after
    // Bind.
    const FakeApiRequest init = api.At(0);
    EXPECT_EQ(init.code, "0001");
    EXPECT_EQ(init.link, 0);
    EXPECT_EQ(init.timeout, 12);
    EXPECT_EQ(init.capacity, 200000);
    // Fields come out sorted by key, not in the order Bind lists them, so expected bodies in these
    // tests are written in sorted order.
    EXPECT_EQ(init.body, "#proxy_type=0#psw_enc=1#return_com=1#use_auth=0#");
    EXPECT_TRUE(api.HasCallback());
    EXPECT_TRUE(CBroadcastReciver::Instance().IsRunning());
    // Loading it is no error.
    EXPECT_EQ(LevelOf("成功"), CommLog::kSysInfo);
}

TEST_F(CommHandlerTest, LibraryPathIsAbsoluteInTheProgramDirectory)
{
    EXPECT_EQ(handler().LibraryPath(), dir.Dir() + "/libVantorApi.so");
    // Neither a bare file name nor a path relative to the working directory is accepted.
    EXPECT_FALSE(handler().SetLibraryPath("libVantorApi.so"));
    EXPECT_FALSE(handler().SetLibraryPath("./lib/libVantorApi.so"));
    // Nothing named libVantorApi.so lies in the program directory: binding fails
    // even when the search path would find one.
    StrRecord2 result;
    CallContext params;
    EXPECT_EQ(handler().Init(result, params), -1);
    // The brackets take the message of the library's answer. They stay empty here because no
    // library was there to give one; the refused Init below fills them.
    EXPECT_EQ(result.rsp_msg, "初始化Api失败【】");
}

TEST_F(CommHandlerTest, BrokenLibrariesLeaveEveryRequestFailing)
{
    // The variants break binding at three different steps: loading the file, finding SendTrade,
    // and finding the callback entry point. Each step logs a line of its own, so the log need not
    // be cleared between cases.
    struct Case { const char* variant; const char* logLine; };
    const Case cases[] = {
        {"missing", "加载动态库"},
        {"nosend", "获取SendTrade接口指针失败"},
        {"nocallback", "获取IniBroadcastCallbackFun接口指针失败"},
    };
    for (const Case& c : cases) {
        handler().ResetForTest();
        StrRecord2 result;
        EXPECT_EQ(Bind(c.variant, &result), -1) << c.variant;
        EXPECT_EQ(result.rsp_msg, "初始化Api失败【】") << c.variant;
        EXPECT_TRUE(Logged(c.logLine)) << c.variant;
        EXPECT_EQ(LevelOf(c.logLine), CommLog::kError) << c.variant;
        EXPECT_FALSE(handler().IsBound());
        EchoAnswer answer;
        CRspPacket rsp;
        CReqPacket req;
        CallContext ctx;
        ctx.code = "4061";
        // Both ways in are tried, the raw packet call and the typed one. An unbound handler must
        // return -1 and leave the response packet without fields.
        EXPECT_EQ(handler().SendAndReceive(rsp, req, ctx), -1);
        EXPECT_TRUE(rsp.Fields().empty());
        EXPECT_EQ(Send(answer, "4061", {}), -1);
    }
    EXPECT_EQ(api.Count(), 0);
}

TEST_F(CommHandlerTest, RefusedInitKeepsTheLibraryBoundWithoutCallback)
{
    // The library loads and exports everything, but answers the init request with an error. So the
    // callback is registered and the receiver started only after that request succeeds.
    api.SetAnswer("0001", -1, "API00010", "#rsp_msg=" + Gbk("配置错误") + "#");
    StrRecord2 result;
    EXPECT_EQ(Bind("full", &result), -1);
    EXPECT_EQ(result.rsp_msg, "初始化Api失败【配置错误】");
    EXPECT_TRUE(handler().IsBound());
    EXPECT_FALSE(api.HasCallback());
    EXPECT_FALSE(CBroadcastReciver::Instance().IsRunning());
    EchoAnswer answer;
    Send(answer, "4061", {});
    EXPECT_EQ(api.Last().code, "4061") << "later requests still reach the library";
}

TEST_F(CommHandlerTest, RoutesByTransactionCode)
{
    ASSERT_EQ(Bind(), 0);
    // Pairs of transaction code and expected link before login. 2022 and 0004 are listed with 1
    // here because their link depends on the login state, as the second loop shows.
    const std::pair<const char*, int> routes[] = {
        {"K001", 1}, {"K002", 1}, {"K010", 1}, {"K004", 1}, {"K006", 1}, {"8006", 1}, {"9010", 1},
        {"2116", 1}, {"3064", 4}, {"3099", 4}, {"6001", 3}, {"I421", 3}, {"I427", 3}, {"I428", 3},
        {"I429", 3}, {"9016", 3}, {"2119", 2}, {"4061", 2}, {"2022", 1}, {"0004", 1},
    };
    // "6002" is simulated in this fixture's config.ini; its link is read from the table.
    EXPECT_EQ(handler().RouteOf("6002"), 3);
    for (const auto& [code, link] : routes) {
        EchoAnswer answer;
        Send(answer, code, {});
        EXPECT_EQ(api.Last().link, link) << code;
    }
    // Setting the exchange date is what makes the handler treat the user as logged in. It moves
    // 2022 and 0004 from link 1 to link 2, while 9010 stays on 1.
    CGlobalMgr::Instance().SetExchDate("20240105");
    for (const auto& [code, link] : {std::pair<const char*, int>{"2022", 2}, {"0004", 2}, {"9010", 1}}) {
        EchoAnswer answer;
        Send(answer, code, {});
        EXPECT_EQ(api.Last().link, link) << code << " after login";
    }
}

TEST_F(CommHandlerTest, LoginAndAuthenticationFieldsAndCapacities)
{
    ASSERT_EQ(Bind(), 0);
    EchoAnswer answer;
    StrMap login;
    login.Set("rec_qt", "0");
    login.Set("login_brc", "1");
    login.Set("user_id", "u1");
    Send(answer, "8001", login);
    const FakeApiRequest req = api.Last();
    // The handler overrides what the caller set: login_brc goes from 1 to 0 and rec_qt from 0 to
    // 1, while user_id passes unchanged.
    EXPECT_EQ(req.body, "#login_brc=0#rec_qt=1#user_id=u1#");
    // Login answers get a larger buffer than the 200000 used for the init and authentication
    // requests.
    EXPECT_EQ(req.capacity, 500000);
    StrMap auth;
    auth.Set("term_type", "01");
    Send(answer, "8006", auth);
    // The caller's "01" is replaced here too.
    EXPECT_EQ(api.Last().body, "#term_type=03#");
    EXPECT_EQ(api.Last().capacity, 200000);
}

TEST_F(CommHandlerTest, TimeoutIsTheLargerOfCallerAndSetting)
{
    ASSERT_EQ(Bind(), 0);
    EchoAnswer answer;
    Send(answer, "4061", {}, CommHandlerBase::kNotifyNever, 0);
    // The larger value wins: 0 against 12 gives 12, and 30 against 12 gives 30. A caller can thus
    // lengthen the wait but not shorten it.
    EXPECT_EQ(api.Last().timeout, 12);
    Send(answer, "4061", {}, CommHandlerBase::kNotifyNever, 30);
    EXPECT_EQ(api.Last().timeout, 30);
}

TEST_F(CommHandlerTest, JudgesAnswerCodes)
{
    ASSERT_EQ(Bind(), 0);
    struct Case { int result; const char* code; std::string body; int expected; const char* rspCode;
                  const char* rspMsg; const char* value; };
    // Success takes three things together: a return of 0, a code of six or eight zeros, and a body
    // that parses as pairs. The third row fails on the body alone, and the last on the return
    // value alone, despite its success code. Codes starting with "Loca" are made on the client's
    // side.
    const Case cases[] = {
        {0, "00000000", "#rsp_msg=ok#value=7#", 0, "00000000", "ok", "7"},
        {0, "000000", "#rsp_msg=ok#value=8#", 0, "000000", "ok", "8"},
        {0, "00000000", "no pairs here", -1, "Loca1003", "解析响应报文错误", ""},
        {0, "", "", -1, "Loca1004", "未知的错误", ""},
        {-1, "API00018", "#rsp_msg=" + Gbk("连接失败") + "#", -1, "API00018", "连接失败", ""},
        {0, "HJ123456", "#rsp_msg=refused#value=9#", -1, "HJ123456", "refused", ""},
        {-1, "00000000", "#rsp_msg=ok#value=1#", -1, "00000000", "", ""},
    };
    for (const Case& c : cases) {
        api.SetAnswer("4061", c.result, c.code, c.body);
        EchoAnswer answer;
        EXPECT_EQ(Send(answer, "4061", {}), c.expected) << c.code << " " << c.body;
        EXPECT_EQ(answer.rsp_code, c.rspCode) << c.body;
        // Where the library call itself returned -1, just the code and the value are compared, not
        // the message.
        if (c.result == 0 || c.expected == 0) {
            EXPECT_EQ(answer.rsp_msg, c.rspMsg) << c.body;
        }
        EXPECT_EQ(answer.value, c.value) << c.body;
    }
}

// A refusal reaches the answer record as its code and "rsp_msg" only, unless
// the record keeps refused answers: then it is decoded whole. A refused text
// that is no pair text still gives its code.
TEST_F(CommHandlerTest, ARefusalIsDecodedWholeOnlyForRecordsThatKeepIt)
{
    ASSERT_EQ(Bind(), 0);
    api.SetAnswer("4061", 0, "HJ123456", "#rsp_msg=" + Gbk("要素错误") + "#value=9#");
    EchoAnswer plain;
    EXPECT_EQ(Send(plain, "4061", {}), -1);
    EXPECT_EQ(plain.rsp_msg, "要素错误");
    // The answer did contain value=9, but a plain record gets no more than the code and the
    // message of a refusal.
    EXPECT_EQ(plain.value, "");
    EchoKeptAnswer kept;
    // Called directly rather than through Send, whose EchoAnswer& parameter would hide the derived
    // type and with it kKeepsRefusedAnswer.
    EXPECT_EQ(handler().SendTypedRequest(kept, EchoRequest{}, "4061", "测试", CommHandlerBase::kNotifyNever, 0), -1);
    EXPECT_EQ(kept.rsp_code, "HJ123456");
    EXPECT_EQ(kept.rsp_msg, "要素错误");
    EXPECT_EQ(kept.value, "9");

    api.SetAnswer("4061", 0, "HJ123456", "no pairs here");
    EchoKeptAnswer garbled;
    EXPECT_EQ(handler().SendTypedRequest(garbled, EchoRequest{}, "4061", "测试", CommHandlerBase::kNotifyNever, 0), -1);
    // The code is handed over separately from the body, so it survives a body that cannot be
    // parsed.
    EXPECT_EQ(garbled.rsp_code, "HJ123456");
    EXPECT_EQ(garbled.value, "");
}

TEST_F(CommHandlerTest, ConvertsBetweenUtf8AndGbkAtTheBoundary)
{
    ASSERT_EQ(Bind(), 0);
    api.SetAnswer("4061", 0, "00000000", "#rsp_msg=" + Gbk("委托成功") + "#value=" + Gbk("黄金") + "#");
    EchoAnswer answer;
    StrMap fields;
    fields.Set("memo", "白银");
    ASSERT_EQ(Send(answer, "4061", fields), 0);
    // The fake records the bytes as they were sent, so the expected body must be GBK, while the
    // decoded answer below is compared as UTF-8.
    EXPECT_EQ(api.Last().body, "#memo=" + Gbk("白银") + "#");
    EXPECT_EQ(answer.rsp_msg, "委托成功");
    EXPECT_EQ(answer.value, "黄金");
}

TEST_F(CommHandlerTest, RefusesFieldsThatWouldChangeThePairText)
{
    ASSERT_EQ(Bind(), 0);
    // '#' ends a pair, '=' ends a key and NUL ends the text. "a#price=1" as a memo would therefore
    // add a price field to the request. An empty key is refused as well.
    const std::pair<std::string, std::string> bad[] = {
        {"memo", "a#price=1"}, {"memo", std::string("a\0b", 3)}, {"pr=ice", "1"}, {"a#b", "1"}, {"", "1"},
    };
    const int before = api.Count();
    for (const auto& [key, value] : bad) {
        EchoAnswer answer;
        StrMap fields;
        fields.Set(key, value);
        EXPECT_EQ(Send(answer, "4061", fields), -1) << key;
        EXPECT_EQ(answer.rsp_code, "Loca1005") << key;
    }
    EXPECT_EQ(api.Count(), before) << "nothing was sent";
    EchoAnswer answer;
    StrMap fields;
    fields.Set("note", "a=b");
    EXPECT_EQ(Send(answer, "4061", fields), 0) << "an equals sign in a value survives";
    // A key cannot contain '=', so the first one always ends it, and "note=a=b" reads back as note
    // with the value "a=b".
    EXPECT_EQ(api.Last().body, "#note=a=b#");
}

TEST_F(CommHandlerTest, RefusesRequestsThatDoNotFitTheRecord)
{
    ASSERT_EQ(Bind(), 0);
    const int before = api.Count();
    EchoAnswer answer;
    StrMap fields;
    // With "#memo=" and the closing "#" the body has 7 characters more than the value: 2107 is
    // refused before reaching the library, and 2047 below is accepted. The limit lies between the
    // two.
    fields.Set("memo", std::string(2100, 'x'));
    EXPECT_EQ(Send(answer, "4061", fields), -1);
    EXPECT_EQ(answer.rsp_code, "Loca1006");
    EXPECT_EQ(api.Count(), before);
    fields.Set("memo", std::string(2040, 'x'));
    EXPECT_EQ(Send(answer, "4061", fields), 0);
}

TEST_F(CommHandlerTest, OfflineAndForcedSimulationNeverReachTheLibrary)
{
    ASSERT_EQ(Bind(), 0);
    const int before = api.Count();
    EchoAnswer answer;
    StrMap match;
    match.Set("prod_code", "Au99.99");
    match.Set("market_id", "01");
    // 6002 has no condition in the config and 4061 matches both of its fields, so neither adds to
    // the library's count.
    Send(answer, "6002", {});
    Send(answer, "4061", match);
    EXPECT_EQ(api.Count(), before);
    StrMap partial;
    partial.Set("prod_code", "Au99.99");
    Send(answer, "4061", partial);
    EXPECT_EQ(api.Count(), before + 1) << "a missing condition field is a mismatch";
    ASSERT_EQ(handler().ForceSimTable().count("4061"), 1u);
    EXPECT_EQ(handler().ForceSimTable().at("4061").size(), 2u);

    // Offline mode also holds back codes that have no simulation entry, such as 4062, as well as
    // the inner login command.
    CSysConfig::Instance().SetOffline(true);
    Send(answer, "4062", {});
    handler().BroadcastLogin();
    EXPECT_EQ(api.Count(), before + 1);
    CSysConfig::Instance().SetOffline(false);
}

TEST_F(CommHandlerTest, InnerCommandsCarryTheirFields)
{
    ASSERT_EQ(Bind(), 0);
    CGlobalMgr::Instance().SetLoginUserId("1000123");
    handler().BroadcastLogin();
    EXPECT_EQ(api.Last().code, "0002");
    EXPECT_EQ(api.Last().body, "#is_login=1#trade_id=1000123#");
    handler().SetHeadUserId("u7");
    EXPECT_EQ(api.Last().code, "0004");
    EXPECT_EQ(api.Last().body, "#api_innner_cmd=set_head#user_id=u7#");
    handler().Release();
    EXPECT_EQ(api.Last().code, "0003");
    // The release command keeps the field names of the login command but leaves their values
    // empty.
    EXPECT_EQ(api.Last().body, "#is_login=#trade_id=#");
}

TEST_F(CommHandlerTest, NotificationModesAddSystemMessages)
{
    ASSERT_EQ(Bind(), 0);
    struct Case { int mode; bool succeed; bool notified; };
    // Mode 0 notifies on success and failure, 1 on success only, 2 on failure only, and 3 on
    // neither. The unlisted mode 7 adds nothing for a failure.
    const Case cases[] = {
        {0, true, true}, {0, false, true}, {1, true, true}, {1, false, false},
        {2, true, false}, {2, false, true}, {3, true, false}, {3, false, false}, {7, false, false},
    };
    for (const Case& c : cases) {
        api.SetAnswer("4061", 0, c.succeed ? "00000000" : "HJ000009", "#rsp_msg=m" + std::to_string(c.mode) + "#");
        // The message list is shared and keeps growing over the cases, so the difference is
        // checked rather than the size.
        const int before = CSysMsgList::Instance().Size();
        EchoAnswer answer;
        Send(answer, "4061", {}, c.mode);
        EXPECT_EQ(CSysMsgList::Instance().Size() - before, c.notified ? 1 : 0) << c.mode << c.succeed;
        if (c.notified) {
            const SysMsgInfo msg = CSysMsgList::Instance().GetAll().back();
            EXPECT_EQ(msg.title, "提示信息：m" + std::to_string(c.mode));
            // The title carries the message from the answer, while the content joins the request's
            // label with the outcome, for example "测试成功".
            EXPECT_EQ(msg.content, std::string("测试") + (c.succeed ? "成功" : "失败"));
            EXPECT_EQ(msg.kind, 10);
            EXPECT_EQ(msg.popupMark, 1);
        }
    }
}

TEST_F(CommHandlerTest, LoggedPacketsAreMasked)
{
    ASSERT_EQ(Bind(), 0);
    StrMap all;
    all.Set("mode", "a");
    PktControlImpl::Instance().Configure(all);
    StrMap login;
    login.Set("user_id", "u1");
    login.Set("user_pwd", "e10adc3949ba59abbe56e057f20f883e");
    login.Set("ch_user_pwd", "sm3digest");
    EchoAnswer answer;
    Send(answer, "8001", login);
    // Shows that the request was logged at all; without it the two checks for missing digests
    // would also pass on an empty log.
    EXPECT_TRUE(Logged("req [8001]"));
    EXPECT_TRUE(Logged("user_pwd=******"));
    EXPECT_FALSE(Logged("e10adc3949ba59abbe56e057f20f883e"));
    EXPECT_FALSE(Logged("sm3digest"));
    StrMap none;
    none.Set("mode", "n");
    PktControlImpl::Instance().Configure(none);
}

TEST_F(CommHandlerTest, BroadcastsReachTheReceiverInUtf8)
{
    std::mutex m;
    std::vector<std::string> names;
    // Set before Bind, because a successful Init starts the receiver and the dispatcher should be
    // in place by then.
    CBroadcastReciver::Instance().SetDispatcher([&](CBroadcastPacket& packet) {
        std::lock_guard<std::mutex> lock(m);
        names.push_back(packet.GetApiName() + "/" + packet.Value("msg"));
    });
    ASSERT_EQ(Bind(), 0);
    CBroadcastPacket packet;
    packet.SetString("ApiName", "onRecvRtnNotice");
    packet.SetString("msg", "通知");
    EXPECT_EQ(api.Broadcast(Gbk(packet.Encode())), 0);
    // Waits up to about a second, 100 rounds of 10 ms. The lock is confined to the inner block so
    // that it is not held during the sleep, when the dispatcher needs it to add a name.
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard<std::mutex> lock(m);
            if (!names.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "onRecvRtnNotice/通知");
}

TEST_F(CommHandlerTest, ShutdownStopsSendersBeforeReleaseAndJoinsEveryThread)
{
    ASSERT_EQ(Bind(), 0);
    WorkThreadHolder::Create();
    CDelayReqHandler::Instance().Start();
    CDelayReqHandler::Instance().PostCustInfoRefresh("01");
    // Two senders now have work pending, the delayed refresh and the worker thread, so the release
    // has something to race against.
    WorkThreadHolder::Post(ActionPara("QryPosiStoreFund"));
    ResourceMgr::Clear();
    // The release command must be the last request recorded, which holds only if both senders were
    // stopped before it was sent.
    EXPECT_EQ(api.Last().code, "0003") << "no request runs after the release";
    EXPECT_FALSE(WorkThreadHolder::Exists());
    EXPECT_FALSE(CDelayReqHandler::Instance().IsRunning());
    EXPECT_FALSE(CBroadcastReciver::Instance().IsRunning());
    // Leaves time for a delayed request that outlived the shutdown to reach the library and
    // replace 0003 as the last code.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    EXPECT_EQ(api.Last().code, "0003");
}

TEST_F(CommHandlerTest, ThreeRefreshesWithinTheDelayBecomeOneUserInformationRequest)
{
    ASSERT_EQ(Bind(), 0);
    CGlobalMgr::Instance().SetLoginUserId("1000123");
    const int before = api.Count();
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    // A refresh left queued by an earlier test would merge into this one.
    delayed.DropQueued();
    delayed.Start();
    // The three items share type and bourse_id but each sets a different flag. Merging must keep
    // the union, so the one request has qry_fund, qry_defer and qry_storage all at 1.
    for (const char* flag : {"qry_fund", "qry_defer", "qry_storage"}) {
        ActionPara item("ReqCustomInfo");
        item.SetParam("bourse_id", "01");
        item.SetParam(flag, "1");
        delayed.Post(item);
    }
    // Stops early once the first request is seen, and gives up after about 1.5 seconds.
    for (int i = 0; i < 150 && api.Count() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Allows a second request to appear if the items were not merged. Joining the thread
    // afterwards keeps the count from changing while it is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delayed.StopAndJoin();
    ASSERT_EQ(api.Count(), before + 1);
    const FakeApiRequest req = api.Last();
    EXPECT_EQ(req.code, "1020");
    EXPECT_EQ(req.link, 2);
    // Besides the merged flags, the request carries values the test never posted: the account from
    // the login user id, and is_check_stat, oper_flag and qry_large at 1. Flags not asked for are
    // sent empty.
    EXPECT_EQ(req.body, "#acct_no=1000123#bourse_id=01#is_check_stat=1#oper_flag=1#qry_cust_info=#qry_defer=1#"
                        "qry_forward=#qry_fund=1#qry_large=1#qry_storage=1#qry_surplus=#");
}

TEST(CConnectStateMgr, OnlyExactOneIsUpAndChangesArePublishedOnce)
{
    // Subscribes in the constructor and unsubscribes in the destructor, so the bus never keeps a
    // pointer to this local object after the test.
    struct Counter : CSubscriberBase {
        Counter() { CMessageBus::Instance().Subscribe(30, this); }
        ~Counter() { CMessageBus::Instance().Unsubscribe(30, this); }
        void OnMessage(int, WPARAM w, LPARAM, int) override { states.push_back(static_cast<int>(w)); }
        std::vector<int> states;
    } counter;
    CConnectStateMgr& mgr = CConnectStateMgr::Instance();
    // Starting from down, the first "1" publishes 1 and the repeated one nothing. "11" is not
    // exactly "1", so it publishes 0; the empty text and "0" change nothing, and the final "1"
    // publishes 1 again.
    for (const char* text : {"1", "1", "11", "", "0", "1"})
        mgr.HandleConnectStateChange(text);
    EXPECT_EQ(counter.states, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(mgr.GetState(), 1);
    // Puts the shared manager back to down, the state this test itself starts from.
    mgr.HandleConnectStateChange("0");
}
