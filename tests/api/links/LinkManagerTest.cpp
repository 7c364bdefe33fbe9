#include "StandInFixture.h"

#include "api/links/CCommHandler.h"
#include "api/session/CPacketReceiver.h"
#include "api/session/PACKET_ROUTE_INFO.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "tests/api/net/NetTestUtil.h"
#include "tools/bankserver/CBrcServer.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using linktest::MakeRequest;

namespace {

// Collects fields of the packets the manager delivers. The lock is needed because broadcasts can
// arrive on another thread while a test polls. Tests that touch curPos directly take no lock,
// which is only sound while nothing is being delivered.
class RecordingReceiver : public CPacketReceiver
{
public:
    // One entry goes into each vector per packet, so equal indexes belong to the same packet until
    // a test clears one of them.
    int OnReceive(const CBroadcastPacket& packet) override
    {
        std::lock_guard<std::mutex> g(lock);
        names.push_back(packet.GetValue("ApiName"));
        curPos.push_back(packet.GetValue("cur_pos"));
        values.push_back(packet.GetValue("con_state"));
        return 0;
    }
    // Returns a copy, so the caller can search it while further packets arrive.
    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> g(lock);
        return names;
    }
    std::mutex lock;
    std::vector<std::string> names, curPos, values;
};

// Opening the broadcast link starts the timer thread; a test that started it
// stops and joins it again before the process ends.
class TimerThreadGuard
{
public:
    // The state is read before Init. Read afterwards it would be true in every case, and the
    // destructor would leave the thread running.
    TimerThreadGuard() : m_wasRunning(CVantorTimerMgrImp::Instance()->IsRunning())
    {
        if (!m_wasRunning)
            CVantorTimerMgrImp::Instance()->Init(1);
    }
    // Stop comes before Join, which would otherwise wait for a thread that nobody told to end. As
    // a destructor this also runs when a fatal assertion leaves the test early.
    ~TimerThreadGuard()
    {
        if (!m_wasRunning) {
            CVantorTimerMgrImp::Instance()->Stop();
            CVantorTimerMgrImp::Instance()->Join();
        }
    }

private:
    bool m_wasRunning;
};

// Gives each test a manager with configuration, receiver, session and user already set, but with
// no server rows and no open link. The configuration and the receiver are handed over by pointer
// and stay owned by the fixture.
class LinkManagerTest : public linktest::StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        m_mgr.SetLinkConfig(&m_cfg);
        m_mgr.AddReceiver(&m_receiver);
        // The repeat is deliberate: if it counted twice, the tests that compare exact lists of
        // announcements would see every entry doubled.
        m_mgr.AddReceiver(&m_receiver); // present once only
        m_mgr.SetSession(std::string(32, 'S'), "key");
        m_mgr.SetUserId("u1");
    }
    void TearDown() override
    {
        m_mgr.Finish();
        StandInTest::TearDown();
    }

    // A server row whose links point at the given ports of 127.0.0.1.
    static CAlmTable::Row Row(int trade, int query, int risk, int brc = 0)
    {
        // "keep me" is no address on purpose: a later test checks that this column comes back from
        // the manager unchanged.
        return {{"trans_ip", "127.0.0.1"},      {"trans_port", std::to_string(trade)},
                {"query_ip", "127.0.0.1"},      {"query_port", std::to_string(query)},
                {"risk_trans_ip", "127.0.0.1"}, {"risk_trans_port", std::to_string(risk)},
                {"broadcast_ip", "127.0.0.1"},  {"broadcast_port", std::to_string(brc)},
                {"risk_broadcast_ip", "keep me"}};
    }
    CAlmTable::Row Live() { return Row(m_server.Link(2).Port(), m_server.Link(3).Port(), m_server.Link(4).Port()); }
    // All three links of the row share one port on which nothing listens, so a connect fails at
    // once and no request leaves.
    CAlmTable::Row Dead()
    {
        int d = m_server.DeadPort();
        return Row(d, d, d);
    }
    // Replaces the whole table. The order of the rows is the order of positions, starting at 0.
    void SetRows(std::initializer_list<CAlmTable::Row> rows)
    {
        CAlmTable t;
        for (const auto& r : rows)
            t.AddRow(r);
        m_mgr.SetServerList(t);
    }
    // The route, not the text, selects the link. The time-out covers the whole request, including
    // moves to further servers.
    int Send(int link, std::string& answer, const std::string& code = "4061", int timeout = 3)
    {
        PACKET_ROUTE_INFO route;
        route.trans_code = code;
        route.link_id = link;
        route.timeout_s = timeout;
        return m_mgr.HandlePacketCommon(answer, MakeRequest(code, "a=1#"), route);
    }

    CConfigImpl m_cfg;
    CCommHandler m_mgr;
    RecordingReceiver m_receiver;
};

} // namespace

TEST_F(LinkManagerTest, RequestsGoOutOnTheLinkOfTheirRoute)
{
    SetRows({Live()});
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    ASSERT_EQ(m_mgr.OpenInterfaceB3C(), 0);
    ASSERT_EQ(m_mgr.OpenInterfaceB4C(), 0);
    for (int link : {2, 3, 4}) {
        std::string answer;
        EXPECT_EQ(Send(link, answer), 0) << link;
        EXPECT_EQ(answer.substr(52, 8), "00000000") << link;
        // One frame per link shows that no request strayed to a neighbour: a misrouted one would
        // leave one count at 0 and another at 2.
        EXPECT_EQ(m_server.Link(link).ReceivedFrames().size(), 1u) << link;
    }
    EXPECT_EQ(m_server.Link(2).ReceivedFrames()[0].frameId, std::string(32, 'S'));
    EXPECT_EQ(m_cfg.GetSubCfg("IFB2C")->GetKeys().size(), 5u);
}

TEST_F(LinkManagerTest, ReopeningALinkNeverFreesItUnderARunningRequest)
{
    // A new login reopens the query and risk links while other threads of
    // the host may still be querying on them.
    SetRows({Live()});
    ASSERT_EQ(m_mgr.OpenInterfaceB3C(), 0);
    const int kRequests = 40;
    std::atomic<int> answered{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < kRequests; ++i) {
            std::string answer;
            // The size is checked before substr, which throws when the offset lies past the end;
            // an exception leaving this thread would end the process.
            if (Send(3, answer) == 0 && answer.size() > 60 && answer.substr(52, 8) == "00000000")
                ++answered;
        }
        done = true;
    });
    int reopened = 0;
    // The second condition forces at least one reopening even if the sender finishes before this
    // loop first looks.
    while (!done.load() || reopened == 0) {
        ASSERT_EQ(m_mgr.OpenInterfaceB3C(), 0);
        ++reopened;
    }
    sender.join();
    EXPECT_EQ(answered.load(), kRequests);
    // The exact count shows that reopening neither lost a request nor caused one to be sent twice.
    EXPECT_EQ(m_server.Link(3).ReceivedFrames().size(), static_cast<size_t>(kRequests));
}

TEST_F(LinkManagerTest, QueryBeforeLoginHasNoLink)
{
    std::string answer;
    EXPECT_EQ(Send(3, answer), CCommHandler::kNoLink);
    // Link 9 does not exist, yet it gives the same code as a link that was not opened.
    EXPECT_EQ(Send(9, answer), CCommHandler::kNoLink);
    // Offline mode answers only for links that are open.
    CGlobal::Instance().SetOffline(true);
    EXPECT_EQ(Send(3, answer), CCommHandler::kNoLink);
    CGlobal::Instance().SetOffline(false);
}

// With three dead rows and a start at position 2, the request tries rows 2, 0 and 1. Each failure
// switches and announces the new position, giving "0", "1", "2", so the manager ends where it
// began.
TEST_F(LinkManagerTest, RotatesOverTheServersAndAnnouncesEachSwitch)
{
    SetRows({Dead(), Dead(), Dead()});
    m_mgr.SwitchServer();
    m_mgr.SwitchServer();
    ASSERT_EQ(m_mgr.CurrentPosition(), 2);
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    // Drops the announcements of the two manual switches above, leaving only those the request
    // causes. The names are not cleared, so only the last of them is checked.
    m_receiver.curPos.clear();
    // Starts with text so that the check below proves the manager emptied it.
    std::string answer = "old";
    EXPECT_EQ(Send(2, answer), 0); // every server failed: success with an empty answer
    EXPECT_TRUE(answer.empty());
    EXPECT_EQ(m_mgr.CurrentPosition(), 2);
    EXPECT_EQ(m_receiver.curPos, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(m_receiver.Names().back(), "cur_server_info");
}

TEST_F(LinkManagerTest, AFailedServerIsFollowedByTheNext)
{
    SetRows({Dead(), Live()});
    // The link is opened once, on the dead row. Send has to move it to row 1 by itself, which is
    // allowed because the failed connect sent nothing.
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    std::string answer;
    EXPECT_EQ(Send(2, answer), 0);
    EXPECT_EQ(answer.substr(52, 8), "00000000");
    EXPECT_EQ(m_mgr.CurrentPosition(), 1);
    EXPECT_EQ(m_server.Link(2).ReceivedFrames().size(), 1u);
}

TEST_F(LinkManagerTest, OneServerIsTriedOnceWithoutSwitch)
{
    SetRows({Dead()});
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    std::string answer;
    EXPECT_EQ(Send(2, answer), 0);
    EXPECT_TRUE(answer.empty());
    // With nowhere to move to, there is no switch and hence no announcement.
    EXPECT_TRUE(m_receiver.Names().empty());
}

TEST_F(LinkManagerTest, ARequestThatWasSentIsNeverSentToAnotherServer)
{
    // Both rows lead to live servers; the first cuts its answer short after
    // it took the order. The order must not go out a second time.
    CAnswerBook::Answer cut;
    // 20 bytes end inside the 61 characters that precede an answer's body, so the client can tell
    // that the answer is incomplete.
    cut.cutBytes = 20;
    m_server.Answers().Set("4061", cut);
    SetRows({Live(), Live()});
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    std::string answer;
    EXPECT_EQ(Send(2, answer), 0);
    EXPECT_TRUE(answer.empty());
    // Both rows lead to the same server, so a second sending would show up in this one list as a
    // count of 2.
    EXPECT_EQ(m_server.Link(2).ReceivedFrames().size(), 1u);
    EXPECT_EQ(m_mgr.CurrentPosition(), 1); // the next request starts on the next server
}

TEST_F(LinkManagerTest, RiskLinkKeepsItsOwnOrder)
{
    SetRows({Live(), Dead()});
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(m_mgr.OpenInterfaceB4C(), 0);
        rows.push_back(m_mgr.RiskPosition());
    }
    // Each opening takes the risk link's next row: 0, then 1, then round to 0. Row 1 is dead and
    // still opens, so opening does not depend on reaching the server. The shared position stays at
    // 0.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(m_mgr.CurrentPosition(), 0);
}

TEST_F(LinkManagerTest, ServerInfoAndOpeningErrors)
{
    EXPECT_TRUE(m_mgr.GetCurServerInfo(true).empty()); // not even "cur_pos"
    EXPECT_EQ(m_mgr.OpenInterfaceB4C(), -1);
    SetRows({Live(), Row(0, 0, 0)});
    auto cur = m_mgr.GetCurServerInfo(true);
    EXPECT_EQ(cur["cur_pos"], "0");
    EXPECT_EQ(cur["risk_broadcast_ip"], "keep me");
    // Two rows have positions 0 and 1, so 2 is the first index past the end and yields an empty
    // result.
    EXPECT_TRUE(m_mgr.GetServerInfo(2).empty());
    CAlmTable::Row noTrade = Live();
    noTrade.erase("trans_ip");
    SetRows({noTrade});
    EXPECT_EQ(m_mgr.OpenInterfaceB2C(), -1);
    CCommHandler bare;
    EXPECT_EQ(bare.OpenInterfaceB2C(), -1); // no configuration
    EXPECT_EQ(bare.OpenInterfaceB3C(), -1);
}

TEST_F(LinkManagerTest, ForwardRefusesLinkIdsAboveFour)
{
    CBroadcastPacket pkt("onRecvRtnDeferMatch");
    // Checks both sides of the bound: 5 is refused and reaches no receiver, while 4 is still
    // delivered.
    EXPECT_EQ(m_mgr.Forward(pkt, 5), -1);
    EXPECT_TRUE(m_receiver.Names().empty());
    EXPECT_EQ(m_mgr.Forward(pkt, 4), 0);
    EXPECT_EQ(m_receiver.Names(), std::vector<std::string>{"onRecvRtnDeferMatch"});
}

TEST_F(LinkManagerTest, AuthenticationLinkFailureSwitchesAndReturnsItsCode)
{
    SetRows({Live(), Live()});
    m_mgr.OpenInterfaceB1C("127.0.0.1", m_server.DeadPort());
    std::string answer;
    // This link's address comes from the caller and not from a row, so another row could not help
    // this request. The caller gets -1, where links 2 and 3 report 0 with an empty answer, and the
    // position still moves on.
    EXPECT_EQ(Send(1, answer, "8006"), -1);
    EXPECT_EQ(m_mgr.CurrentPosition(), 1);
    m_mgr.OpenInterfaceB1C("127.0.0.1", m_server.Link(1).Port());
    ASSERT_NE(m_mgr.GetConnectPoint(1), nullptr);
}

TEST_F(LinkManagerTest, BroadcastLinkOpensOnceAndDeliversToTheReceivers)
{
    CBrcServer brc;
    ASSERT_EQ(brc.Start("127.0.0.1", 0), 0);
    TimerThreadGuard timer;
    // The first row's broadcast port is dead, so the link has to go on to the second address
    // before anything can be delivered.
    SetRows({Row(0, 0, 0, m_server.DeadPort()), Row(0, 0, 0, brc.Port())});
    ASSERT_EQ(m_mgr.OpenInterfaceYC(&m_cfg), 0);
    std::string ipPort;
    m_cfg.GetProperty("ip_port", ipPort);
    EXPECT_EQ(ipPort, "127.0.0.1:" + std::to_string(m_server.DeadPort()) + ", 127.0.0.1:" + std::to_string(brc.Port()));
    ASSERT_EQ(m_mgr.OpenInterfaceYC(&m_cfg), 0); // a second open replaces the first
    ASSERT_TRUE(brc.WaitFor([](const std::vector<CBrcServer::Received>& r) { return !r.empty(); }, 10000));
    auto delivered = [&](const std::string& name) {
        auto names = m_receiver.Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Delivery happens on another thread, so the test polls, here for up to 1000 x 10 ms = 10 s,
    // and stops as soon as the packet arrives.
    for (int i = 0; i < 1000 && !delivered("ConState"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(delivered("ConState"));
    // Broadcast until the current link has logged in and passes it on.
    for (int i = 0; i < 300 && !delivered("onRecvRtnDeferMatch"); ++i) {
        brc.Broadcast({{"ApiName", "onRecvRtnDeferMatch"}, {"match_no", "1"}});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_TRUE(delivered("onRecvRtnDeferMatch"));
    // The second open replaced the first, whose connection may take a moment to disappear; exactly
    // one must remain.
    for (int i = 0; i < 1000 && brc.ConnectionCount() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(brc.ConnectionCount(), 1);
    EXPECT_EQ(m_mgr.CloseInterfaceYC(), 0);
    EXPECT_FALSE(m_mgr.IsBroadcastOpen());
    brc.Stop();
}

TEST_F(LinkManagerTest, OfflineModeAnswersFromTheFileAndSendsNothing)
{
    const std::string file = m_dir + "/Data.ini";
    std::string answerText = MakeRequest("4061", "rsp_msg=offline#");
    FILE* fp = fopen(file.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    // The section is the transaction code, and rsp_body holds a complete answer with its length
    // and header, which comes back unchanged.
    fprintf(fp, "[4061]\nrsp_body=%s\n", answerText.c_str());
    fclose(fp);
    CConfigImpl cfg;
    cfg.SetProperty("offline_file", file);
    cfg.SetProperty("des3_key", "685913072846159037264815");
    cfg.SetProperty("des3_iv", "90817263");
    CGlobal::Instance().Init(&cfg);
    SetRows({Live()});
    // The link has to be open even offline, because a closed one gives kNoLink. The row is live,
    // so a request sent by mistake would be recorded.
    ASSERT_EQ(m_mgr.OpenInterfaceB2C(), 0);
    CGlobal::Instance().SetOffline(true);
    std::string answer;
    EXPECT_EQ(Send(2, answer), 0);
    CGlobal::Instance().SetOffline(false);
    EXPECT_EQ(answer, answerText);
    EXPECT_TRUE(m_server.Link(2).ReceivedFrames().empty());
}

TEST_F(LinkManagerTest, ProxySettingsReachTheLinksOpenedAfterwards)
{
    PROXY_INFO proxy;
    proxy.proxy_type = PROXY_INFO::kHttpConnect;
    proxy.proxy_ip = "127.0.0.1";
    proxy.proxy_port = m_server.HttpProxy().Port();
    proxy.proxy_user = "u";
    proxy.proxy_password = "p";
    // The proxy has to be set before the links are opened, as they take it over at that point.
    m_mgr.SetProxy(proxy);
    SetRows({Live()});
    ASSERT_EQ(m_mgr.OpenInterfaceB3C(), 0);
    std::string answer;
    EXPECT_EQ(Send(3, answer), 0);
    EXPECT_EQ(answer.substr(52, 8), "00000000");
    ASSERT_EQ(m_server.HttpProxy().Handshakes().size(), 1u);
    // rfind with position 0 tests only for a prefix, since the port that follows differs from run
    // to run.
    EXPECT_EQ(m_server.HttpProxy().Handshakes()[0].rfind("CONNECT 127.0.0.1:", 0), 0u);

    // The broadcast link gets the proxy and its target, and no address list.
    TimerThreadGuard timer;
    // A configuration of its own keeps these keys apart from m_cfg, so the missing "ip_port" below
    // can be put down to this open.
    CConfigImpl yc;
    ASSERT_EQ(m_mgr.OpenInterfaceYC(&yc), 0);
    std::string value;
    EXPECT_EQ(yc.GetProperty("ip_port", value), -1);
    yc.GetProperty("target_ip", value);
    EXPECT_EQ(value, "127.0.0.1");
    yc.GetProperty("proxy_port", value);
    EXPECT_EQ(value, std::to_string(m_server.HttpProxy().Port()));
    yc.GetProperty("proxy_type", value);
    EXPECT_EQ(value, "1");
    yc.GetProperty("user_type", value);
    EXPECT_EQ(value, "2");
    m_mgr.CloseInterfaceYC();
}

TEST_F(LinkManagerTest, UnreachableRowsShareTheRequestsTimeOut)
{
    // Connects to this listener hang instead of being refused, so they use up time where a dead
    // port would fail at once.
    nettest::FullListener unreachable;
    if (!unreachable.Usable())
        GTEST_SKIP() << "this platform completes connects to a full accept queue";
    const int p = unreachable.Port();
    SetRows({Row(p, p, p), Row(p, p, p)});
    ASSERT_EQ(m_mgr.OpenInterfaceB3C(), 0);
    const auto start = std::chrono::steady_clock::now();
    std::string answer;
    EXPECT_EQ(Send(3, answer, "4061", 2), 0); // every server failed: success with no answer
    EXPECT_TRUE(answer.empty());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound proves that the connects really waited. With a separate time-out for each
    // row the request would take about 4 s, well past the upper bound.
    EXPECT_GT(took, 1.8);
    EXPECT_LT(took, 2.0 + 1.0) << "the second row got a time-out of its own";
}
