#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CMutex.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/threads/CSemaphore.h"
#include "framework/threads/CSingleton.h"
#include "framework/threads/CWorkThread.h"
#include "framework/threads/CWorkThreadB.h"

namespace {

using namespace std::chrono_literals;

// Queue thread that records what it processed; an item "block" waits until the
// test releases it, so the test can act while an item is being processed.
class RecordingQueue : public CWorkThreadB<std::string>
{
public:
    ~RecordingQueue() override
    {
        Release();
        Stop();
        Join();
    }

    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

    bool WaitForCount(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, 5s, [&] { return m_seen.size() >= n; });
    }

    bool WaitBlocked()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, 5s, [&] { return m_blocked; });
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }

    std::atomic<int> starts{0};
    std::atomic<int> ends{0};

protected:
    void ProcessItem(std::string& item) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (item == "block") {
            m_blocked = true;
            m_cv.notify_all();
            if (!m_cv.wait_for(lock, 30s, [&] { return m_released; }))
                ADD_FAILURE() << "the blocking item was not released within 30 s";
        }
        m_seen.push_back(item);
        m_cv.notify_all();
    }
    void OnStart() override { ++starts; }
    int End() override
    {
        ++ends;
        return CWorkThreadB<std::string>::End();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_seen;
    bool m_blocked = false;
    bool m_released = false;
};

TEST(QueueThread, ProcessesItemsPostedBeforeStartInPostingOrder)
{
    RecordingQueue q;
    EXPECT_EQ(0, q.Post("a"));
    EXPECT_EQ(0, q.Post("b"));
    ASSERT_EQ(0, q.Start());
    q.Post("c");
    ASSERT_TRUE(q.WaitForCount(3));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), q.Seen());
}

TEST(QueueThread, SecondStartCreatesNoSecondThread)
{
    RecordingQueue q;
    ASSERT_EQ(0, q.Start());
    EXPECT_EQ(0, q.Start());
    q.Post("x");
    ASSERT_TRUE(q.WaitForCount(1));
    EXPECT_EQ(1, q.starts.load());
}

TEST(QueueThread, StopOnIdleObjectDoesNotCallEnd)
{
    RecordingQueue q;
    q.Stop();
    EXPECT_EQ(0, q.ends.load());
    EXPECT_FALSE(q.IsRunning());
}

TEST(QueueThread, EndWhileWaitingReturnsPromptlyAndLaterItemsAreRefused)
{
    RecordingQueue q;
    ASSERT_EQ(0, q.Start());
    std::this_thread::sleep_for(20ms);
    q.Stop();
    q.Join(); // returns only when the waiting thread woke up and left
    EXPECT_EQ(-1, q.Post("late"));
    EXPECT_FALSE(q.IsRunning());
    ASSERT_EQ(0, q.Start()); // a refused item does not come back
    EXPECT_EQ(0, q.Post("next"));
    ASSERT_TRUE(q.WaitForCount(1));
    EXPECT_EQ((std::vector<std::string>{"next"}), q.Seen());
}

TEST(QueueThread, EndDuringAnItemLetsItFinishAndDropsTheRest)
{
    RecordingQueue q;
    q.Post("block");
    q.Post("behind");
    ASSERT_EQ(0, q.Start());
    ASSERT_TRUE(q.WaitBlocked());
    q.Stop();
    q.Release();
    q.Join();
    EXPECT_EQ((std::vector<std::string>{"block"}), q.Seen());
    // What the ended run held is gone: the next run handles only its own items.
    ASSERT_EQ(0, q.Start());
    EXPECT_EQ(0, q.Post("next run"));
    ASSERT_TRUE(q.WaitForCount(2));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ((std::vector<std::string>{"block", "next run"}), q.Seen());
}

TEST(QueueThread, StopThenStartRunsAFreshThread)
{
    RecordingQueue q;
    ASSERT_EQ(0, q.Start());
    q.Stop();
    ASSERT_EQ(0, q.Start());
    EXPECT_FALSE(q.IsStopRequested());
    q.Post("again");
    ASSERT_TRUE(q.WaitForCount(1));
    EXPECT_EQ(2, q.starts.load());
}

// A thread whose creation failed must not look as if it runs: a later Start
// tries again and Stop has nothing to end.
TEST(QueueThread, FailedStartLeavesTheObjectIdle)
{
    RecordingQueue q;
    q.SetStackSize(static_cast<std::size_t>(1) << 50); // beyond the user address space
    int rc = q.Start();
    ASSERT_NE(0, rc);
    EXPECT_FALSE(q.IsRunning());
    q.Stop();
    EXPECT_EQ(0, q.ends.load());

    q.SetStackSize(0);
    q.Post("after retry");
    ASSERT_EQ(0, q.Start());
    EXPECT_TRUE(q.IsRunning());
    ASSERT_TRUE(q.WaitForCount(1));
}

class SelfJoiner : public CWorkThread
{
public:
    std::atomic<bool> joined{false};

protected:
    int ThreadEntry() override
    {
        Join(); // must not deadlock on itself
        joined = true;
        return 0;
    }
    int End() override { return 0; }
};

TEST(WorkThread, JoinFromItsOwnThreadReturnsWithoutJoining)
{
    SelfJoiner t;
    ASSERT_EQ(0, t.Start());
    t.Join();
    EXPECT_TRUE(t.joined.load());
    t.Stop();
}

TEST(Locks, MutexIsRecursive)
{
    CMutex m;
    CMutexGuard outer(&m);
    {
        CMutexGuard inner(&m);
    }
    std::atomic<bool> got{false};
    std::thread other([&] {
        CMutexGuard g(&m);
        got = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(got.load()); // still held once by this thread
    m.Unlock();                // balance the outer guard early ...
    other.join();
    EXPECT_TRUE(got.load());
    m.Lock(); // ... and relock for its destructor
}

TEST(Locks, TimedWaitReportsTimeOutAtTheDeadline)
{
    CCondMutex cm;
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += 50 * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    cm.Lock();
    int rc = cm.TimedWait(deadline);
    cm.Unlock();
    EXPECT_EQ(ETIMEDOUT, rc);
}

TEST(Locks, SemaphoreCountsPostsAndWaits)
{
    CSemaphore sem;
    std::atomic<int> passed{0};
    std::thread waiter([&] {
        sem.Wait();
        ++passed;
        sem.Wait();
        ++passed;
    });
    sem.Post();
    sem.Post();
    waiter.join();
    EXPECT_EQ(2, passed.load());
}

struct Counted
{
    Counted() { ++created; std::this_thread::sleep_for(5ms); }
    static std::atomic<int> created;
};
std::atomic<int> Counted::created{0};

TEST(Singleton, ConcurrentFirstUseCreatesOneInstance)
{
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = CSingleton<Counted>::Instance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(1, Counted::created.load());
    for (Counted* p : seen)
        EXPECT_EQ(seen[0], p);
}

} // namespace
