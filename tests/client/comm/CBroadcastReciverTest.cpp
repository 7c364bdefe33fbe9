/*
 * Exercises the path of a broadcast text: it enters through OnApiBroadcast or Post, waits in a
 * queue, and is decoded and handed to a dispatcher on the receiver's own thread. Because packets
 * arrive on that thread, the tests gather results under a mutex and wait with a deadline rather
 * than reading at once. Fixture tests share the process-wide receiver, so they stop it before
 * changing its dispatcher and again at the end. The ReceiverQueue tests build a private receiver,
 * since a stopped one does not start again through StartIfIdle and takes no more texts.
 */
#include "tests/client/BrcTestSupport.h"

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/OtcBrcServices.h"
#include "client/comm/PktControlImpl.h"
#include "client/comm/StrMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Collects the names of the packets the receiver dispatches.
class Collector
{
public:
    void Add(const CBroadcastPacket& p)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(p.GetApiName());
        m_packets.push_back(p);
        m_cond.notify_all();
    }
    // Waits up to two seconds for `n` packets.
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before the first sleep, so packets that came in before this call
        // count too. It is also satisfied by more than n packets, so a test that needs an exact
        // number must check the size afterwards.
        return m_cond.wait_for(lock, std::chrono::seconds(2), [&] { return m_names.size() >= n; });
    }
    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }
    std::vector<CBroadcastPacket> Packets()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<std::string> m_names;
    std::vector<CBroadcastPacket> m_packets;
};

class ReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An earlier test may have left the shared receiver running. Stopping it first means the
        // dispatcher is replaced while no thread is calling it.
        receiver().StopAndJoin();
        receiver().SetDispatcher([this](CBroadcastPacket& p) { collected.Add(p); });
        receiver().Start();
    }
    void TearDown() override
    {
        // The join must come before the dispatcher is cleared and the fixture destroyed, because
        // the lambda writes to this fixture's collector.
        receiver().StopAndJoin();
        receiver().SetDispatcher(nullptr);
    }
    static CBroadcastReciver& receiver() { return CBroadcastReciver::Instance(); }

    Collector collected;
};

} // namespace

TEST_F(ReceiverTest, CallbackQueuesTheTextUpToItsFirstNul)
{
    const std::string text = MakeBrcText({{"ApiName", "A"}, {"x", "1"}});
    // The explicit length 1 is needed, as "\0" taken as a C string would be empty. The tail after
    // the NUL names a second packet, so reading the full length passed in would disturb the name
    // or the field count checked below.
    std::string withNul = text + std::string("\0", 1) + "ApiName=B#";
    EXPECT_EQ(OnApiBroadcast(withNul.data(), static_cast<int>(withNul.size()), "node"), 0);
    ASSERT_TRUE(collected.WaitFor(1));
    const auto packets = collected.Packets();
    EXPECT_EQ(packets[0].GetApiName(), "A");
    EXPECT_EQ(packets[0].Fields().size(), 2u);
}

TEST_F(ReceiverTest, CallbackConvertsGbkToUtf8)
{
    const std::string utf8 = MakeBrcText({{"ApiName", "onNewMemberBulletin"}, {"title", "黄金公告"}});
    const std::string gbk = CommSettings::Utf8ToGbk(utf8);
    // Without this check a conversion that changed nothing would let the test pass without any GBK
    // input.
    ASSERT_NE(gbk, utf8);
    OnApiBroadcast(gbk.c_str(), static_cast<int>(gbk.size()), "");
    ASSERT_TRUE(collected.WaitFor(1));
    EXPECT_EQ(collected.Packets()[0].Value("title"), "黄金公告");
}

TEST_F(ReceiverTest, ConcurrentCallbacksQueueEachTextOnceInOrderPerThread)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                // A name such as "2:17" holds the thread and its running index, which makes each
                // of the 1200 texts unique and lets the order be checked afterwards.
                const std::string text = MakeBrcText({{"ApiName", std::to_string(t) + ":" + std::to_string(i)}});
                OnApiBroadcast(text.c_str(), static_cast<int>(text.size()), "");
            }
        });
    for (std::thread& th : threads)
        th.join();
    ASSERT_TRUE(collected.WaitFor(kThreads * kEach));
    const auto names = collected.Names();
    EXPECT_EQ(names.size(), static_cast<size_t>(kThreads * kEach));
    // The set folds duplicates together, so equal sizes mean that no text was delivered twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // Holds the index expected next from each thread. Threads may interleave freely: "0:0", "1:0",
    // "0:1" passes, while "0:1" before "0:0" fails.
    std::vector<int> next(kThreads, 0);
    for (const std::string& name : names) {
        const int t = std::stoi(name.substr(0, name.find(':')));
        EXPECT_EQ(std::stoi(name.substr(name.find(':') + 1)), next[t]++);
    }
}

TEST(ReceiverQueue, TextsPostedBeforeStartWaitAndEmptyOnesAreDropped)
{
    CBroadcastReciver own; // a receiver of its own: never started before
    Collector collected;
    own.SetDispatcher([&](CBroadcastPacket& p) { collected.Add(p); });
    own.Post(MakeBrcText({{"ApiName", "first"}}));
    own.Post("");
    own.Post(MakeBrcText({{"ApiName", "second"}}));
    own.Start();
    ASSERT_TRUE(collected.WaitFor(2));
    // WaitFor returns as soon as two packets are in. The pause gives a third one, wrongly made
    // from the empty text, time to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(collected.Names(), (std::vector<std::string>{"first", "second"}));
    own.StopAndJoin();
    EXPECT_EQ(own.Post(MakeBrcText({{"ApiName", "late"}})), -1) << "a stopped receiver takes nothing";
}

TEST(ReceiverQueue, TextsStillQueuedAtStopAreDropped)
{
    CBroadcastReciver own;
    std::mutex gate;
    // The test holds the gate from the start, so the dispatcher blocks on the first packet while
    // the other two stay queued.
    std::unique_lock<std::mutex> hold(gate);
    std::atomic<int> handled{0};
    std::atomic<bool> entered{false};
    own.SetDispatcher([&](CBroadcastPacket&) {
        entered = true;
        std::lock_guard<std::mutex> wait(gate);
        ++handled;
    });
    own.Start();
    for (const char* name : {"one", "two", "three"})
        own.Post(MakeBrcText({{"ApiName", name}}));
    const auto within10s = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The condition is evaluated once more after the loop, so one that turns true right at the
        // deadline still counts.
        return done();
    };
    if (!within10s([&] { return entered.load(); })) {
        // FAIL returns from the test, so the gate is opened first to let a late dispatcher call
        // through.
        hold.unlock();
        FAIL() << "the dispatcher was not called within 10 s";
    }
    // StopAndJoin waits for the packet in hand, which in turn waits for the gate held by this
    // thread. Calling it here directly would deadlock.
    std::thread stopper([&] { own.StopAndJoin(); });
    // The gate may open only once the stop request is visible; otherwise the receiver could finish
    // "one" and take "two" before the stop, and the count would be 2.
    const bool stopRequested = within10s([&] { return own.IsStopRequested(); });
    hold.unlock();
    stopper.join();
    // Asserted only after the join, because returning with a joinable std::thread would terminate
    // the process.
    ASSERT_TRUE(stopRequested) << "the stop was not requested within 10 s";
    EXPECT_EQ(handled.load(), 1) << "the one in hand finishes, the queued ones are dropped";
}

TEST(ReceiverQueue, SimulationStartsAnIdleReceiverButNotOneStoppedForGood)
{
    CBroadcastReciver own; // a receiver of its own: never started before
    Collector collected;
    own.SetDispatcher([&](CBroadcastPacket& p) { collected.Add(p); });
    own.Post(MakeBrcText({{"ApiName", "queued"}}));
    own.StartIfIdle();
    ASSERT_TRUE(collected.WaitFor(1));
    own.StopAndJoin();
    own.StartIfIdle();
    EXPECT_FALSE(own.IsRunning());
}

namespace {

struct ThrowingOtc : OtcBrcServices
{
    void OnKCodeNotice(const CBroadcastPacket& p) override
    {
        // Throws before the counter is touched, so `handled` counts just the notices that got
        // through.
        if (p.GetApiName() == "K032")
            throw std::runtime_error("broken notice");
        ++handled;
    }
    std::atomic<int> handled{0};
};

class ReceiverDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver().StopAndJoin();
        // Without a dispatcher of the test's own, packets take the receiver's built-in route,
        // which leads to the installed OtcBrcServices.
        receiver().SetDispatcher(nullptr);
        CommLog::SetSink([this](int level, const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            lines.emplace_back(level, line);
        });
    }
    void TearDown() override
    {
        receiver().StopAndJoin();
        CommLog::SetSink(nullptr);
        OtcBrcServices::Install(nullptr);
        // The packet logging mode is process-wide, so the "a" set by a test must not carry over
        // into later ones.
        StrMap quiet;
        quiet.Set("mode", "n");
        PktControlImpl::Instance().Configure(quiet);
    }
    static CBroadcastReciver& receiver() { return CBroadcastReciver::Instance(); }
    std::vector<std::pair<int, std::string>> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return lines;
    }

    std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> lines;
};

} // namespace

TEST_F(ReceiverDispatchTest, AThrowingHandlerIsLoggedAndTheNextBroadcastStillArrives)
{
    ThrowingOtc otc;
    OtcBrcServices::Install(&otc);
    receiver().Start();
    receiver().Post(MakeBrcText({{"ApiName", "K032"}}));
    // Posted behind the broken notice: if the exception ended the receiver thread, this one would
    // never be counted.
    receiver().Post(MakeBrcText({{"ApiName", "K072"}}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (otc.handled.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(otc.handled.load(), 1);
    EXPECT_TRUE(receiver().IsRunning());
    bool logged = false;
    for (const auto& [level, line] : Lines())
        logged |= level == CommLog::kError && line.find("K032") != std::string::npos &&
                  line.find("broken notice") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ReceiverDispatchTest, LoggedBroadcastsAreWrittenVerbatimAlsoWithoutAName)
{
    StrMap all;
    all.Set("mode", "a");
    PktControlImpl::Instance().Configure(all);
    // The text has no ApiName, and its value consists of printf conversions, which would come out
    // altered if the line were ever used as a format string.
    const std::string text = MakeBrcText({{"memo", "%s%d%n"}});
    receiver().Start();
    receiver().Post(text);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool logged = false;
    while (!logged && std::chrono::steady_clock::now() < deadline) {
        for (const auto& [level, line] : Lines())
            logged |= level == CommLog::kProInfo && line.find("memo=%s%d%n#") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(logged);
}
