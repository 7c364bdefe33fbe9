/*
 * Drives CBusiMgr through HandleReq, one transaction code at a time, and checks the answer and the
 * session table that result. Most session tests install a factory of FakeSession objects that
 * share one Script: a test sets the outcome of the next call there and reads back the counts.
 * Init, code 0001, comes before any session work and reads Api.cfg from the current directory,
 * which is a fresh one for each test. Withdrawn sessions are cleared on another thread, so tests
 * wait for the cleared count instead of reading it at once.
 */
#include "api/busi/CBusiMgr.h"

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ApiTestUtil.h"
#include "api/busi/CAnswerWriter.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/util/CPlatform.h"

namespace {

// Literals here are UTF-8 while answers carry GBK, so the expected message is converted. Some
// refusals have a bare message without "rsp_msg="; tests of those call CAnswerWriter::Gbk
// directly.
std::string Msg(const char* utf8)
{
    return "rsp_msg=" + CAnswerWriter::Gbk(utf8) + "#";
}

// A session whose answers the test scripts.
class FakeSession : public CApiCpMgrIf
{
public:
    // Counts are sums over all sessions of a test, since they share one script. The counters are
    // atomic because Clear runs on the clearing thread while the test reads them.
    struct Script {
        int authResult = 0;
        std::string authCode = "00000000";
        int loginResult = 0;
        std::string loginCode = "00000000";
        int initResult = 0;
        std::atomic<int> cleared{0};
        std::atomic<int> requests{0};
        std::atomic<int> newSessionRequests{0};
        BroadcastCallbackFun callback = nullptr;
    };
    explicit FakeSession(Script& script) : m_script(script) {}

    int Init(const PROXY_INFO&, CBusiMgr*, CConfig*) override
    {
        // The state is set even when the scripted result is a failure, so the manager has to go by
        // the result.
        m_state = kStateInit;
        return m_script.initResult;
    }
    int Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override
    {
        m_node = req->node;
        rsp->code = m_script.authCode;
        // Both the result and the answer code must report success before the state moves on, so a
        // test can fail the step through either one.
        if (m_script.authResult == 0 && rsp->code == "00000000") m_state = kStateAuthed;
        return m_script.authResult;
    }
    int Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override
    {
        m_node = req->node;
        rsp->code = m_script.loginCode;
        // A failed login leaves the state as it was: a session that was logged in stays so after a
        // refused second login.
        if (m_script.loginResult == 0 && rsp->code == "00000000") m_state = kStateLoggedIn;
        return m_script.loginResult;
    }
    int Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ*) override
    {
        rsp->code = "00000000";
        m_state = kStateNew;
        return 0;
    }
    int HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ*) override
    {
        ++m_script.requests;
        rsp->code = "00000000";
        // The body differs from the one in HandleNewSessionReq, so a test can tell which of the
        // two ways a request took.
        rsp->body = "existing";
        return 0;
    }
    int HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override
    {
        m_node = req->node;
        ++m_script.newSessionRequests;
        rsp->code = "00000000";
        rsp->body = "new";
        return 0;
    }
    int HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ*) override
    {
        rsp->code = "00000000";
        return 0;
    }
    int ReLoginBrc() override { return 0; }
    int SetCallback(BroadcastCallbackFun cb) override
    {
        m_script.callback = cb;
        return 0;
    }
    int GetLoginState() const override { return m_state; }
    std::string GetNodeName() const override { return m_node; }
    int Clear() override
    {
        ++m_script.cleared;
        return 0;
    }

private:
    // Not owned. The script has to outlive the sessions, including those still waiting to be
    // cleared.
    Script& m_script;
    std::atomic<int> m_state{kStateNew};
    std::string m_node;
};

// Polls every 10 ms, up to 200 times, so a condition that stays false costs about two seconds. The
// condition is evaluated once more for the return value and so must stay true once it is met.
bool WaitFor(const std::function<bool()>& cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

class CBusiMgrTest : public ::testing::Test
{
protected:
    void WriteCfg(const std::string& extra = "") { m_dir.Write("Api.cfg", std::string(kQuietLogger) + extra); }
    // The default body names one server because an empty list is refused while authentication is
    // in use.
    CallResult Init(const std::string& body = "#ip_info=127.0.0.1:9000#") { return Call(m_mgr, "", "0001", body); }
    void UseFakeSessions()
    {
        // Each call makes a new session bound to the fixture's script and hands its ownership to
        // the manager.
        m_mgr.SetSessionFactory([this] { return std::unique_ptr<CApiCpMgrIf>(new FakeSession(m_script)); });
    }

    // The order matters: members are destroyed in reverse, so the manager goes first, while the
    // script, the settings and the directory it may still use exist.
    ScopedTempDir m_dir;
    CGlobal m_global;
    CComGlobal m_com;
    FakeSession::Script m_script;
    CBusiMgr m_mgr{m_global, m_com};
};

TEST_F(CBusiMgrTest, InitWithoutApiCfgGivesTimeoutAnswerAndMayBeRepeated)
{
    CallResult r = Init();
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00002", r.rsp.code);
    EXPECT_EQ(CAnswerWriter::Gbk("rsp_msg=响应超时！#"), r.rsp.body);
    EXPECT_FALSE(m_mgr.IsInitialised());

    // The failed Init left the manager uninitialised, so the same object may try again once the
    // file is there.
    WriteCfg();
    r = Init();
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("00000000", r.rsp.code);
    EXPECT_EQ(Msg("API初始化成功"), r.rsp.body);
    EXPECT_TRUE(m_mgr.IsInitialised());

    // A repeated Init returns 0 although it does nothing new; the caller learns of it from the
    // code API00012.
    r = Init();
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("API00012", r.rsp.code);
    EXPECT_EQ(Msg("重复初始化，当前api已经初始化成功"), r.rsp.body);
}

TEST_F(CBusiMgrTest, InitWithoutLoggerTypeGivesApi00004)
{
    // The logger is shared by the whole process. Once another test has started it, a missing
    // logger.type can no longer make Init fail, so whether this test runs depends on the test
    // order and filter.
    if (CLogger::Instance()->IsStarted()) {
        GTEST_SKIP() << "the process logger was started by an earlier test";
    }
    m_dir.Write("Api.cfg", "session_timeout=-1\n");
    CallResult r = Init();
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00004", r.rsp.code);
    EXPECT_EQ(Msg("启动日志失败"), r.rsp.body);
    EXPECT_FALSE(m_mgr.IsInitialised());
}

TEST_F(CBusiMgrTest, ServerListComesFromIpInfo)
{
    WriteCfg();
    CallResult r = Init("#use_auth=1#ip_info=#");
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00011", r.rsp.code);
    EXPECT_EQ(Msg("服务器信息有误"), r.rsp.body);
    EXPECT_FALSE(m_mgr.IsInitialised());

    r = Init("#ip_info=10.1.2.3:17001,noport,::1:9000#");
    EXPECT_EQ(0, r.result);
    // Entries are split at commas and the port is what follows the last colon, so "::1:9000" gives
    // host "::1" and port "9000". "noport" has no colon and is dropped without failing the whole
    // list.
    const CBusiMgr::ServerList expected = {{"10.1.2.3", "17001"}, {"::1", "9000"}};
    EXPECT_EQ(expected, m_mgr.AuthServers());
    EXPECT_TRUE(m_global.UseAuth());
}

TEST_F(CBusiMgrTest, WithoutAuthenticationIpInfoIsIgnored)
{
    WriteCfg();
    // The same empty ip_info that gives API00011 with use_auth=1 is accepted here.
    CallResult r = Init("#use_auth=0#ip_info=#");
    EXPECT_EQ(0, r.result);
    EXPECT_TRUE(m_mgr.AuthServers().empty());
    EXPECT_FALSE(m_global.UseAuth());
}

TEST_F(CBusiMgrTest, InitTakesTheRequestKeys)
{
    WriteCfg("print_req_seq=1\n");
    CallResult r = Init("#ip_info=h:1#psw_enc=1#encrypt_mode=C#seq_no=1a#return_com=1#is_offline=1#"
                        "proxy_type=1#proxy_ip=p#proxy_port=8080#proxy_user=u#proxy_password=w#");
    ASSERT_EQ(0, r.result);
    EXPECT_FALSE(m_mgr.IsHashPassword());
    EXPECT_EQ("C", m_global.EncryptMode());
    EXPECT_TRUE(m_global.ReturnCom());
    EXPECT_TRUE(m_global.IsOffline());
    // seq_no is read as hexadecimal and counted up before use: 1a becomes 1b, then 1c, padded to
    // eight digits.
    EXPECT_EQ("0000001b", m_mgr.NextSeqNo());
    EXPECT_EQ("0000001c", m_mgr.NextSeqNo());
    const PROXY_INFO proxy = m_mgr.Proxy();
    EXPECT_EQ(1, proxy.proxy_type);
    EXPECT_EQ("p", proxy.proxy_ip);
    EXPECT_EQ(8080, proxy.proxy_port);
    EXPECT_EQ("u", proxy.proxy_user);
    EXPECT_EQ("w", proxy.proxy_password);
}

TEST_F(CBusiMgrTest, HeaderSequenceFromRootIdOrRandom)
{
    WriteCfg();
    ASSERT_EQ(0, Init("#ip_info=h:1#root_id=ab#").result);
    const std::string seq = m_mgr.NextSeqNo();
    EXPECT_EQ(8u, seq.size());
    // The check covers the total width and the root_id prefix, as the request does not fix the
    // other six characters.
    EXPECT_EQ("ab", seq.substr(0, 2));
}

TEST_F(CBusiMgrTest, SessionTimeoutSetting)
{
    // A missing line and 0 both give the default, 250 is taken as milliseconds, and -1 stands for
    // 9999999 ms, nearly 2.8 hours.
    struct Case {
        const char* line;
        unsigned expected;
    } cases[] = {{"", CBusiMgr::kDefaultSessionTimeoutMs},
                 {"session_timeout=0\n", CBusiMgr::kDefaultSessionTimeoutMs},
                 {"session_timeout=250\n", 250},
                 {"session_timeout=-1\n", 9999999}};
    for (const Case& c : cases) {
        // Each case needs its own manager, since a second Init on the same one is answered as a
        // repeat and would not apply the new setting.
        CGlobal global;
        CComGlobal com;
        CBusiMgr mgr(global, com);
        WriteCfg(c.line);
        ASSERT_EQ(0, Call(mgr, "", "0001", "#ip_info=h:1#").result) << c.line;
        EXPECT_EQ(c.expected, mgr.CheckTimer().Timeout()) << c.line;
        Call(mgr, "", "0003", "");
    }
}

TEST_F(CBusiMgrTest, DecodeAnswersPlainText)
{
    // "+" decodes to a space and "%2B" to a plus sign. "%E4%B8%AD" is one character in UTF-8 and
    // comes back in GBK. A missing org_str still returns 0, so the caller has to look at the code.
    struct Case {
        const char* body;
        const char* code;
        std::string answer;
    } cases[] = {
        {"#org_str=a%2Bb#", "00000000", "plain_str=a+b#" + Msg("处理成功")},
        {"#org_str=a+b#", "00000000", "plain_str=a b#" + Msg("处理成功")},
        {"#org_str=%E4%B8%AD#", "00000000", "plain_str=" + CAnswerWriter::Gbk("中") + "#" + Msg("处理成功")},
        {"#other=1#", "API00024", Msg("org_str字段为空")},
        {"", "API00024", Msg("org_str字段为空")},
    };
    for (const Case& c : cases) {
        CallResult r = Call(m_mgr, "", "0005", c.body);
        EXPECT_EQ(0, r.result) << c.body;
        EXPECT_EQ(c.code, r.rsp.code) << c.body;
        EXPECT_EQ(c.answer, r.rsp.body) << c.body;
    }

    // A decoded "#" cannot travel in the answer's pair text: refused, never
    // answered as a success that lacks "plain_str".
    CallResult r = Call(m_mgr, "", "0005", "#org_str=a%23b=1#");
    // "%23" decodes to "#"; sent as it is, "plain_str=a#b=1#" would read as two fields, plain_str
    // and b.
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00010", r.rsp.code);
    EXPECT_EQ(Msg("org_str解码后含有字段分隔符，无法返回"), r.rsp.body);
}

TEST_F(CBusiMgrTest, ClearAnswersSuccessWithoutSessions)
{
    // Clearing needs no Init before it, just like the text decoding of code 0005.
    CallResult r = Call(m_mgr, "", "0003", "");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("00000000", r.rsp.code);
    EXPECT_EQ(Msg("处理成功"), r.rsp.body);
}

TEST_F(CBusiMgrTest, BusinessRequestWithoutUsableSessionGivesApi00020)
{
    WriteCfg();
    ASSERT_EQ(0, Init().result);
    CallResult r = Call(m_mgr, "n", "4061", "#x=1#");
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00020", r.rsp.code);
    EXPECT_EQ(Msg("分配内存错误"), r.rsp.body);

    // A session whose Init fails is not usable either.
    m_script.initResult = -1;
    UseFakeSessions();
    r = Call(m_mgr, "n", "4061", "#x=1#");
    EXPECT_EQ("API00020", r.rsp.code);
    // A session whose Init failed must not stay in the table, or the next request for the node
    // would find it there.
    EXPECT_EQ(0u, m_mgr.SessionCount());
}

TEST_F(CBusiMgrTest, AuthenticationEntersOrWithdrawsTheSession)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);

    // authResult is still 0 here, so the refusal comes from the answer code alone, and the manager
    // turns it into -1.
    m_script.authCode = "SRV00001";
    EXPECT_EQ(-1, Call(m_mgr, "n", "8006", "").result);
    EXPECT_EQ(0u, m_mgr.SessionCount());
    // The session has left the table by the time the call returns, but its Clear runs later on the
    // clearing thread, so this has to wait.
    EXPECT_TRUE(WaitFor([this] { return m_script.cleared == 1; }));

    m_script.authCode = "00000000";
    EXPECT_EQ(0, Call(m_mgr, "n", "8006", "").result);
    EXPECT_EQ(1u, m_mgr.SessionCount());
}

TEST_F(CBusiMgrTest, LoginNeedsAnAuthenticatedSession)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);

    // API00016 means that the node has no session at all; API00007 below means that it has one in
    // the wrong state.
    CallResult r = Call(m_mgr, "n", "8001", "#oper_flag=1#");
    EXPECT_EQ("API00016", r.rsp.code);
    EXPECT_EQ(CAnswerWriter::Gbk("未找到连接，请检查是否认证成功或者连接已经释放"), r.rsp.body);

    Call(m_mgr, "n", "4061", "");  // creates the session in state 1
    r = Call(m_mgr, "n", "8001", "");
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00007", r.rsp.code);
    EXPECT_EQ(CAnswerWriter::Gbk("未认证成功，不允许登陆！"), r.rsp.body);
    // A login refused for lack of authentication leaves the session in the table, so the node can
    // still authenticate.
    EXPECT_EQ(1u, m_mgr.SessionCount());

    r = Call(m_mgr, "n", "0002", "#is_login=1#");
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00007", r.rsp.code);
    EXPECT_EQ(CAnswerWriter::Gbk("未登录成功，不允许执行广播登录/断开操作！"), r.rsp.body);
}

TEST_F(CBusiMgrTest, FailedLoginWithdrawsUnlessAlreadyLoggedIn)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);
    ASSERT_EQ(0, Call(m_mgr, "n", "8006", "").result);
    ASSERT_EQ(0, Call(m_mgr, "n", "8001", "").result);

    // A second login reaches the logged-in session, which refuses it itself.
    m_script.loginResult = -1;
    m_script.loginCode = "API00019";
    EXPECT_EQ(-1, Call(m_mgr, "n", "8001", "").result);
    EXPECT_EQ(1u, m_mgr.SessionCount());

    // The fake stays logged in in both cases, so it is the answer code that decides: API00019
    // keeps the session and this code withdraws it.
    m_script.loginCode = "SRV00009";
    EXPECT_EQ(-1, Call(m_mgr, "n", "8001", "").result);
    EXPECT_EQ(0u, m_mgr.SessionCount());
}

TEST_F(CBusiMgrTest, LogoutWithdrawsTheSession)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);
    CallResult r = Call(m_mgr, "n", "8002", "");
    EXPECT_EQ("API00016", r.rsp.code);
    EXPECT_EQ(CAnswerWriter::Gbk("未找到连接，请检查是否登录成功或者连接已经释放"), r.rsp.body);

    ASSERT_EQ(0, Call(m_mgr, "n", "8006", "").result);
    ASSERT_EQ(0, Call(m_mgr, "n", "8001", "").result);
    EXPECT_EQ(0, Call(m_mgr, "n", "0002", "").result);
    EXPECT_EQ(0, Call(m_mgr, "n", "8002", "").result);
    EXPECT_EQ(0u, m_mgr.SessionCount());
    EXPECT_TRUE(WaitFor([this] { return m_script.cleared == 1; }));
}

TEST_F(CBusiMgrTest, LoginWithoutAuthenticationReplacesTheSession)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init("#use_auth=0#").result);
    // Without authentication the login itself creates the session, so no 8006 has to come first.
    ASSERT_EQ(0, Call(m_mgr, "n", "8001", "").result);
    ASSERT_EQ(0, Call(m_mgr, "n", "8001", "").result);
    EXPECT_EQ(1u, m_mgr.SessionCount());
    EXPECT_TRUE(WaitFor([this] { return m_script.cleared == 1; }));  // the replaced one
}

TEST_F(CBusiMgrTest, OtherCodesGoToTheNodeSession)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);
    // With oper_flag=2 the code 8001 is not handled as a login: it goes to HandleNewSessionReq and
    // needs no authenticated session.
    CallResult r = Call(m_mgr, "n", "8001", "#oper_flag=2#");
    EXPECT_EQ("new", r.rsp.body);
    r = Call(m_mgr, "n", "4061", "");
    EXPECT_EQ("existing", r.rsp.body);
    EXPECT_EQ(1, m_script.newSessionRequests.load());
    EXPECT_EQ(1, m_script.requests.load());
}

// The callback is a plain function and cannot reach the fixture, so it records into globals; the
// count is reset before it is used.
int g_brcCalls = 0;
std::string g_brcText;
std::string g_brcNode;
int RecordBroadcast(const char* text, int len, const char* node)
{
    ++g_brcCalls;
    g_brcText.assign(text, static_cast<size_t>(len));
    g_brcNode = node;
    return 0;
}

TEST_F(CBusiMgrTest, BroadcastCallbacks)
{
    WriteCfg();
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);
    // The node has no session yet, so there is nothing to attach the callback to. After the
    // business request below there is one, and the callback is passed on to it.
    EXPECT_EQ(-1, m_mgr.SetBroadcastCallBack(RecordBroadcast, "n"));
    Call(m_mgr, "n", "4061", "");
    EXPECT_EQ(0, m_mgr.SetBroadcastCallBack(RecordBroadcast, "n"));
    EXPECT_EQ(&RecordBroadcast, m_script.callback);

    CBroadcastPacket pkt("x");
    g_brcCalls = 0;
    m_mgr.OnReceiveBrc(pkt, "n");
    EXPECT_EQ(0, g_brcCalls);  // no default callback yet
    // An empty node name sets the manager's default callback, the one OnReceiveBrc calls. The
    // callback set for "n" went to the session and is not called from here.
    EXPECT_EQ(0, m_mgr.SetBroadcastCallBack(RecordBroadcast, ""));
    m_mgr.OnReceiveBrc(pkt, "n");
    EXPECT_EQ(1, g_brcCalls);
    // "ApiName=x#" has 10 characters, which gives the decimal prefix 00000010.
    EXPECT_EQ("00000010ApiName=x#", g_brcText);
    EXPECT_EQ("n", g_brcNode);
}

TEST_F(CBusiMgrTest, SessionTimeoutWithdrawsSessionsThatDoNotLogIn)
{
    WriteCfg("session_timeout=-1\n");
    UseFakeSessions();
    ASSERT_EQ(0, Init().result);
    m_mgr.CheckTimer().SetTimeout(1000);
    ASSERT_EQ(0, Call(m_mgr, "a", "8006", "").result);
    ASSERT_EQ(0, Call(m_mgr, "b", "8006", "").result);
    ASSERT_EQ(0, Call(m_mgr, "b", "8001", "").result);

    // Check takes the current time as an argument, so the test moves the clock instead of
    // sleeping: 500 ms ahead is within the 1000 ms limit, 5000 ms is past it.
    m_mgr.CheckTimer().Check(CPlatform::MonotonicMs() + 500);
    EXPECT_EQ(2u, m_mgr.SessionCount());
    m_mgr.CheckTimer().Check(CPlatform::MonotonicMs() + 5000);
    // "a" leaves the table on the clearing thread; "b" logged in and stays.
    EXPECT_TRUE(WaitFor([this] { return m_mgr.SessionCount() == 1u; }));
    EXPECT_EQ(0, m_mgr.CheckTimer().RemoveSession(nullptr));
    EXPECT_TRUE(WaitFor([this] { return m_script.cleared == 1; }));
}

}  // namespace

namespace {

TEST_F(CBusiMgrTest, FailedClearingThreadStartIsNoSuccess)
{
    WriteCfg();
    // 1 << 50 bytes is one pebibyte of stack. Init must report the failed thread start, since
    // withdrawn sessions would otherwise never be cleared.
    m_mgr.ClearThread().SetStackSize(static_cast<std::size_t>(1) << 50);  // cannot be created
    CallResult r = Init();
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00002", r.rsp.code);
    EXPECT_FALSE(m_mgr.IsInitialised());

    m_mgr.ClearThread().SetStackSize(0);
    m_mgr.ClearThread().Stop();
    // The failed start did not use up the manager: with a usable stack size the same object
    // initialises.
    EXPECT_EQ(0, Init().result);
    EXPECT_TRUE(m_mgr.IsInitialised());
}

}  // namespace
