/*
 * Tests the background thread that works through posted ActionPara items, either publishing a
 * message on the bus or running a named action. A test subscribes a Waiter, creates the thread,
 * posts items, waits for a message and stops the thread before it examines the results. The bus,
 * the thread holder and the global manager are shared by the whole process, so each test has to
 * leave them stopped and unsubscribed for the next.
 */
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/FitnessResult.h"

#include "FakeCommHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Subscribes itself for one message id during its lifetime and records what arrives. The handler
// runs while the test thread polls, hence the atomic counter.
class Waiter : public CSubscriberBase
{
public:
    explicit Waiter(int id) : m_id(id) { CMessageBus::Instance().Subscribe(id, this); }
    ~Waiter() { CMessageBus::Instance().Unsubscribe(m_id, this); }
    void OnMessage(int, WPARAM w, LPARAM l, int) override
    {
        // Only for id 164 does w hold a pointer to a FitnessResult. The text is copied out here,
        // so the test does not need the object later.
        if (m_id == 164)
            state = reinterpret_cast<FitnessResult*>(w)->state;
        lparam = l;
        // Raised last, so a test that sees the new count also sees the state and lparam stored
        // before it.
        ++count;
    }
    bool WaitFor(int n)
    {
        // Waits at most 100 times 20 ms, about two seconds, and returns as soon as the count is
        // reached.
        for (int i = 0; i < 100 && count < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return count >= n;
    }
    std::atomic<int> count{0};
    std::atomic<long> lparam{0};
    std::string state;

private:
    int m_id;
};

} // namespace

TEST(WorkThread, PostsBeforeCreationAreDroppedAndStopJoins)
{
    Waiter w(9201);
    ActionPara bus;
    bus.msgId = 9201;
    bus.second = 42;
    // The test needs a process without a running thread; one left over from another test would
    // accept the first post.
    ASSERT_FALSE(WorkThreadHolder::Exists());
    WorkThreadHolder::Post(bus);
    WorkThreadHolder::Create();
    WorkThreadHolder::Post(bus);
    EXPECT_TRUE(w.WaitFor(1));
    WorkThreadHolder::Stop();
    EXPECT_FALSE(WorkThreadHolder::Exists());
    EXPECT_EQ(w.count, 1) << "the item posted before the thread existed was dropped";
    EXPECT_EQ(w.lparam, 42);
}

TEST(WorkThread, SuitabilityQueryPublishesTheAnswer)
{
    FakeCommHandler fake;
    fake.answers["2119"] = {0, "00000000", "#rsp_msg=ok#state=1#"};
    CGlobalMgr::Instance().SetLoginUserId("1000123");
    Waiter w(164);
    WorkThreadHolder::Create();
    WorkThreadHolder::Post(ActionPara("QueryFitness"));
    EXPECT_TRUE(w.WaitFor(1));
    // Stopping first means that the worker no longer writes while the state and the requests are
    // read.
    WorkThreadHolder::Stop();
    EXPECT_EQ(w.state, "1");
    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.GetValue("oper_flag"), "2");
    EXPECT_EQ(sent[0].fields.GetValue("acct_no"), "1000123");
    CGlobalMgr::Instance().Clear();
}

TEST(WorkThread, RefreshAndFailedSuitabilityPublishNothingWrong)
{
    FakeCommHandler fake;
    // The call itself returns 0 but the answer carries an error code, which must be enough to keep
    // message 164 from being published.
    fake.answers["2119"] = {0, "HJ000001", ""};
    Waiter fitness(164);
    Waiter funds(22);
    WorkThreadHolder::Create();
    WorkThreadHolder::Post(ActionPara("QueryFitness"));
    WorkThreadHolder::Post(ActionPara("QryPosiStoreFund"));
    // Without a pre_order_id this item sends no request, which is why two requests are expected
    // from three posts.
    ActionPara noId("send_pre_order");
    WorkThreadHolder::Post(noId);
    // The fund refresh was posted after the suitability query, so its message shows that the
    // failed query has already been handled.
    EXPECT_TRUE(funds.WaitFor(1));
    WorkThreadHolder::Stop();
    EXPECT_EQ(fitness.count, 0);
    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].code, "1020");
    EXPECT_EQ(sent[1].fields.GetValue("qry_defer"), "1");
    EXPECT_EQ(sent[1].fields.GetValue("qry_forward"), "1");
}

#include "client/comm/CommLog.h"

#include <mutex>

TEST(WorkThread, StoredPreOrderIsSentByItsNumber)
{
    std::mutex m;
    std::vector<std::string> lines;
    // The sink is called from the worker thread too, so the vector is guarded by the mutex.
    CommLog::SetSink([&](int, const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(line);
    });
    WorkThreadHolder::Create();
    ActionPara empty("send_pre_order");
    WorkThreadHolder::Post(empty);
    ActionPara item("send_pre_order");
    item.SetParam("pre_order_id", "12");
    WorkThreadHolder::Post(item);
    // The marker is queued behind both pre-order items; its arrival tells that they have been
    // handled, as they publish nothing to wait for themselves.
    Waiter done(9202);
    ActionPara marker;
    marker.msgId = 9202;
    WorkThreadHolder::Post(marker);
    EXPECT_TRUE(done.WaitFor(1));
    WorkThreadHolder::Stop();
    // The sink refers to local variables and has to be removed before they go out of scope.
    CommLog::SetSink(nullptr);
    // No pre-order is stored yet: the manager was asked for number 12 and only for it.
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[12]"), std::string::npos);
}
