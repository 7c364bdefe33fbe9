/*
 * Checks the broadcast link at two levels. The unit tests join a link to a scripted connection and
 * call its receive, send and timeout entry points directly, so they need neither a socket nor a
 * timer thread. The other link tests run it inside a connect point against a local broadcast
 * server, with the timer thread running, and read what it passes to a recording manager. In both
 * cases "ConState" packets carry the link's up and down reports beside the business broadcasts.
 * Since the recording manager is filled from library threads, those tests wait for conditions with
 * a time limit, and the link must be stopped before the server and the timer.
 */
#include "api/links/CProcessInterfaceYC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/links/CProtocolCpCli.h"
#include "api/links/CProtocolCpMgr.h"
#include "api/net/CProtocolComm.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"
#include <deque>
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "tests/api/session/BrcNodeHarness.h"
#include "tools/bankserver/CBrcServer.h"

namespace {

using Fields = CBrcServer::Fields;

// The timer thread (started here or by a business manager's "0001") is
// stopped and joined before the program's exit handlers delete the timer
// manager under it.
class TimerThreadEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { StopTimerThread(); }
    static void StopTimerThread()
    {
        // Join waits for a thread that Stop has told to end, so the order is fixed. The function
        // runs after each link test and once more at program end, so both calls must also bear
        // finding no thread running.
        CVantorTimerMgrImp::Instance()->Stop();
        CVantorTimerMgrImp::Instance()->Join();
    }
};
::testing::Environment* const g_timerEnv = ::testing::AddGlobalTestEnvironment(new TimerThreadEnvironment);

// Each link test runs the timer thread for itself and stops it at its end,
// so that no timer thread is left running into another test's "0001".
struct TimerThread
{
    // The timer manager is one object for the process, so each test that needs it starts it anew
    // after the previous test's stop.
    TimerThread()
    {
        CVantorTimerMgrImp::Instance()->Init(1);
        CVantorTimerMgrImp::Instance()->Start();
    }
    ~TimerThread() { TimerThreadEnvironment::StopTimerThread(); }
};

// Stands in for the link manager: records what the broadcast link hands on.
class RecordingMgr : public CProtocolCpMgr
{
public:
    // Runs on the library's side while the test thread polls, hence the lock. The packet is stored
    // as a copy because the reference is only good for the call; a packet of another type is
    // refused with -1.
    int Forward(CPacket& packet, int /*linkId*/) override
    {
        CBroadcastPacket* brc = dynamic_cast<CBroadcastPacket*>(&packet);
        if (brc == nullptr)
            return -1;
        std::lock_guard<std::mutex> g(m_lock);
        m_packets.push_back(*brc);
        m_cond.notify_all();
        return 0;
    }
    int OnAccept(int, const std::string&, int, const std::string&, int) override { return 0; }
    int OnConnect(int, const std::string&, int, const std::string&, int, int) override { return 0; }
    int OnPacketFrom(int, const std::string&, int, const std::string&, int, CPacket&) override { return 0; }
    int OnClose(int, const std::string&, int, const std::string&, int) override { return 0; }

    // The "con_state" values reported so far, in order.
    std::vector<std::string> ConStates()
    {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<std::string> out;
        for (auto& p : m_packets)
            if (p.GetValue("ApiName") == "ConState")
                out.push_back(p.GetValue("con_state"));
        return out;
    }
    // Matches the exact ApiName. An empty name finds packets without one, which is how a test
    // proves that none was handed on.
    std::vector<CBroadcastPacket> Named(const std::string& name)
    {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<CBroadcastPacket> out;
        for (auto& p : m_packets)
            if (p.GetValue("ApiName") == name)
                out.push_back(p);
        return out;
    }
    // The predicates call ConStates or Named, which take m_lock themselves, so this must not be
    // called with the lock held.
    bool WaitFor(const std::function<bool()>& pred, int ms) { return BrcNodeHarness::WaitUntil(pred, ms); }

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    std::vector<CBroadcastPacket> m_packets;
};

bool HasName(const std::vector<CBrcServer::Received>& got, const std::string& name)
{
    // The login packet has no ApiName, and at() would throw on it, so count() is asked first.
    for (const auto& r : got)
        if (r.fields.count("ApiName") && r.fields.at("ApiName") == name)
            return true;
    return false;
}

int Count(const std::vector<CBrcServer::Received>& got, const std::string& name)
{
    int n = 0;
    for (const auto& r : got)
        if (r.fields.count("ApiName") && r.fields.at("ApiName") == name)
            ++n;
    return n;
}

// Runs the real link over loopback. A test first sets the server's behaviour and then calls Open,
// because the link logs in as soon as it connects.
class BroadcastLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_server.Start(), 0);
        // The port is known only once the server has started, so the address is put together after
        // Start.
        m_cfg.SetProperty("ip_port", "127.0.0.1:" + std::to_string(m_server.Port()));
        m_cfg.SetProperty("user_type", "2");
        m_cfg.SetProperty("user_id", "C0001");
        m_cfg.SetProperty("user_pwd", "0123456789abcdef0123456789abcdef");
        m_cfg.SetProperty("term_type", "03");
        m_cfg.SetProperty("local_session_id", "node1");
    }
    void Open()
    {
        m_point.reset(new CProtocolCpCli<CProcessInterfaceYC>());
        // The manager is bound before Start, so that the first report of the link already has a
        // receiver.
        m_point->Bind(&m_mgr, 4);
        ASSERT_EQ(m_point->Init(&m_cfg), 0);
        ASSERT_EQ(m_point->Start(), 0);
    }
    void TearDown() override
    {
        // m_point is empty when the test never got as far as Open. The link goes before the
        // server; otherwise it would see the server's end as a lost connection and try to
        // reconnect.
        if (m_point) {
            m_point->Stop();
            m_point->Finish();
            m_point.reset();
        }
        m_server.Stop();
    }
    bool LoggedIn()
    {
        // The list only grows, so it cannot become empty between the two calls. The last entry is
        // tested and not the first, which makes this usable after a reconnect too.
        return m_mgr.WaitFor([&] { return !m_mgr.ConStates().empty() && m_mgr.ConStates().back() == "1"; }, 3000);
    }

    TimerThread m_timer; // stopped after the link and the server are gone
    CBrcServer m_server;
    CConfigImpl m_cfg;
    // Declared before m_point, which is bound to it, so that it is destroyed later.
    RecordingMgr m_mgr;
    std::unique_ptr<CProtocolCpCli<CProcessInterfaceYC>> m_point;
};

// A connection whose socket takes what the test says: a byte count, -2
// (would block) or -1 (failed) per send; what it took is the wire.
class ScriptedComm : public CProtocolComm
{
public:
    int Init(CConfig*) override { return 0; }
    void Finish() override {}
    int Start() override { return 0; }
    void Stop() override {}
    int SendPacket(CPacket&) override { return -1; }
    // Notes each packet as name and state, such as "ConState:1". A packet without con_state ends
    // in a bare colon, such as "onSysInit:".
    int NotifyPacket(CPacket& packet) override
    {
        CBroadcastPacket* brc = dynamic_cast<CBroadcastPacket*>(&packet);
        if (brc != nullptr)
            delivered.push_back(brc->GetValue("ApiName") + ":" + brc->GetValue("con_state"));
        return 0;
    }
    void RequestClose(CProtocolProcess*) override {}
    int OnSendReady(IO_KEY*) override { return 0; }
    // Uses up one script entry per call, and with an empty script takes everything. A negative
    // entry goes back unchanged and leaves the wire alone; a larger count than offered is cut to
    // len.
    int SendData(CProtocolProcess*, const char* data, int len) override
    {
        int take = len;
        if (!script.empty()) {
            take = script.front();
            script.pop_front();
        }
        if (take < 0)
            return take;
        take = std::min(take, len);
        wire.append(data, static_cast<std::size_t>(take));
        return take;
    }
    int RecvData(IO_KEY*) override { return 0; }
    void Bind(CConnectPointAsyn*) override {}

    std::deque<int> script;
    std::string wire;
    std::vector<std::string> delivered;
};

// Builds a packet as it travels: eight digits of length, which do not count themselves, then the
// pairs. "ApiName=ConnectTest#" has 20 characters and becomes "00000020ApiName=ConnectTest#".
std::string Frame(const std::string& pairs)
{
    char len[16];
    std::snprintf(len, sizeof len, "%08zu", pairs.size());
    return len + pairs;
}

// No thread is involved: packets arrive through Receive and time passes only through Check, so the
// order of events is exactly that of the test.
class BroadcastLinkUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_cfg.SetProperty("local_session_id", "unit");
        m_link.SetComm(&m_comm);
        m_link.Init(&m_cfg);
    }
    void Receive(const std::string& pairs)
    {
        const std::string f = Frame(pairs);
        m_link.OnPacket(f.data(), static_cast<int>(f.size()));
    }
    // Plays one tick of the heartbeat timer. The tests expect 0 while the check is to go on and -1
    // when the link has gone down.
    int Check()
    {
        unsigned interval = 3;
        return m_link.HandleTimeout(interval);
    }

    CConfigImpl m_cfg;
    ScriptedComm m_comm;
    // Declared after m_comm and therefore destroyed before it, as it keeps a pointer to the
    // connection.
    CProcessInterfaceYC m_link;
};

// Collects the library's log lines through a network log device on the
// process-wide logger (added once; its lines go nowhere else).
class LogLines : public CLogSubscriber
{
public:
    // Locked because log lines may come from a thread other than the one that counts them.
    void OnLogLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_lines.push_back(line);
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int Count(const std::string& part)
    {
        std::lock_guard<std::mutex> g(m_lock);
        int n = 0;
        for (const std::string& l : m_lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_lines.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

CNetLogDev* NetLog()
{
    // The lookup runs once per process and its outcome is kept, a null result included. A logger
    // already started by another test is left as it is and only searched for a net device.
    static CNetLogDev* dev = [] {
        CLogger* logger = CLogger::Instance();
        if (!logger->IsStarted()) {
            CConfigImpl cfg;
            cfg.SetProperty("type", "net");
            cfg.SetProperty("net.device", "netlog");
            cfg.SetProperty("net.level", "E_DEBUG,E_PROINFO");
            logger->Init(&cfg);
            logger->Start();
        }
        for (CLogDevice* d : logger->Devices())
            if (CNetLogDev* net = dynamic_cast<CNetLogDev*>(d))
                return net;
        return static_cast<CNetLogDev*>(nullptr);
    }();
    return dev;
}

} // namespace

TEST_F(BroadcastLinkUnitTest, HeartbeatLinesFollowTheHeartbeatLogMode)
{
    CNetLogDev* net = NetLog();
    if (net == nullptr)
        GTEST_SKIP() << "the logger was started without a network device";
    LogLines lines;
    net->Subscribe(&lines);
    // One row per log mode: whether a heartbeat line is expected in the silent period after the
    // login, and whether one is still expected after business traffic.
    struct Case
    {
        const char* mode;
        bool whileSilent, afterBusiness;
    } cases[] = {{"when_need", true, false}, {"always", true, true}, {"never", false, false}};
    for (const Case& c : cases) {
        // A new link per mode, so that neither the login state nor the heartbeat log state carries
        // over from the previous row.
        CProcessInterfaceYC link;
        ScriptedComm comm;
        m_cfg.SetProperty("write_hb_mode", c.mode);
        link.SetComm(&comm);
        link.Init(&m_cfg);
        unsigned interval = 3;
        const std::string ok = Frame("ApiName=RspLogin#RspCode=0000#");
        link.OnPacket(ok.data(), static_cast<int>(ok.size()));
        // The login answer counts as traffic, so this first check only uses it up; the next one
        // sees a silent period.
        link.HandleTimeout(interval);
        // Cleared right before the step under test, so that lines from the login cannot satisfy
        // the count.
        lines.Clear();
        link.HandleTimeout(interval); // a silent period: heartbeat
        EXPECT_EQ(lines.Count("send hello") > 0, c.whileSilent) << c.mode;
        // Business traffic ends the temporary heartbeat lines ("when_need").
        const std::string business = Frame("ApiName=onSysInit#");
        link.OnPacket(business.data(), static_cast<int>(business.size()));
        lines.Clear();
        const std::string hello = Frame("ApiName=ConnectTest#");
        link.OnPacket(hello.data(), static_cast<int>(hello.size()));
        EXPECT_EQ(lines.Count("rsp hello") > 0, c.afterBusiness) << c.mode;
        // The mode governs only the log line; the answer to the server's heartbeat has to go out
        // in all three modes.
        EXPECT_EQ(comm.wire.find("ConnectTestRsp") != std::string::npos, true) << c.mode;
    }
    // lines is a local object and has to leave the device before the test returns.
    net->Unsubscribe(&lines);
}

TEST_F(BroadcastLinkUnitTest, PartialAndBlockedSendsKeepEveryByteInOrder)
{
    const std::string hello = Frame("ApiName=ConnectTest#");
    m_comm.script = {-2};
    EXPECT_EQ(m_link.SendHello(), 0); // would block: queued, not a failure
    EXPECT_TRUE(m_comm.wire.empty());
    m_comm.script = {5};
    // After the short take OnSend has to stop. A second try in the same call would meet an empty
    // script and push out the other 23 of the 28 bytes.
    m_link.OnSend(0); // writable, but only 5 bytes are taken: the rest is kept
    EXPECT_EQ(m_comm.wire, hello.substr(0, 5));
    // The socket would take everything now, so a SendHello that went past the queue would put its
    // bytes in the middle of the first packet.
    EXPECT_EQ(m_link.SendHello(), 0); // queued behind the rest
    m_link.OnSend(0); // everything goes, in order
    // Two whole packets, 56 bytes: the 5 sent first, the 23 kept back and then the second 28.
    EXPECT_EQ(m_comm.wire, hello + hello);
    EXPECT_EQ(m_link.PendingBytes(), 0u);
    m_comm.script = {-1};
    // With the queue empty the packet goes to the socket at once, and a real failure is returned,
    // unlike the -2 above.
    EXPECT_EQ(m_link.SendHello(), -1);
}

TEST_F(BroadcastLinkUnitTest, HeartbeatCheckFollowsTheLoginAnswer)
{
    // Not logged in: a silent period sends nothing and reports nothing.
    EXPECT_EQ(Check(), 0);
    // Checked twice, because a single silent check could also pass if the first tick merely never
    // sends.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(m_comm.wire.empty());
    // A refused login stays down, also after later packets.
    Receive("ApiName=RspLogin#RspCode=1001#RspMsg=no#");
    Receive("ApiName=onSysInit#");
    EXPECT_EQ(Check(), 0);
    // The business packet is handed on even after the refusal, but the refused answer itself is
    // not, and no ConState appears.
    EXPECT_TRUE(m_comm.delivered.size() == 1 && m_comm.delivered[0] == "onSysInit:");
    // The accepted login reports up once.
    Receive("ApiName=RspLogin#RspCode=0000#RspMsg=ok#");
    EXPECT_EQ(m_comm.delivered.back(), "ConState:1");
    EXPECT_EQ(Check(), 0); // a packet arrived since the last check
    EXPECT_EQ(Check(), 0); // a silent period: one heartbeat
    // Comparing the whole wire proves that the two checks together sent one heartbeat, and that
    // the earlier ones sent none.
    EXPECT_EQ(m_comm.wire, Frame("ApiName=ConnectTest#"));
    // A heartbeat that cannot be sent takes the link down and ends the check.
    m_comm.script = {-1};
    // No packet arrived since the last check, so this one tries a heartbeat and meets the scripted
    // failure.
    EXPECT_EQ(Check(), -1);
    EXPECT_EQ(m_comm.delivered.back(), "ConState:0");
    // Counts over the whole test: neither the heartbeats nor the later packets may report the link
    // up again.
    EXPECT_EQ(std::count(m_comm.delivered.begin(), m_comm.delivered.end(), "ConState:1"), 1);
}

TEST_F(BroadcastLinkUnitTest, ServerHeartbeatIsAnsweredAndDiscardedNamesStay)
{
    m_cfg.SetProperty("is_discard", "onNoise,onOther");
    // SetUp has already initialised the link without the list, so Init must run again to read it.
    m_link.Init(&m_cfg);
    Receive("ApiName=ConnectTest#");
    EXPECT_EQ(m_comm.wire, Frame("ApiName=ConnectTestRsp#"));
    Receive("ApiName=onNoise#");
    Receive("ApiName=ConnectTestRsp#");
    Receive("nothing=here#");
    Receive("ApiName=onKept#");
    // Only the last of the five packets comes through. Its arrival also shows that the dropped
    // ones did not stop the receiving.
    EXPECT_EQ(m_comm.delivered, std::vector<std::string>{"onKept:"});
}

TEST(BroadcastLinkUnit, UserKeyHasNoLeadingZerosAndAtMostNineDigits)
{
    // One key proves little about a generated value, so many are drawn. "0" alone is allowed but
    // "007" is not, and nine digits at most keep the number within a 32-bit int.
    for (int i = 0; i < 200; ++i) {
        const std::string key = CProcessInterfaceYC::MakeUserKey();
        ASSERT_FALSE(key.empty());
        EXPECT_LE(key.size(), 9u);
        EXPECT_TRUE(key == "0" || key[0] != '0') << key;
        EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos) << key;
    }
}

TEST_F(BroadcastLinkTest, LogsInWithTheSessionValuesAndReportsUpOnlyAfterTheAnswer)
{
    Open();
    ASSERT_TRUE(m_server.WaitFor([](const auto& got) { return !got.empty(); }, 10000));
    const Fields login = m_server.ReceivedPackets().front().fields;
    // The login packet is the one without an ApiName; other tests recognise it by its user_key
    // instead.
    EXPECT_EQ(login.count("ApiName"), 0u);
    EXPECT_EQ(login.at("user_type"), "2");
    EXPECT_EQ(login.at("user_id"), "C0001");
    EXPECT_EQ(login.at("user_pwd"), "0123456789abcdef0123456789abcdef");
    // Not set in SetUp, so the link has to supply this value itself, as it does the user_key
    // below.
    EXPECT_EQ(login.at("again_flag"), "0");
    EXPECT_EQ(login.at("term_type"), "03");
    EXPECT_FALSE(login.at("user_key").empty());
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(m_mgr.ConStates(), std::vector<std::string>{"1"});
}

TEST_F(BroadcastLinkTest, RefusedLoginNeverReportsUp)
{
    // Must come before Open, since the answer to the login is decided as soon as the link
    // connects.
    m_server.SetLoginAccepted(false);
    Open();
    ASSERT_TRUE(m_server.WaitFor([](const auto& got) { return !got.empty(); }, 10000));
    // A business broadcast after the refusal must not revive the link.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_server.SendRaw("00000019ApiName=onSysInit#", false);
    // That something does not happen gives no event to wait for, so the test has to sleep through
    // the period.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500)); // one heartbeat period
    EXPECT_TRUE(m_mgr.ConStates().empty());
    EXPECT_EQ(Count(m_server.ReceivedPackets(), "ConnectTest"), 0); // no heartbeat without login
}

TEST_F(BroadcastLinkTest, UnansweredLoginKeepsTheHeartbeatButNeverReportsUp)
{
    m_server.SetSilent(true); // takes the login, answers nothing
    Open();
    // The check runs from the connect: a silent period brings a heartbeat.
    ASSERT_TRUE(m_server.WaitFor([](const auto& got) { return HasName(got, "ConnectTest"); }, 10000));
    int logins = 0;
    for (const auto& r : m_server.ReceivedPackets())
        logins += r.fields.count("user_key") != 0;
    // Silence from the server must not make the link log in a second time.
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(m_mgr.ConStates().empty());
    // A late acceptance reports the link up once.
    m_server.SetSilent(false);
    m_server.SendRaw(Frame("ApiName=RspLogin#RspCode=0000#"), false);
    ASSERT_TRUE(LoggedIn());
    // Exactly one report, although the heartbeat had been running since the connect.
    EXPECT_EQ(m_mgr.ConStates(), std::vector<std::string>{"1"});
}

TEST_F(BroadcastLinkTest, AnswersServerHeartbeatAndSendsOwnAfterSilence)
{
    Open();
    ASSERT_TRUE(LoggedIn());
    m_server.SendHeartbeat();
    EXPECT_TRUE(m_server.WaitFor([](const auto& got) { return HasName(got, "ConnectTestRsp"); }, 10000));
    // The link's own "ConnectTest" after a whole period without packets.
    m_server.SetSilent(true);
    // HasName compares whole names, so the "ConnectTestRsp" already received above does not
    // satisfy this wait.
    EXPECT_TRUE(m_server.WaitFor([](const auto& got) { return HasName(got, "ConnectTest"); }, 10000));
}

TEST_F(BroadcastLinkTest, MarksAndHandsOnBroadcastsAndIgnoresNamelessPackets)
{
    Open();
    ASSERT_TRUE(LoggedIn());
    m_server.Broadcast({{"ApiName", "onRecvRtnSpotInstStateUpdate"}, {"instID", "Au99.99"}, {"tradeState", "2"}});
    m_server.Broadcast({{"nothing", "here"}});
    m_server.Broadcast(CBrcServer::MakeQuotation("Au(T+D)", 7, true));
    // Packets on one connection arrive in order, so once this last one is there the two before it
    // have been dealt with and can be checked without waiting.
    ASSERT_TRUE(m_mgr.WaitFor([&] { return !m_mgr.Named("onRecvDeferQuotation").empty(); }, 10000));
    ASSERT_EQ(m_mgr.Named("onRecvRtnSpotInstStateUpdate").size(), 1u);
    EXPECT_EQ(m_mgr.Named("onRecvRtnSpotInstStateUpdate")[0].GetValue("tradeState"), "2");
    // The link hands the packed form on as it came; expansion is the session's.
    EXPECT_FALSE(m_mgr.Named("onRecvDeferQuotation")[0].GetValue("sZipBuff").empty());
    // A packet without ApiName reads as an empty name, so the nameless broadcast would be found
    // here if it had been handed on.
    EXPECT_TRUE(m_mgr.Named("").empty());
}

TEST_F(BroadcastLinkTest, DroppedLinkReportsDownThenUpAfterReconnecting)
{
    Open();
    ASSERT_TRUE(LoggedIn());
    m_server.DropConnections();
    // Asks for at least two reports, not exactly two, because a quick reconnect may already have
    // added the third.
    ASSERT_TRUE(m_mgr.WaitFor([&] { return m_mgr.ConStates().size() >= 2; }, 10000));
    EXPECT_EQ(m_mgr.ConStates()[1], "0");
    ASSERT_TRUE(m_mgr.WaitFor([&] { return m_mgr.ConStates().size() >= 3; }, 10000));
    EXPECT_EQ(m_mgr.ConStates()[2], "1");
    // The reconnect brings its own login, one for each connection.
    EXPECT_EQ(m_server.LoginCount(), 2);
}

TEST_F(BroadcastLinkTest, GarbledFrameIsRefusedAndTheLinkRecovers)
{
    Open();
    ASSERT_TRUE(LoggedIn());
    m_server.SendGarbled();
    // Whether the link reads on or reconnects, a later broadcast gets through
    // whole and nothing of the garbage is handed on.
    ASSERT_TRUE(m_mgr.WaitFor(
        [&] {
            // Sent again on every poll, since a broadcast that falls into a reconnect would reach
            // nobody. The test therefore allows several copies and looks at the first.
            m_server.Broadcast({{"ApiName", "onSysInit"}, {"sys_date", "20261217"}});
            return !m_mgr.Named("onSysInit").empty();
        },
        10000));
    EXPECT_TRUE(m_mgr.Named("garbage").empty());
    EXPECT_EQ(m_mgr.Named("onSysInit")[0].GetValue("sys_date"), "20261217");
}

TEST(BroadcastLinkIpv6, LogsInOverIpv6Loopback)
{
    // This test has no fixture and needs its own timer thread. Declared first, it is stopped last,
    // also when an assertion leaves the test early.
    TimerThread timer;
    CBrcServer server;
    ASSERT_EQ(server.Start("::1"), 0);
    CConfigImpl cfg;
    // The address contains colons itself, as in "::1:9001", so only the last colon can separate
    // the port.
    cfg.SetProperty("ip_port", "::1:" + std::to_string(server.Port()));
    cfg.SetProperty("user_id", "C6");
    cfg.SetProperty("local_session_id", "v6");
    RecordingMgr mgr;
    CProtocolCpCli<CProcessInterfaceYC> point;
    point.Bind(&mgr, 4);
    ASSERT_EQ(point.Init(&cfg), 0);
    ASSERT_EQ(point.Start(), 0);
    // Waits for the exact list, so a link that went down in between would not pass.
    EXPECT_TRUE(mgr.WaitFor([&] { return mgr.ConStates() == std::vector<std::string>{"1"}; }, 10000));
    EXPECT_EQ(server.ReceivedPackets().front().fields.at("user_id"), "C6");
    // Same order as in the fixture's TearDown: the link ends before the server it is connected to.
    point.Stop();
    point.Finish();
    server.Stop();
}
