/*
 * Checks the queue of delayed requests: a test posts actions, starts the handler's thread and
 * compares what ran, or reads the queue while no thread is taking from it. Most tests use a
 * subclass that records each action under a mutex and wakes the waiting test. One test runs the
 * plain handler over a fake communication handler to see the request that goes out. The cancel
 * tests first store an order in the shared COrderHandler instance and clear it at the end.
 */
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CommSettings.h"

#include "FakeCommHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Records the batches instead of sending them.
class RecordingDelayHandler : public CDelayReqHandler
{
public:
    // The thread calls the overrides below and locks m_mutex, so it has to end while the members
    // of this class still exist. By the time the base destructor runs, they are gone.
    ~RecordingDelayHandler() { StopAndJoin(); }

    // Returns a copy taken under the lock once `count` runs are recorded or the time is up, so it
    // can hold fewer or more than `count` and callers check the size. A timeout of 0 takes a
    // snapshot without waiting.
    std::vector<ActionPara> WaitForRuns(size_t count, int timeoutMs = 3000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_runs.size() >= count; });
        return m_runs;
    }

protected:
    void RunCustInfo(const ActionPara& item) override { Record(item); }
    // This action carries no parameters, so a bare entry is recorded to make the run countable.
    void RunRfqPosi() override { Record(ActionPara("ReqRfqPosi")); }

private:
    // Runs on the handler's thread while the test thread waits on m_cv, hence the lock around the
    // push.
    void Record(const ActionPara& item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runs.push_back(item);
        m_cv.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<ActionPara> m_runs;
};

ActionPara CustInfo(const std::string& bourse, const std::string& flag)
{
    ActionPara item("ReqCustomInfo");
    item.SetParam("bourse_id", bourse);
    item.SetParam(flag, "1");
    return item;
}

} // namespace

TEST(CDelayReqHandler, BurstForOneExchangeMergesIntoOneRefresh)
{
    RecordingDelayHandler handler;
    ASSERT_EQ(handler.Start(), 0);
    EXPECT_EQ(handler.DelayMs(), 700) << "the constructor's 500 ms is raised to 700 ms";
    // All three posts fall into the 700 ms delay, so they wait as one entry that gathers the three
    // flags.
    handler.Post(CustInfo("01", "qry_fund"));
    handler.Post(CustInfo("01", "qry_defer"));
    handler.Post(CustInfo("01", "qry_storage"));
    const auto runs = handler.WaitForRuns(1);
    // Gives a wrongly separate second run time to show up before the count is read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(handler.WaitForRuns(1, 0).size(), 1u);
    EXPECT_EQ(runs[0].GetParam("qry_fund"), "1");
    EXPECT_EQ(runs[0].GetParam("qry_defer"), "1");
    EXPECT_EQ(runs[0].GetParam("qry_storage"), "1");
}

TEST(CDelayReqHandler, ExchangesStayApartInPostingOrder)
{
    RecordingDelayHandler handler;
    // Posting before Start lets the test read the queue with no thread emptying it. The third post
    // joins the waiting "01" entry, which keeps its place: the queue is 01 (qry_fund, qry_defer),
    // then 02 (qry_fund).
    handler.Post(CustInfo("01", "qry_fund"));
    handler.Post(CustInfo("02", "qry_fund"));
    handler.Post(CustInfo("01", "qry_defer"));
    ASSERT_EQ(handler.Queued().size(), 2u);
    handler.Start();
    const auto runs = handler.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].GetParam("bourse_id"), "01");
    EXPECT_EQ(runs[0].GetParam("qry_defer"), "1");
    EXPECT_EQ(runs[1].GetParam("bourse_id"), "02");
}

TEST(CDelayReqHandler, OtherActionsWaitOnlyOnceAndAgainAfterTheBatch)
{
    RecordingDelayHandler handler;
    handler.Post(ActionPara("ReqRfqPosi"));
    handler.Post(ActionPara("ReqRfqPosi"));
    EXPECT_EQ(handler.Queued().size(), 1u);
    handler.Start();
    handler.WaitForRuns(1);
    // The first run has left the queue, so the same action is no longer a duplicate and is queued
    // again.
    handler.Post(ActionPara("ReqRfqPosi"));
    EXPECT_EQ(handler.WaitForRuns(2).size(), 2u);
}

TEST(CDelayReqHandler, AFailingItemDoesNotEndTheThread)
{
    // Whatever a request throws, the next item of the batch and later batches still run.
    struct Throwing : RecordingDelayHandler
    {
        // Throws an int, which a handler for std::exception would not catch. A "bad" item is never
        // recorded, so the counts below cover only the good ones.
        void RunCustInfo(const ActionPara& item) override
        {
            if (item.GetParam("bourse_id") == "bad")
                throw 42;
            RecordingDelayHandler::RunCustInfo(item);
        }
    } handler;
    // The failing item is posted first, so the good one has to run after the exception in the same
    // batch.
    handler.Post(CustInfo("bad", "qry_fund"));
    handler.Post(CustInfo("01", "qry_fund"));
    handler.Start();
    ASSERT_EQ(handler.WaitForRuns(1).size(), 1u);
    // A second batch can only run if the thread outlived the exception.
    handler.Post(CustInfo("02", "qry_fund"));
    EXPECT_EQ(handler.WaitForRuns(2).size(), 2u);
}

TEST(CDelayReqHandler, RefreshForTradeAsksThePartsOfTheOrderKind)
{
    struct Case { int kind; std::vector<std::string> flags; };
    // The vectors are compared in order, so each list has to name its flags in the order in which
    // the queued params are iterated.
    const Case cases[] = {
        {1, {"qry_fund", "qry_storage"}},
        {2, {"qry_forward", "qry_fund"}},
        {3, {"qry_defer", "qry_fund"}},
        {7, {"qry_defer", "qry_fund"}},
        {8, {"qry_defer", "qry_fund", "qry_storage"}},
        {9, {"qry_defer", "qry_fund", "qry_storage"}},
    };
    for (const Case& c : cases) {
        // A fresh handler for each kind keeps the flags of one case from merging into the next.
        RecordingDelayHandler handler;
        handler.PostRefreshForTrade(c.kind, "01");
        const auto queue = handler.Queued();
        ASSERT_EQ(queue.size(), 1u) << c.kind;
        std::vector<std::string> flags;
        // Only values equal to "1" count as flags, which leaves out the bourse_id entry with its
        // "01".
        for (const auto& [key, value] : queue[0].params)
            if (value == "1")
                flags.push_back(key);
        EXPECT_EQ(flags, c.flags) << c.kind;
    }
    RecordingDelayHandler none;
    // Order kind 0 asks for no part, so nothing is queued at all.
    none.PostRefreshForTrade(0, "01");
    EXPECT_TRUE(none.Queued().empty());
}

TEST(CDelayReqHandler, StopDuringTheDelayRunsNothingAndReturnsPromptly)
{
    RecordingDelayHandler handler;
    handler.Start();
    handler.PostCustInfoRefresh("01");
    // Lets the thread enter its delay. About 650 of the 700 ms then remain, so a stop that sat out
    // the delay would miss the 500 ms limit below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = std::chrono::steady_clock::now();
    handler.StopAndJoin();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    // The waiting refresh is dropped by the stop, not run early.
    EXPECT_TRUE(handler.WaitForRuns(1, 0).empty());
}

TEST(CDelayReqHandler, ASecondStartWhileTheThreadWaitsSetsTheNextDelay)
{
    // A second login in one process starts the handler again while its thread
    // waits out the delay of a batch: that batch and later ones run, each once,
    // and the handler keeps the new delay for its next waits.
    struct SlowSettings : SettingsServices
    {
        // Differs from the 700 ms of the first start, so the check below can tell which delay is
        // in force.
        int RefreshDelayMs() const override { return 900; }
    } slow;
    RecordingDelayHandler handler;
    ASSERT_EQ(handler.Start(), 0);
    handler.PostCustInfoRefresh("01");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The settings are swapped only around the second Start and taken out again before any check,
    // so the pointer to the local object does not stay installed. The delay still reads 900
    // afterwards because the handler keeps its own value.
    SettingsServices::Install(&slow);
    const int restarted = handler.Start();
    SettingsServices::Install(nullptr);
    EXPECT_EQ(restarted, 0);
    EXPECT_EQ(handler.DelayMs(), 900);
    EXPECT_EQ(handler.WaitForRuns(1).size(), 1u);
    handler.PostCustInfoRefresh("02");
    EXPECT_EQ(handler.WaitForRuns(2).size(), 2u);
}

TEST(CDelayReqHandler, RefreshSendsOneUserInformationRequest)
{
    // Makes itself the current communication handler on construction. Declared before the delay
    // handler, it is destroyed after it and stays valid for the thread.
    FakeCommHandler fake;
    CDelayReqHandler handler;
    handler.Start();
    handler.PostCustInfoRefresh("02");
    // Merges with the refresh posted just before, since both name exchange "02" within one delay.
    handler.PostRefreshForTrade(8, "02");
    // Polls for at most 60 × 50 ms = 3 s and stops at the first request.
    for (int i = 0; i < 60 && fake.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    handler.StopAndJoin();
    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1020");
    EXPECT_EQ(sent[0].fields.GetValue("qry_fund"), "1");
    EXPECT_EQ(sent[0].fields.GetValue("qry_storage"), "1");
    // Order kind 8 does not ask for this flag, so it shows that the full refresh survived the
    // merge.
    EXPECT_EQ(sent[0].fields.GetValue("qry_large"), "1");
    // The request goes out with "01" although both posts named "02".
    EXPECT_EQ(sent[0].fields.GetValue("bourse_id"), "01");
    EXPECT_EQ(sent[0].fields.GetValue("is_check_stat"), "1");
}

#include "client/comm/OrderCancelRtn.h"
#include "client/session/COrderHandler.h"

TEST(CDelayReqHandler, CancelRefreshFollowsTheStoredOrder)
{
    OrderInfo order;
    order.localOrderNo = "L9";
    order.orderNo = "N9";
    order.req.tradeType.kind = 2;
    order.req.ins.bourseId = "02";
    COrderHandler::Instance().OnOrder(order);
    RecordingDelayHandler handler;
    // No stored order has this number, so there is no order kind or exchange to build a refresh
    // from.
    OrderCancelRtn unknown;
    unknown.orderNo = "N0";
    handler.PostRefreshForMatch(unknown);
    EXPECT_TRUE(handler.Queued().empty());
    OrderCancelRtn cancel;
    // The return carries only the order number. The exchange "02" and the forward flag of kind 2
    // come from the stored order.
    cancel.orderNo = "N9";
    handler.PostRefreshForMatch(cancel);
    const auto queue = handler.Queued();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].GetParam("bourse_id"), "02");
    EXPECT_EQ(queue[0].GetParam("qry_forward"), "1");
    // The instance is shared by the whole process, so a leftover order could be found by later
    // tests.
    COrderHandler::Instance().Clear();
}

// Each row is one pair of numbers in a cancel return, looked up against the single stored order
// L7/N7. A match by either number is enough to queue the refresh.
TEST(CDelayReqHandler, CancelRefreshFindsTheOrderByLocalNumberThenByOrderNumber)
{
    OrderInfo order;
    order.localOrderNo = "L7";
    order.orderNo = "N7";
    order.req.tradeType.kind = 2;
    order.req.ins.bourseId = "02";
    COrderHandler::Instance().OnOrder(order);
    struct Case {
        const char* localOrderNo;
        const char* orderNo;
        bool refreshed;
    };
    const Case cases[] = {
        {"L7", "", true},     // a cancel return without the exchange order number
        {"L7", "N7", true},
        {"", "N7", true},
        {"L0", "N7", true},   // local number unknown: the order number finds it
        {"L0", "", false},
        {"", "", false},      // empty numbers match no order
    };
    for (const Case& c : cases) {
        // A new handler per row starts with an empty queue, so the expected size is exactly 1 or
        // 0.
        RecordingDelayHandler handler;
        OrderCancelRtn cancel;
        cancel.localOrderNo = c.localOrderNo;
        cancel.orderNo = c.orderNo;
        handler.PostRefreshForMatch(cancel);
        const auto queue = handler.Queued();
        ASSERT_EQ(queue.size(), c.refreshed ? 1u : 0u) << c.localOrderNo << "/" << c.orderNo;
        if (c.refreshed)
            EXPECT_EQ(queue[0].GetParam("bourse_id"), "02");
    }
    COrderHandler::Instance().Clear();
}
