/*
 * Tests the watchdog that logs silent broadcast nodes in again, with a hand-set tick counter in
 * place of real time. A test starts the monitor, sets g_tick, reports logins or received data, and
 * calls HandleCheckHB() itself to trigger a check. Re-logins arrive at a recording callback, and
 * ReLogins() drains the monitor before reading the record. Because the monitor is shared by the
 * process, the fixture stops it and removes the fake clock after each test.
 */
#include "api/session/CBrcMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "api/busi/CBusiMgr.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"

namespace {

// Milliseconds in 32 bits, so the value wraps to 0 after about 49.7 days. It is atomic because the
// monitor's own thread may read it while a test sets it.
std::atomic<std::uint32_t> g_tick{0};
std::uint32_t FakeTick()
{
    return g_tick.load();
}

// The monitor is one process-wide object: every test starts it afresh.
class BrcMonitorTest : public ::testing::Test
{
protected:
    // timeOut is in seconds, as text. Settings and the callback's result are put in place before
    // Init(), and Stop() comes first so that nothing left from an earlier run acts on the new
    // ones.
    void StartMonitor(const std::string& timeOut, const std::string& action, int reLoginResult = 0)
    {
        m_cfg.SetProperty("time_out", timeOut);
        m_cfg.SetProperty("time_out_action", action);
        m_result = reLoginResult;
        CBrcMonitor* mon = CBrcMonitor::Instance();
        mon->Stop();
        mon->SetTickSource(&FakeTick);
        // The callback captures the fixture, so the monitor must be stopped before the fixture
        // goes away; TearDown() does that. The lock is there because the call may come from
        // another thread.
        mon->Init(&m_cfg, [this](const std::string& node) {
            std::lock_guard<std::mutex> g(m_lock);
            m_reLogins.push_back(node);
            return m_result;
        });
        mon->Start();
    }

    void TearDown() override
    {
        CBrcMonitor::Instance()->Stop();
        CBrcMonitor::Instance()->SetTickSource(nullptr);
    }

    std::vector<std::string> ReLogins()
    {
        // Re-logins are handed over asynchronously, so a read without Drain() could miss one still
        // on its way and make an "is empty" check pass by luck. The lock is taken afterwards
        // because the callback needs it to finish.
        CBrcMonitor::Instance()->Drain();
        std::lock_guard<std::mutex> g(m_lock);
        return m_reLogins;
    }

    CConfigImpl m_cfg;
    std::mutex m_lock;
    std::vector<std::string> m_reLogins;
    int m_result = 0;
};

} // namespace

// The results follow from unsigned subtraction, which stays right across the wrap: 0x00010000 -
// 0xFFFFF000 gives 69632 although now is the smaller number. Comparing the raw values, or using a
// signed or wider type, would break the third and fourth rows.
TEST(BrcMonitorTick, ElapsedSurvivesWrappingCounter)
{
    struct Case
    {
        std::uint32_t now, then, limit;
        bool expired;
    } cases[] = {
        {70000, 5000, 60000, true},
        {65000, 5000, 60000, false},            // exactly the limit is not beyond it
        {0x00010000u, 0xFFFFF000u, 60000, true}, // login before the wrap, 69632 ms later
        {0x00000100u, 0xFFFFFF00u, 60000, false}, // 512 ms across the wrap
        {30000, 100, 60000, false},              // first minute after start
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBrcMonitor::TickExpired(c.now, c.then, c.limit), c.expired) << c.now << " " << c.then;
}

TEST_F(BrcMonitorTest, ReadsSettingsWithDefaults)
{
    // Empty texts fall back to the defaults, 60 seconds for the time-out. The second start shows
    // that Init() replaces earlier values: "5" becomes 5000 ms.
    StartMonitor("", "");
    EXPECT_EQ(CBrcMonitor::Instance()->GetTimeoutMs(), 60000u);
    EXPECT_EQ(CBrcMonitor::Instance()->GetCheckSpan(), 1u);
    StartMonitor("5", "X");
    EXPECT_EQ(CBrcMonitor::Instance()->GetTimeoutMs(), 5000u);
    EXPECT_EQ(CBrcMonitor::Instance()->GetAction(), "X");
}

TEST_F(BrcMonitorTest, SilentNodeIsLoggedInAgainOnceUntilItsNextLogin)
{
    StartMonitor("60", "");
    CBrcMonitor* mon = CBrcMonitor::Instance();
    g_tick = 1000;
    mon->OnLogin(std::string("n1"));
    mon->OnLogin(std::string("n2"));
    g_tick = 50000;
    mon->OnRecv(std::string("n2")); // n2 shows a sign of life
    g_tick = 61000;
    mon->HandleCheckHB();
    EXPECT_TRUE(ReLogins().empty()); // 60000 ms exactly is not beyond
    g_tick = 61002;
    // n1 has been silent for 60002 ms and is due, n2 for only 11002. The first check takes n1 off
    // the watch list, so the second adds no further re-login.
    mon->HandleCheckHB();
    mon->HandleCheckHB();
    EXPECT_EQ(ReLogins(), std::vector<std::string>{"n1"});
    EXPECT_FALSE(mon->IsWatched("n1"));
    EXPECT_TRUE(mon->IsWatched("n2"));
    // The reopened link logs in again and is watched from then on.
    mon->OnLogin(std::string("n1"));
    // Now n1 is 60001 ms past its new login and n2 71003 ms past its last sign of life, so a
    // single check reports both.
    g_tick = 61002 + 60001;
    mon->HandleCheckHB();
    EXPECT_EQ(ReLogins(), (std::vector<std::string>{"n1", "n1", "n2"}));
}

TEST_F(BrcMonitorTest, TimesOutAcrossTheCounterWrap)
{
    // The action "R" leads to a re-login, just as the empty action does in the other tests.
    StartMonitor("60", "R");
    CBrcMonitor* mon = CBrcMonitor::Instance();
    g_tick = 0xFFFFF000u;
    mon->OnLogin(std::string("wrap"));
    g_tick = 0x00001000u; // 8 s later
    mon->HandleCheckHB();
    EXPECT_TRUE(ReLogins().empty());
    g_tick = 0x00010000u; // 69.6 s later
    mon->HandleCheckHB();
    EXPECT_EQ(ReLogins(), std::vector<std::string>{"wrap"});
}

TEST_F(BrcMonitorTest, OtherActionOnlyReportsAtEveryCheck)
{
    StartMonitor("10", "X");
    CBrcMonitor* mon = CBrcMonitor::Instance();
    g_tick = 100;
    mon->OnLogin(std::string("n"));
    // 19900 ms of silence against a limit of 10000, so both checks find the node overdue. With the
    // action "X" it is neither logged in again nor taken off the list.
    g_tick = 20000;
    mon->HandleCheckHB();
    mon->HandleCheckHB();
    EXPECT_TRUE(ReLogins().empty());
    EXPECT_TRUE(mon->IsWatched("n"));
}

TEST_F(BrcMonitorTest, NodeWithoutSessionLeavesTheTable)
{
    // The callback returns -1 here, which stands for a node that has no session. One attempt is
    // recorded and the node is dropped, so the check at 40000 adds nothing.
    StartMonitor("10", "", -1);
    CBrcMonitor* mon = CBrcMonitor::Instance();
    g_tick = 100;
    mon->OnLogin(std::string("gone"));
    g_tick = 20000;
    mon->HandleCheckHB();
    EXPECT_EQ(ReLogins(), std::vector<std::string>{"gone"});
    g_tick = 40000;
    mon->HandleCheckHB();
    EXPECT_EQ(ReLogins().size(), 1u); // not retried
}

// A login reported while the monitor is stopped is not remembered, so 99900 ms later there is
// nothing to find overdue.
TEST_F(BrcMonitorTest, NothingIsWatchedBeforeStart)
{
    CBrcMonitor* mon = CBrcMonitor::Instance();
    mon->Stop();
    mon->SetTickSource(&FakeTick);
    g_tick = 100;
    mon->OnLogin(std::string("early"));
    g_tick = 100000;
    mon->HandleCheckHB();
    EXPECT_FALSE(mon->IsWatched("early"));
}

TEST_F(BrcMonitorTest, ClearingItsBusinessManagerStopsTheMonitor)
{
    // "0003" clears the sessions: a re-login still on its way must not reach
    // them (or restart the timer thread), so the monitor stops first.
    CBusiMgr mgr(CGlobal::Instance(), CComGlobal::Instance());
    CBusiMgr other(CGlobal::Instance(), CComGlobal::Instance());
    CBrcMonitor* mon = CBrcMonitor::Instance();
    mon->Stop();
    mon->SetTickSource(&FakeTick);
    m_cfg.SetProperty("time_out", "10");
    // This form of Init() ties the monitor to one manager, and only that manager's Clear() may
    // stop it.
    mon->Init(&m_cfg, &mgr);
    mon->Start();
    g_tick = 100;
    mon->OnLogin(std::string("n1"));
    other.Clear(); // another manager leaves it alone
    EXPECT_TRUE(mon->IsStarted());
    EXPECT_TRUE(mon->IsWatched("n1"));
    mgr.Clear();
    EXPECT_FALSE(mon->IsStarted());
    EXPECT_FALSE(mon->IsWatched("n1"));
    // 99900 ms after the login, far beyond the 10-second limit, so n1 would be logged in again
    // here if it were still watched.
    g_tick = 100000;
    mon->HandleCheckHB(); // stopped: nothing is re-logged
    mon->Drain();
}
