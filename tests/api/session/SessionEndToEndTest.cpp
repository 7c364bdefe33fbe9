// A host's whole road through the business manager and a node session to the
// bank-server stand-in over TCP: initialise, authenticate, log in, requests on
// every link, the broadcast link, log out; and the session's refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <string>
#include <thread>

#include "api/busi/CBusiMgr.h"
#include "api/session/CApiCpMgr.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/CKVBase.h"
#include "framework/packet/CodePage.h"
#include "framework/util/Md5.h"
#include "tests/api/links/StandInFixture.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/COrderReturnFeed.h"

namespace {

// Guards g_brcNames and g_curPos, which OnBroadcast fills while the test thread polls them; hold
// it for every read and every clear. Both vectors outlive a single test, so a test that compares
// their exact contents clears its vector before it sets the callback.
std::mutex g_brcLock;
// One entry per broadcast: the name, a colon, then status, orderNo and con_state joined without
// separators. An absent field adds nothing, so a connection state of 1 is stored as "ConState:1".
std::vector<std::string> g_brcNames;
std::vector<std::string> g_curPos; // "cur_pos" of each current-server announcement
int OnBroadcast(const char* text, int len, const char* /*node*/)
{
    CKVBase fields;
    // The pairs start after an 8-character head. The text is taken by its length, not up to a NUL,
    // and it must hold at least 8 characters, because substr throws when it starts past the end.
    fields.Parse(std::string(text, static_cast<std::size_t>(len)).substr(8));
    std::lock_guard<std::mutex> g(g_brcLock);
    g_brcNames.push_back(fields.GetValue("ApiName") + ":" + fields.GetValue("status") + fields.GetValue("orderNo") +
                         fields.GetValue("con_state"));
    if (fields.GetValue("ApiName") == "cur_server_info")
        g_curPos.push_back(fields.GetValue("cur_pos"));
    return 0;
}

// Takes a copy because AnsiToUtf8 converts in place. Answers arrive in GBK while the literals here
// are UTF-8, so Chinese messages are compared and printed through this.
std::string Utf8(std::string gbk)
{
    AnsiToUtf8(gbk);
    return gbk;
}

// Tells a missing field from an empty one. GetValue gives an empty string for both, so a check
// that a field was not sent at all has to go through GetField.
bool Has(const CKVBase& fields, const char* key)
{
    std::string value;
    return fields.GetField(key, value) == 0;
}

// Turns a recorded request into its fields. Text without a "#" at index 72 is parsed whole, and
// empty text gives no fields. A check for absence therefore also passes when LastText found no
// request, so pair it with a check on a field that must be there.
CKVBase Pairs(const std::string& text)
{
    CKVBase fields;
    const std::size_t hash = text.find('#');
    // A request text: 72 characters of length and header, then "#" and pairs.
    fields.Parse(text.size() > 73 && hash == 72 ? text.substr(73) : text);
    return fields;
}

class SessionEndToEndTest : public ::testing::Test
{
protected:
    // The order matters: the certificates must exist before the bank server starts, and SetAnswers
    // comes last because the server list it builds holds the ports of servers already running.
    void SetUp() override
    {
        m_dir = linktest::MakeTempDir();
        ASSERT_TRUE(linktest::MakeCerts(m_dir));
        CBankServer::Options o;
        o.certDir = m_dir;
        ASSERT_EQ(m_bank.Start(o), 0);
        ASSERT_EQ(m_brc.Start(), 0);
        char cwd[4096] = {0};
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Init moves the process into the temporary directory, so the old working directory is
        // kept for TearDown.
        m_oldCwd = cwd;
        SetAnswers();
    }

    void TearDown() override
    {
        // The manager goes first, while the servers its sessions talk to are still up. It is empty
        // when the test or its setup stopped before Init.
        if (m_mgr) {
            m_mgr->Clear();
            m_mgr.reset();
        }
        m_brc.Stop();
        m_bank.Stop();
        // CGlobal is one instance for the whole process, so a mode chosen by this test's "0001"
        // request would reach the next test. The switches are put back by hand, and Init runs
        // again with an empty configuration because this test's Api.cfg was read into the same
        // instance.
        CGlobal& global = CGlobal::Instance();
        global.SetUseAuth(true);
        global.SetReturnCom(false);
        global.SetEncryptMode("N");
        CConfigImpl defaults;
        global.Init(&defaults);
        // The temporary directory is still the working directory here and is left before it is
        // removed.
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
        linktest::RemoveDir(m_dir);
    }

    // The server list of the authentication answer: rows of the stand-in's
    // links; a query port other than 0 replaces the live one in every row.
    std::string ServerList(int rows = 1, int queryPort = 0)
    {
        // Layout: the eight column names, each followed by the item separator, then the part
        // separator, then the rows with an item separator between them. Each row holds eight
        // cells, each closed by the cell separator. With rows = 2 both rows name the same servers,
        // so a switch changes the position but not the target.
        const std::string sep(CAlmTable::kItemSep), cell(CAlmTable::kCellSep), part(CAlmTable::kPartSep);
        const char* names[] = {"trans_ip", "trans_port", "query_ip", "query_port", "risk_trans_ip",
                               "risk_trans_port", "broadcast_ip", "broadcast_port"};
        std::string text;
        for (const char* n : names)
            text += std::string(n) + sep;
        text += part;
        // The ports must stay in the order of the name pairs above: trading on link 2, query on
        // link 3, risk on link 4, then broadcast.
        const int ports[] = {m_bank.Link(2).Port(), queryPort != 0 ? queryPort : m_bank.Link(3).Port(),
                             m_bank.Link(4).Port(), m_brc.Port()};
        for (int row = 0; row < rows; ++row) {
            if (row > 0)
                text += sep;
            for (int port : ports)
                text += "127.0.0.1" + cell + std::to_string(port) + cell;
        }
        return text + sep;
    }

    // An answer is filed under the transaction code and the link number, so "8006@1" serves the
    // authentication on link 1 and "8001@2" the login on link 2. A test that needs another answer
    // sets the same key again before it sends the request.
    void SetAnswers()
    {
        CAnswerBook::Answer auth;
        auth.body = "rsp_msg=ok#session_id={session_id}#session_key=k1#htm_server_list=" + ServerList() + "#";
        m_bank.Answers().Set("8006@1", auth);
        CAnswerBook::Answer login;
        login.body = "rsp_msg=ok#user_id=C0001#branch_id=B0012#alm_menu_info=m#first_login=0#";
        m_bank.Answers().Set("8001@2", login);
    }

    // "0001" for a fresh business manager that makes network sessions.
    PACKET_INFO_RSP Init(const std::string& extraBody = std::string(), const std::string& extraCfg = std::string(),
                         const std::string& ipInfo = std::string())
    {
        // The settings must be complete on disk before the "0001" request at the end. extraCfg is
        // written last, so a key repeated there, such as session_timeout, takes the place of the
        // value written first.
        std::ofstream cfg(m_dir + "/Api.cfg");
        cfg << "session_timeout=-1\n";
        const char* secrets[][2] = {{"cert_password", "650829"},
                                    {"des3_key", "685913072846159037264815"},
                                    {"des3_iv", "90817263"},
                                    {"risk_frame_id", "7365218807"}};
        for (const auto& secret : secrets)
            if (m_omitSecret != secret[0])
                cfg << secret[0] << "=" << secret[1] << "\n";
        cfg
            << "qt_brc=onRecvSpotQuotation,onRecvDeferQuotation\n"
            << "logger.type=console\nlogger.console.device=console\nlogger.console.level=E_CRITICAL\n"
            << extraCfg;
        // Closed by hand so that the buffered text is in the file before the manager reads it.
        cfg.close();
        // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(chdir(m_dir.c_str()), 0);
        // When a test calls Init again, the new manager is built before reset deletes the old one,
        // so both exist for a moment.
        m_mgr.reset(new CBusiMgr(CGlobal::Instance(), CComGlobal::Instance()));
        // Set before the first request, so that every session is a network session and none can be
        // made without the factory.
        m_mgr->SetSessionFactory([] { return std::unique_ptr<CApiCpMgrIf>(new CApiCpMgr()); });
        const std::string servers =
            ipInfo.empty() ? "127.0.0.1:" + std::to_string(m_bank.Link(1).Port()) : ipInfo;
        // Without ipInfo the only authentication server is the live link 1. extraBody follows the
        // closing "#" and must itself be a list of pairs ended by "#".
        return Request("0001", "ip_info=" + servers + "#" + extraBody);
    }

    // Sends one request as a host would and waits for its answer. The answer is returned and the
    // return value of HandleReq is kept in m_lastResult. Each node name has its own session, so a
    // test can use a second name to start afresh.
    PACKET_INFO_RSP Request(const std::string& code, const std::string& body, int link = 1,
                            const std::string& node = "n1")
    {
        PACKET_INFO_REQ req;
        req.node = node;
        req.trans_code = code;
        req.link_id = link;
        req.timeout_s = 3;
        req.body = body;
        PACKET_INFO_RSP rsp;
        m_lastResult = m_mgr->HandleReq(&rsp, &req);
        return rsp;
    }

    PACKET_INFO_RSP Authenticate(const std::string& node = "n1")
    {
        return Request("8006", "user_id=C0001#user_pwd=secret#user_type=1#term_type=03#", 1, node);
    }
    // Goes over link 2 and needs a session of the same node that is already authenticated,
    // otherwise it is refused with API00016 or API00007.
    PACKET_INFO_RSP Login(const std::string& node = "n1")
    {
        return Request("8001", "oper_flag=1#user_id=C0001#user_pwd=secret#user_type=1#term_type=03#rec_qt=1#", 2,
                       node);
    }

    // The last request of the code that reached the link.
    std::string LastText(int link, const std::string& code)
    {
        // Later frames overwrite earlier ones, so the newest wins. The result stays empty when the
        // link received no request of that code.
        std::string text;
        for (const auto& r : m_bank.Link(link).ReceivedFrames())
            if (r.code == code)
                text = r.text;
        return text;
    }

    std::string m_dir;
    std::string m_oldCwd;
    // Members are destroyed in reverse order, so even without TearDown the manager would go before
    // the two servers it connects to.
    CBankServer m_bank;
    CBrcServer m_brc;
    std::unique_ptr<CBusiMgr> m_mgr;
    // 0 on success; -1 when the request was refused.
    int m_lastResult = 0;
    std::string m_omitSecret; // an Api.cfg key Init leaves out
};

} // namespace

// The steps follow the states of one session, from authenticated to logged in to logged out, and
// each step relies on the one before it.
TEST_F(SessionEndToEndTest, HostRunsTheWholeRoadOverEveryLink)
{
    ASSERT_EQ(Init().code, "00000000");
    PACKET_INFO_RSP rsp = Authenticate();
    ASSERT_EQ(rsp.code, "00000000") << Utf8(rsp.body);
    // Passwords leave as 32-character MD5 hex by default.
    CKVBase sent = Pairs(LastText(1, "8006"));
    EXPECT_EQ(sent.GetValue("user_pwd"), Md5Hex("secret"));
    // The default mode "N" uses MD5 only, so no SM3 form goes out.
    EXPECT_EQ(sent.GetValue("ch_user_pwd"), "");
    // None of these three fields is in the body that Authenticate passes; they are added on the
    // way to the server.
    EXPECT_EQ(sent.GetValue("oper_flag"), "1");
    EXPECT_EQ(sent.GetValue("api_ver"), "4.0.2");
    EXPECT_EQ(sent.GetValue("is_api"), "api");

    // "8001" with oper_flag "2" travels the common road unchanged.
    rsp = Request("8001", "oper_flag=2#user_id=C0001#", 2);
    // This request does not count as a login: the real one below still succeeds, while a session
    // already logged in would answer API00019.
    EXPECT_EQ(rsp.code, "00000000");
    EXPECT_EQ(Pairs(LastText(2, "8001")).GetValue("oper_flag"), "2");

    rsp = Login();
    ASSERT_EQ(rsp.code, "00000000") << Utf8(rsp.body);
    EXPECT_EQ(rsp.body.find("alm_menu_info"), std::string::npos); // no complete answers asked
    sent = Pairs(LastText(2, "8001"));
    EXPECT_EQ(sent.GetValue("user_pwd"), Md5Hex("secret"));
    // The host gives neither this code nor a session id; the session adds both to the login.
    EXPECT_EQ(sent.GetValue("login_server_code"), "M006");
    EXPECT_FALSE(sent.GetValue("session_id").empty());

    for (int link : {2, 3, 4}) {
        rsp = Request("4041", "prod_code=Au99.99#", link);
        EXPECT_EQ(rsp.code, "00000000") << "link " << link;
    }
    // After login the header carries the branch id of the login answer.
    const std::string text = LastText(2, "4041");
    // The next check reads characters 40 to 51, and substr throws if the text ends before them.
    ASSERT_GT(text.size(), 52u);
    // The field is 12 wide and right-aligned: 7 blanks and the 5 characters of B0012.
    EXPECT_EQ(text.substr(40, 12), "       B0012");

    // The broadcast link logged in with the session's values.
    ASSERT_TRUE(m_brc.WaitFor([](const auto& got) { return !got.empty(); }, 10000));
    const CBrcServer::Fields brcLogin = m_brc.ReceivedPackets().front().fields;
    EXPECT_EQ(brcLogin.at("user_id"), "C0001");
    // This differs from the host's own login, which gave user_type=1: the broadcast login carries
    // 2.
    EXPECT_EQ(brcLogin.at("user_type"), "2");
    EXPECT_EQ(brcLogin.at("user_pwd"), Md5Hex("secret"));
    EXPECT_EQ(brcLogin.at("term_type"), "03");

    rsp = Request("8002", "", 2);
    EXPECT_EQ(rsp.code, "00000000");
    // The body of "8002" was empty, so the session id comes from the session; sent still holds the
    // fields of the login.
    EXPECT_EQ(Pairs(LastText(2, "8002")).GetValue("session_id"), sent.GetValue("session_id"));
    // Logged out: the session is withdrawn.
    EXPECT_EQ(Request("8002", "", 2).code, "API00016");
}

TEST_F(SessionEndToEndTest, EveryServerFailingGivesApi00018AndAnnouncesEachSwitch)
{
    // Two server rows whose query servers refuse every connection.
    CAnswerBook::Answer auth;
    // The session takes its servers from this answer, so it must be replaced before Authenticate
    // runs.
    auth.body = "rsp_msg=ok#session_id={session_id}#session_key=k1#htm_server_list=" +
                ServerList(2, m_bank.DeadPort()) + "#";
    m_bank.Answers().Set("8006@1", auth);
    {
        std::lock_guard<std::mutex> g(g_brcLock);
        g_curPos.clear();
    }
    ASSERT_EQ(Init().code, "00000000");
    // The callback belongs to the manager that Init just made, and it must be in place before the
    // login so that the first announcement is not missed.
    m_mgr->SetBroadcastCallBack(&OnBroadcast, "");
    ASSERT_EQ(Authenticate().code, "00000000");
    ASSERT_EQ(Login().code, "00000000");

    EXPECT_EQ(Request("1020", "qry_fund=1#", 3).code, "API00018");
    // Announced: the server of the login, then each switch after a failure.
    auto curPos = [] {
        // The copy is made under the lock, so callers can look at it while further announcements
        // arrive.
        std::lock_guard<std::mutex> g(g_brcLock);
        return g_curPos;
    };
    // Announcements can arrive after the answer to the request. Up to 1000 rounds of 10 ms give
    // them ten seconds.
    for (int i = 0; i < 1000 && curPos().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Traced: the login announces row 0. Its query server refuses, so the session moves to row 1,
    // which refuses too, and it wraps round to row 0. With both rows tried, the request ends with
    // API00018.
    EXPECT_EQ(curPos(), (std::vector<std::string>{"0", "1", "0"}));
    CKVBase current;
    current.Parse(Request("0006", "", 3).body);
    // "0006" reports the same position as the last announcement.
    EXPECT_EQ(current.GetValue("cur_pos"), "0");
    // The trading link of the same rows still answers.
    EXPECT_EQ(Request("4041", "prod_code=Au99.99#", 2).code, "00000000");
}

// Mode "C" sends the SM3 form in ch_user_pwd beside the MD5 form; it does not replace user_pwd.
TEST_F(SessionEndToEndTest, Sm3ModeSendsTheDigestFormsWithARandomNumber)
{
    ASSERT_EQ(Init("encrypt_mode=C#").code, "00000000");
    ASSERT_EQ(Authenticate().code, "00000000");
    const CKVBase sent = Pairs(LastText(1, "8006"));
    EXPECT_EQ(sent.GetValue("user_pwd"), Md5Hex("secret"));
    EXPECT_FALSE(sent.GetValue("random_num").empty());
    EXPECT_FALSE(sent.GetValue("ch_user_pwd").empty());
    // The random number differs from run to run, so the expected digest is worked out from the one
    // that was sent.
    EXPECT_EQ(sent.GetValue("ch_user_pwd"),
              CGlobal::Instance().Digest("secret", "C", sent.GetValue("random_num")));
    ASSERT_EQ(Login().code, "00000000");
    const CKVBase login = Pairs(LastText(2, "8001"));
    // The login repeats the digest and random number of the authentication and does not draw a new
    // number.
    EXPECT_EQ(login.GetValue("ch_user_pwd"), sent.GetValue("ch_user_pwd"));
    EXPECT_EQ(login.GetValue("random_num"), sent.GetValue("random_num"));
}

// Three nodes keep the cases apart: n1 is not authenticated, n2 lacks a user id, and n3 goes
// through login and logout.
TEST_F(SessionEndToEndTest, SessionRefusalsAsTheHostSeesThem)
{
    ASSERT_EQ(Init().code, "00000000");
    // No session yet.
    EXPECT_EQ(Login().code, "API00016");
    // A session made by another request but not authenticated.
    EXPECT_EQ(Request("0004", "api_innner_cmd=set_head#user_id=C0001#").code, "00000000");
    // The code changes from API00016 to API00007 because a session now exists but is not
    // authenticated.
    EXPECT_EQ(Login().code, "API00007");
    // No user id.
    PACKET_INFO_RSP rsp = Request("8006", "user_pwd=x#user_type=1#term_type=03#", 1, "n2");
    EXPECT_EQ(rsp.code, "API00010");
    EXPECT_EQ(Utf8(rsp.body), "rsp_msg=user_id不能为空！#");

    ASSERT_EQ(Authenticate("n3").code, "00000000");
    rsp = Request("8002", "", 2, "n3");
    EXPECT_EQ(rsp.code, "API00013");
    // The number in brackets is the login state; 2 means authenticated but not logged in.
    EXPECT_EQ(Utf8(rsp.body), "rsp_msg=当前未处于已登录状态，无法签退！[2]#");
    ASSERT_EQ(Login("n3").code, "00000000");
    rsp = Login("n3");
    // A second login is refused without harm to the first, as the two requests below show.
    EXPECT_EQ(rsp.code, "API00019");
    // Still logged in: the broadcast login is allowed and logout works.
    EXPECT_EQ(Request("0002", "is_login=1#", 1, "n3").code, "00000000");
    EXPECT_EQ(Request("8002", "", 2, "n3").code, "00000000");
}

// A missing key does not stop "0001"; it comes to light at the authentication, which names the key
// in its message.
TEST_F(SessionEndToEndTest, MissingSecretIsNamedAtOnceByTheAuthentication)
{
    for (const char* key : {"cert_password", "des3_key", "des3_iv", "risk_frame_id"}) {
        m_omitSecret = key;
        ASSERT_EQ(Init().code, "00000000") << key;
        const auto start = std::chrono::steady_clock::now();
        PACKET_INFO_RSP rsp = Authenticate();
        // One second is well below the 3 second time-out of a request, so the refusal cannot have
        // come from waiting on the network.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << key;
        EXPECT_EQ(rsp.code, "API00011") << key;
        EXPECT_EQ(Utf8(rsp.body), std::string("rsp_msg=Api.cfg缺少设置项，无法认证：") + key + "#");
        EXPECT_EQ(m_lastResult, -1);
        // The bank server is the same in all four rounds, so this also covers the rounds before.
        EXPECT_TRUE(m_bank.Link(1).ReceivedFrames().empty()) << key;
        Request("0003", "");
    }
}

TEST_F(SessionEndToEndTest, SilentBroadcastServerIsNoticedAndLoggedInAgain)
{
    // The shipped monitor section with a time-out short enough for a test.
    ASSERT_EQ(Init("", "BRCMON.check_span=1\nBRCMON.time_out=2\nBRCMON.time_out_action=R\n").code, "00000000");
    {
        std::lock_guard<std::mutex> g(g_brcLock);
        g_brcNames.clear();
    }
    m_mgr->SetBroadcastCallBack(&OnBroadcast, "");
    ASSERT_EQ(Authenticate().code, "00000000");
    ASSERT_EQ(Login().code, "00000000");
    // Keeps the connection states in order of arrival. "ConState:" has 9 characters, so substr(9)
    // turns "ConState:1" into "1".
    auto states = [] {
        std::lock_guard<std::mutex> g(g_brcLock);
        std::vector<std::string> out;
        for (const std::string& n : g_brcNames)
            if (n.rfind("ConState:", 0) == 0)
                out.push_back(n.substr(9));
        return out;
    };
    // Tries every 10 ms and asks once more after the last sleep. The predicate must be called
    // without g_brcLock held, because states() locks it and std::mutex is not recursive.
    auto waitFor = [](const std::function<bool()>& pred, int ms) {
        for (int i = 0; i < ms / 10 && !pred(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return pred();
    };
    // The link has to be up before the server goes silent; otherwise the test would watch a first
    // login fail and not a lost connection.
    ASSERT_TRUE(waitFor([&] { return states() == std::vector<std::string>{"1"}; }, 5000));
    // Connected but silent: no login answer, no heartbeat answer.
    m_brc.SetSilent(true);
    ASSERT_TRUE(waitFor([&] { return states().size() >= 2; }, 8000)) << "the silence is noticed";
    // The ASSERT above makes sure that index 1 exists.
    EXPECT_EQ(states()[1], "0");
    // Login packets are told from other packets by their user_key field; each adds 1. The first
    // login counts too, so a new one shows as 2.
    const auto logins = [this] {
        int n = 0;
        for (const auto& r : m_brc.ReceivedPackets())
            n += r.fields.count("user_key") != 0;
        return n;
    };
    EXPECT_TRUE(waitFor([&] { return logins() >= 2; }, 5000)) << "a new login follows";
    m_brc.SetSilent(false);
}

TEST_F(SessionEndToEndTest, NodeThatNeverLogsInIsWithdrawnAfterTheTimeOut)
{
    // This line follows the session_timeout=-1 that Init writes and takes its place.
    ASSERT_EQ(Init("", "session_timeout=300\n").code, "00000000");
    ASSERT_EQ(Authenticate().code, "00000000");
    // The check runs every second; the node is gone after about two (a
    // loaded machine is given ten).
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gone = !m_mgr->GetSessionPtr("n1", false);
    }
    ASSERT_TRUE(gone);
    // A withdrawn session gives the same code as a node that had none.
    EXPECT_EQ(Login().code, "API00016");
}

TEST_F(SessionEndToEndTest, PasswordRequestsCarryTheirDigestForms)
{
    ASSERT_EQ(Init("encrypt_mode=C#").code, "00000000");
    ASSERT_EQ(Authenticate().code, "00000000");
    ASSERT_EQ(Login().code, "00000000");

    // "2022" with only the fund password: only its SM3 form is added.
    ASSERT_EQ(Request("2022", "fund_pwd=123456#exch_pwd=#", 2).code, "00000000");
    CKVBase sent = Pairs(LastText(2, "2022"));
    const std::string random = sent.GetValue("random_num");
    EXPECT_FALSE(random.empty());
    EXPECT_EQ(sent.GetValue("fund_pwd"), Md5Hex("123456"));
    EXPECT_EQ(sent.GetValue("ch_fund_pwd"), CGlobal::Instance().Digest("123456", "C", random));
    // An empty password stays empty; it is not replaced by the MD5 of an empty string.
    EXPECT_EQ(sent.GetValue("exch_pwd"), "");
    EXPECT_FALSE(Has(sent, "ch_exch_pwd"));

    // "3101": the SM3 form is taken of the MD5 hex form.
    ASSERT_EQ(Request("3101", "fund_pwd=654321#", 2).code, "00000000");
    sent = Pairs(LastText(2, "3101"));
    EXPECT_EQ(sent.GetValue("fund_pwd"), Md5Hex("654321"));
    // In "2022" the SM3 form is taken of the plain password, so the two requests need different
    // expected values.
    EXPECT_EQ(sent.GetValue("ch_fund_pwd"),
              CGlobal::Instance().Digest(Md5Hex("654321"), "C", sent.GetValue("random_num")));

    // "4001" leaves under the code it names, without that field.
    ASSERT_EQ(Request("4001", "exch_code=4045#amount=3#", 2).code, "00000000");
    // The frame is looked up under 4045, the value of exch_code, because the link does not see it
    // as "4001".
    sent = Pairs(LastText(2, "4045"));
    EXPECT_EQ(sent.GetValue("amount"), "3");
    EXPECT_FALSE(Has(sent, "exch_code"));
}

// psw_enc=1 outweighs encrypt_mode=C: the passwords go out unchanged and no SM3 fields are added.
TEST_F(SessionEndToEndTest, DigestSwitchOffSendsPasswordsAsGiven)
{
    ASSERT_EQ(Init("psw_enc=1#encrypt_mode=C#").code, "00000000");
    ASSERT_EQ(Authenticate().code, "00000000");
    CKVBase sent = Pairs(LastText(1, "8006"));
    EXPECT_EQ(sent.GetValue("user_pwd"), "secret");
    EXPECT_FALSE(Has(sent, "ch_user_pwd"));
    ASSERT_EQ(Login().code, "00000000");
    ASSERT_EQ(Request("2022", "exch_pwd=abc#fund_pwd=def#", 2).code, "00000000");
    sent = Pairs(LastText(2, "2022"));
    EXPECT_EQ(sent.GetValue("exch_pwd"), "abc");
    EXPECT_EQ(sent.GetValue("fund_pwd"), "def");
    EXPECT_FALSE(Has(sent, "ch_fund_pwd"));
}

TEST_F(SessionEndToEndTest, UnknownNodeTriesTheNextAuthenticationServer)
{
    // The first server refuses the connection, so nothing was sent and the second may safely be
    // given the same request.
    const std::string servers = "127.0.0.1:" + std::to_string(m_bank.DeadPort()) + ",127.0.0.1:" +
                                std::to_string(m_bank.Link(1).Port());
    ASSERT_EQ(Init("", "", servers).code, "00000000");
    // The first request of an unknown node makes its session and goes to
    // the authentication servers in turn.
    PACKET_INFO_RSP rsp = Request("1010", "query=1#", 1, "fresh");
    EXPECT_EQ(rsp.code, "00000000");
    EXPECT_EQ(Pairs(LastText(1, "1010")).GetValue("query"), "1");
}

// A server that took the request and then broke off may have carried it
// out: the request of an unknown node is not sent to the next server then.
TEST_F(SessionEndToEndTest, UnknownNodeRequestThatFailedAfterSendingIsNotSentAgain)
{
    // A second live server, so that a repeated request would be recorded and not merely fail.
    CBankServer second;
    CBankServer::Options o;
    o.certDir = m_dir;
    ASSERT_EQ(second.Start(o), 0);
    CAnswerBook::Answer broken;
    // The answer is cut at 0 bytes: the request arrives but nothing comes back.
    broken.cutBytes = 0;
    m_bank.Answers().Set("1010@1", broken);
    const std::string servers = "127.0.0.1:" + std::to_string(m_bank.Link(1).Port()) + ",127.0.0.1:" +
                                std::to_string(second.Link(1).Port());
    ASSERT_EQ(Init("", "", servers).code, "00000000");
    PACKET_INFO_RSP rsp = Request("1010", "apply=1#", 1, "fresh");
    // The code is that of a failed exchange, not the API00018 given when every server has been
    // tried.
    EXPECT_EQ(rsp.code, "API00002");
    EXPECT_EQ(Pairs(LastText(1, "1010")).GetValue("apply"), "1");
    EXPECT_TRUE(second.Link(1).ReceivedFrames().empty());
    second.Stop();
}

TEST_F(SessionEndToEndTest, AcceptedOrderComesBackAsOrderAndMatchReturns)
{
    ASSERT_EQ(Init().code, "00000000");
    m_mgr->SetBroadcastCallBack(&OnBroadcast, "");
    ASSERT_EQ(Authenticate().code, "00000000");
    ASSERT_EQ(Login().code, "00000000");
    // Returns travel over the broadcast link, so its login must be complete before the feed sends
    // any.
    ASSERT_TRUE(m_brc.WaitFor([this](const auto&) { return m_brc.LoginCount() == 1; }, 10000));
    COrderReturnFeed feed(m_bank, m_brc);
    feed.PollOnce(); // what came before the order
    ASSERT_EQ(Request("4041", "prod_code=Au99.99#bs=b#entr_price=452.30#entr_amount=2#local_order_no=L1#", 2).code,
              "00000000");
    ASSERT_EQ(Request("1020", "qry_fund=1#", 3).code, "00000000"); // not an order
    // Two requests came in since the last poll, but only the order counts.
    EXPECT_EQ(feed.PollOnce(), 1);
    bool both = false;
    for (int i = 0; i < 1000 && !both; ++i) {
        // The sleep comes before the lock is taken, so OnBroadcast can add entries between rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard<std::mutex> g(g_brcLock);
        bool order = false, match = false;
        for (const std::string& n : g_brcNames) {
            // The status follows the colon, so the "o" is matched against its first character; an
            // order return with another status does not count.
            order = order || n.rfind("onRecvRtnSpotOrder:o", 0) == 0;
            match = match || n.rfind("onRecvRtnSpotMatch:", 0) == 0;
        }
        both = order && match;
    }
    EXPECT_TRUE(both);
}
