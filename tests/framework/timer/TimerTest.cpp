#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"
#include "framework/timer/CVantorTimer.h"
#include "framework/timer/CVantorTimerMgr.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "framework/util/CStartupOutput.h"

namespace {

using List = std::vector<std::string>;

// The process logger, started once with a network device the tests read.
class LogCollector : public CLogSubscriber
{
public:
    static LogCollector& Get()
    {
        static LogCollector* collector = [] {
            auto* c = new LogCollector();
            CStartupOutput::SetSink([](const std::string&) {});
            static CConfigImpl cfg;
            cfg.SetProperty("type", "net");
            cfg.SetProperty("net.device", "netlog");
            cfg.SetProperty("net.level", "E_ERROR, E_SYSINFO");
            CLogger* logger = CLogger::Instance();
            if (!logger->IsStarted()) {
                logger->Init(&cfg);
                logger->Start();
            }
            for (CLogDevice* d : logger->Devices()) {
                if (auto* net = dynamic_cast<CNetLogDev*>(d))
                    net->Subscribe(c);
            }
            CStartupOutput::SetSink(nullptr);
            return c;
        }();
        return *collector;
    }
    void OnLogLine(const std::string& line) override { lines.push_back(line); }
    List lines;
};

// Manager driven by hand: the test runs the passes and sets the clock.
class ManualTimerMgr : public CVantorTimerMgr
{
public:
    unsigned int MinInterval() override { return 1; }
    int TimerWait(unsigned int) override { return 0; }
    std::uint64_t now = 1000000;

protected:
    int End() override { return 0; }
    std::uint64_t NowMs() const override { return now; }
};

// Records the pass numbers at which it fired.
class CountingTimer : public CVantorTimer
{
public:
    int TimeOut(const std::string& name, unsigned int& interval) override
    {
        fired.push_back(pass);
        names.push_back(name);
        if (newInterval != 0) {
            interval = newInterval;
            newInterval = 0;
        }
        if (throwOnce) {
            throwOnce = false;
            throw std::runtime_error("boom");
        }
        return result;
    }
    int pass = 0;
    int result = 0;
    unsigned int newInterval = 0;
    bool throwOnce = false;
    std::vector<int> fired;
    List names;
};

std::vector<int> RunPasses(ManualTimerMgr& mgr, std::vector<CountingTimer*> timers, int passes)
{
    for (int p = 1; p <= passes; ++p) {
        for (CountingTimer* t : timers)
            t->pass = p;
        mgr.OnTimeout();
    }
    return timers.empty() ? std::vector<int>() : timers[0]->fired;
}

// A hand-driven manager with a tick of one second and an empty log.
class TimerMgrTest : public ::testing::Test
{
protected:
    TimerMgrTest() : log(LogCollector::Get())
    {
        log.lines.clear();
        mgr.Init(1);
    }
    LogCollector& log;
    ManualTimerMgr mgr;
};

TEST_F(TimerMgrTest, TimerFiresEveryIntervalOnTickBoundaries)
{
    CountingTimer t;
    ASSERT_EQ(0, mgr.CreateTimer(&t, 3, "PTimer"));
    EXPECT_EQ((std::vector<int>{3, 6, 9}), RunPasses(mgr, {&t}, 10));
    EXPECT_EQ("PTimer", t.names.at(0));
}

TEST_F(TimerMgrTest, IntervalZeroIsRaisedToTheTickAndInitZeroGivesOneSecond)
{
    mgr.Init(0);
    EXPECT_EQ(1u, mgr.Tick());
    CountingTimer t;
    ASSERT_EQ(0, mgr.CreateTimer(&t, 0, "a"));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), RunPasses(mgr, {&t}, 3));
}

TEST_F(TimerMgrTest, RemainderShorterThanATickIsStretched)
{
    mgr.Init(2);
    CountingTimer t;
    ASSERT_EQ(0, mgr.CreateTimer(&t, 3, "a"));
    // Every third pass of two seconds: every 6 seconds.
    EXPECT_EQ((std::vector<int>{3, 6, 9}), RunPasses(mgr, {&t}, 9));
}

TEST_F(TimerMgrTest, SecondsAlreadyGoneOfTheTickCountAcross32BitWrap)
{
    mgr.now = (1ull << 32) - 500;
    mgr.Init(1);
    mgr.now = (1ull << 32) + 1500; // 2 s later, beyond the 32-bit wrap: counts as one tick
    CountingTimer t;
    ASSERT_EQ(0, mgr.CreateTimer(&t, 3, "a"));
    EXPECT_EQ((std::vector<int>{4, 7}), RunPasses(mgr, {&t}, 7));
}

TEST_F(TimerMgrTest, CallbackResultAndNewIntervalDecideWhatComesNext)
{
    CountingTimer once, slower;
    once.result = 1;
    slower.newInterval = 5;
    ASSERT_EQ(0, mgr.CreateTimer(&once, 1, "once"));
    ASSERT_EQ(0, mgr.CreateTimer(&slower, 1, "slower"));
    RunPasses(mgr, {&once, &slower}, 11);
    EXPECT_EQ((std::vector<int>{1}), once.fired);
    EXPECT_EQ((std::vector<int>{1, 6, 11}), slower.fired);
    EXPECT_EQ(1u, mgr.TimerCount());
}

TEST_F(TimerMgrTest, DuplicateNameIsRefusedAndLogged)
{
    CountingTimer t;
    EXPECT_EQ(-1, mgr.CreateTimer(nullptr, 1, "x"));
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(0, mgr.CreateTimer(&t, 1, "TIMER_CHECK_HB"));
    EXPECT_EQ(-1, mgr.CreateTimer(&t, 7, "TIMER_CHECK_HB"));
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_NE(std::string::npos, log.lines[0].find(" E_SYSINFO:重复创建定时器:TIMER_CHECK_HB"));
    EXPECT_EQ(0, mgr.CreateTimer(&t, 1, "other"));
    EXPECT_EQ(2u, mgr.TimerCount());

    CVantorTimerMgr::SetDuplicateText("Repeat create a timer:%s");
    EXPECT_EQ(-1, mgr.CreateTimer(&t, 1, "other"));
    CVantorTimerMgr::SetDuplicateText("重复创建定时器:%s");
    EXPECT_NE(std::string::npos, log.lines.back().find("Repeat create a timer:other"));
}

TEST_F(TimerMgrTest, DestroyRemovesOnlyTheNamedEntry)
{
    CountingTimer t;
    mgr.CreateTimer(&t, 1, "a");
    mgr.CreateTimer(&t, 1, "b");
    EXPECT_EQ(0, mgr.DestroyTimer(&t, "nope"));
    EXPECT_EQ(2u, mgr.TimerCount());
    EXPECT_EQ(0, mgr.DestroyTimer(&t, "a"));
    RunPasses(mgr, {&t}, 1);
    EXPECT_EQ((List{"b"}), t.names);
    mgr.Finish();
    EXPECT_EQ(0u, mgr.TimerCount());
}

TEST_F(TimerMgrTest, ThrowingCallbackSkipsTheRestOfThePassOnly)
{
    CountingTimer t;
    t.throwOnce = true;
    mgr.CreateTimer(&t, 1, "a");
    EXPECT_EQ((std::vector<int>{1, 2}), RunPasses(mgr, {&t}, 2));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(std::string::npos, log.lines[0].find("Unknow Exception OnTimeout"));
}

class ThreadTimer : public CVantorTimer
{
public:
    int TimeOut(const std::string&, unsigned int&) override
    {
        ++count;
        if (created.exchange(true) == false)
            CVantorTimerMgrImp::Instance()->CreateTimer(this, 1, "from-callback"); // recursive lock
        return 0;
    }
    std::atomic<int> count{0};
    std::atomic<bool> created{false};
};

TEST(TimerMgrImp, TimerThreadFiresAndStopsPromptly)
{
    CVantorTimerMgrImp* mgr = CVantorTimerMgrImp::Instance();
    ASSERT_EQ(0, mgr->Init(1));
    ThreadTimer t;
    ASSERT_EQ(0, mgr->CreateTimer(&t, 1, "tick"));
    ASSERT_EQ(0, mgr->Start());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (t.count.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto stopAt = std::chrono::steady_clock::now();
    mgr->Stop();
    mgr->Join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::milliseconds(500));
    EXPECT_GE(t.count.load(), 3);
    EXPECT_EQ(2u, mgr->TimerCount());
    mgr->Finish();
}

} // namespace

namespace {

// A manager that goes away with its thread still running (the host never sent
// the library's end) stops and joins that thread first.
TEST(TimerMgrImp, DestroyingARunningManagerEndsItsThread)
{
    CountingTimer t;
    auto begin = std::chrono::steady_clock::now();
    {
        CVantorTimerMgrImp mgr;
        mgr.Init(1);
        ASSERT_EQ(0, mgr.CreateTimer(&t, 1, "tick"));
        ASSERT_EQ(0, mgr.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
}

} // namespace

namespace {

// The library sends its "initialise" again after a failed one while the timer
// thread already runs: the new tick reaches the thread through the timers'
// lock, never by a bare read (a race checker sees the difference).
TEST(TimerMgrImp, InitAgainWhileTheThreadRunsIsSafe)
{
    CountingTimer t;
    CVantorTimerMgrImp mgr;
    mgr.Init(1);
    ASSERT_EQ(0, mgr.CreateTimer(&t, 1, "tick"));
    ASSERT_EQ(0, mgr.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, mgr.Init(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mgr.Stop();
    mgr.Join();
    EXPECT_EQ(1u, mgr.Tick());
}

} // namespace
