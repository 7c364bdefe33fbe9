// The live side of the pre-orders: the guarded send, the triggers on
// quotations and trading states, the stored form, and the stop-profit and
// stop-loss manager, against a scripted server and a real work thread.

#include "SpecialOrdersTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/comm/CommLog.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/IniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fixture sets this as the exchange date, and the tests use the literal 20240104 as some other
// trading day. The stored-form test also spells out ExchDate=20240105, so a change here has to be
// made there too.
const char* const kToday = "20240105";
// Two customers of one installation; the fixture logs the first one in.
const char* const kCustomerA = "1000000001";
const char* const kCustomerB = "1001000001";
// Order codes of deferred opens and closes, both directions.
const char* const kOrderCodes[] = {"4041", "4042", "4043", "4044"};

// Polls every 5 ms against the steady clock, so a change of wall-clock time cannot shorten or
// stretch the wait. The last call of done() after the deadline catches a condition that came true
// during the final sleep. A false return means the time ran out, which the callers turn into a
// failed assertion.
bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A record that closes a long Au(T+D) position; created long enough ago that
// the four-second rule is past unless the test says otherwise.
PreOrderInfo Record(int kind, bool aged = true)
{
    PreOrderInfo r;
    r.kind = kind;
    r.order.ins = InsInfo("Au(T+D)");
    // Direction 2 with kind 4 closes a long position by selling. Tests that need an opening order
    // overwrite these two fields with kind 3, as the automatic and the buy-to-open cases do.
    r.order.tradeType.direction = 2;
    r.order.tradeType.kind = 4;
    r.order.price = 400;
    r.order.amount = 2;
    r.order.orderType = "0";
    // This text is fixed, apart from the date and time fields that decide a record's age, so the
    // stored-form tests can compare the written line character by character.
    r.createTimeText = "09:30:00";
    if (aged)
        r.createDate.year -= 1;
    return r;
}

PreOrderInfo Condition(double trigger, int compare, bool aged = true)
{
    PreOrderInfo r = Record(PreOrderInfo::kCondition, aged);
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    r.triggerPrice = trigger;
    r.compareType = compare;
    return r;
}

// The limits are fixed at 300 and 500, so the usual order price of 400 passes the limit check and
// 600 does not. A bid or ask left out is stored as 0. This fills the quotation store, which a send
// reads for limits and stop prices; tests that only want a trigger pass a QtCommon to
// HandleRevQuotation instead.
void Quote(double last, double bid = 0, double ask = 0, const std::string& inst = "Au(T+D)")
{
    StoreQuote(inst, {{"last", std::to_string(last)},
                      {"bid1", std::to_string(bid)},
                      {"ask1", std::to_string(ask)},
                      {"highLimit", "500"},
                      {"lowLimit", "300"}});
}

// The managers and stores are singletons that outlive a test, so the fixture gives each test its
// own directory and empties the shared state both before and after it. The order of the steps
// matters: the work thread starts after everything a send may touch is in place, and stops before
// any of that is taken away.
class LivePreOrders : public ::testing::Test
{
protected:
    LivePreOrders()
    {
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/korvane-preorders-XXXXXX";
        m_dir = mkdtemp(pattern);
        CSysConfig::Instance().Load(m_dir);
        CGlobalMgr::Instance().SetExchDate(kToday);
        // The stored keys belong to the logged-in id, so this has to precede anything that writes
        // one, including the settings that the StopOrders constructor stores.
        CGlobalMgr::Instance().SetLoginUserId(kCustomerA);
        AddTestInst("Au(T+D)", "02", 0.05);
        AddTestInst("Ag(T+D)", "02", 1);
        mgr.ClearAll();
        for (const char* code : kOrderCodes)
            comm.scripts[code] = [this](const StrMap&) {
                // The answer is read when the request arrives, not when the script is installed,
                // so a test can assign orderAnswer at any point and the next send gets the new
                // one.
                ScriptedComm::Answer answer = orderAnswer;
                // The thread id is recorded before the answer is returned, and so before the
                // record can turn to kSent. A test that has waited for kSent finds the entry of
                // that send already here.
                sendThreads.push_back(std::this_thread::get_id());
                return answer;
            };
        WorkThreadHolder::Create();
    }
    ~LivePreOrders() override
    {
        // Stopping comes first because a send still queued would otherwise run the scripts, which
        // use this fixture's members, while the lists below are being emptied.
        WorkThreadHolder::Stop();
        // ClearAll also empties the stored keys, and those are found through the login id, so it
        // runs before the id is cleared on the next line.
        mgr.ClearAll();
        CGlobalMgr::Instance().SetLoginUserId(std::string());
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::vector<PreOrderInfo> All() const
    {
        std::vector<PreOrderInfo> out;
        mgr.GetPreOrdersByState(out, CPreOrderMgr::kAllStates);
        return out;
    }
    int StateOf(int id) const
    {
        // Each call fetches a fresh copy of the record, so it can be polled through WaitFor while
        // the work thread changes the state. An id that the manager no longer holds gives -1.
        PreOrderInfo r;
        return mgr.GetPreOrder(r, id) ? r.state : -1;
    }
    // The order price the manager's record holds; -1 for an unknown id.
    double PriceOf(int id) const
    {
        PreOrderInfo r;
        return mgr.GetPreOrder(r, id) ? r.order.price : -1;
    }
    // Counts requests that reached the server under the four order codes, whatever the answer was.
    // A send the server refused therefore counts, while one stopped by the price limits or by the
    // record's state does not.
    size_t Orders() const
    {
        size_t n = 0;
        for (const char* code : kOrderCodes)
            n += comm.SentWith(code).size();
        return n;
    }
    // Returns the raw text of the file, so tests can check separators and number formats that a
    // reader of keys would hide. If the file does not exist the result is an empty string.
    std::string UserFile() const
    {
        std::ifstream in(m_dir + "/config_user.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    ScriptedComm comm;
    // The default answer is an acceptance: code 00000000 with a local order number. Tests replace
    // the code with one beginning HJ to play a refusal.
    ScriptedComm::Answer orderAnswer{0, "00000000", "#rsp_msg=ok#local_order_no=L9#"};
    std::vector<std::thread::id> sendThreads;
    std::string m_dir;
};

// ---- the guarded send -----------------------------------------------------------------

TEST_F(LivePreOrders, ASendTakesTheRecordOnceAndEndsWithTheAnswer)
{
    const int id = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    BusRecorder bus{BusMsgId::kPreOrders};
    // The second argument tells who sends: 1 is the user, 0 a trigger. It decides whether a failed
    // record may go out again, how a refusal is recorded, and whether a stop order is priced anew.
    EXPECT_EQ(mgr.SendOrder(id, 1), 0);
    EXPECT_EQ(StateOf(id), PreOrderInfo::kSent);
    ASSERT_EQ(Orders(), 1u);
    EXPECT_EQ(comm.sent.back().fields.GetValue("entr_amount"), "2");
    // A message on this bus carries the record's id and then the kind of change. The tests here
    // see 1 for a send that ended, 2 for a stop whose trigger moved, 3 for a removed record, and 4
    // with id -1 for a list that was dropped as a whole.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{id, 1, 1}}));

    // Sent, sending and frozen records are refused without a request.
    EXPECT_EQ(mgr.SendOrder(id, 1), -1);
    for (int state : {PreOrderInfo::kSending, PreOrderInfo::kFrozen}) {
        PreOrderInfo r = Record(PreOrderInfo::kManual);
        r.state = state;
        EXPECT_EQ(mgr.SendOrder(mgr.AddPreOrder(r), 0), -1) << state;
    }
    EXPECT_EQ(Orders(), 1u);
    // No record has this id; the send has to report failure rather than create or touch anything.
    EXPECT_EQ(mgr.SendOrder(999, 1), -1);

    // A failed one may be sent again by the user.
    PreOrderInfo failed = Record(PreOrderInfo::kManual);
    failed.state = PreOrderInfo::kSendFailed;
    const int again = mgr.AddPreOrder(failed);
    EXPECT_EQ(mgr.SendOrder(again, 1), 0);
    EXPECT_EQ(StateOf(again), PreOrderInfo::kSent);
}

TEST_F(LivePreOrders, ManySendsOfOneRecordSendOneOrder)
{
    const int id = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    // Five queued sends and one manual send compete for the same record. The first to run takes
    // it, and the others must find it already taken, so that exactly one order leaves however the
    // threads interleave.
    for (int i = 0; i < 5; ++i)
        CPreOrderMgr::QueueSend(id);
    mgr.SendManually(id, true);
    ASSERT_TRUE(WaitFor([&] { return StateOf(id) == PreOrderInfo::kSent; }));
    // WaitFor returns at the first kSent, when other sends may still be in the queue. The pause
    // lets them run, so a second order would show up in the count below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Orders(), 1u);
    EXPECT_FALSE(mgr.SendManually(12345, true));
}

// The condition is met twice while the work thread is busy with another
// send, so two sends wait in its queue; the first is refused. The second
// finds the record failed and leaves it to the customer.
TEST_F(LivePreOrders, ASendQueuedBeforeARefusalDoesNotSendItAgain)
{
    // Both variables are shared between the test and the work thread that runs the scripts, hence
    // atomics.
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    for (const char* code : kOrderCodes)
        comm.scripts[code] = [&](const StrMap&) {
            // Calls are numbered in the order in which they leave. Number 1 is the busy send, held
            // until release is set; number 2 is the condition's first queued send, refused for
            // lack of funds; number 3 is the marker. The user's own repeat at the end is number 4
            // and gets the normal answer.
            const int call = ++calls;
            // The limit ends the wait even if release is never set, for instance when an assertion
            // leaves the test early; otherwise the work thread could not be stopped.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (call == 1 && !release && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (call == 2)
                return ScriptedComm::Answer{0, "HJ1001", "#rsp_msg=可用资金不足#"};
            return orderAnswer;
        };
    const int busy = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    CPreOrderMgr::QueueSend(busy);
    // The quotations below must arrive while the work thread is inside this call. Without the wait
    // the first condition send might finish before the second is queued, and the case would not be
    // tested.
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));

    const int cond = mgr.AddPreOrder(Condition(10.0, PreOrderInfo::kAtOrAbove));
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 10.5;
    // The last price 10.5 is at or above the trigger 10.0, and the record is still unsent at both
    // calls, so each of them queues a send of the same record.
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    // Queued behind both: once it is sent, both sends of the condition ran.
    const int marker = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    CPreOrderMgr::QueueSend(marker);
    release = true;
    ASSERT_TRUE(WaitFor([&] { return StateOf(marker) == PreOrderInfo::kSent; }));
    EXPECT_EQ(Orders(), 3u) << "the busy send, the refused one and the marker";
    // Three requests and not four means that the second queued send saw the failure and stopped.
    // Had it gone out, it would have received the normal answer and the state would be kSent.
    EXPECT_EQ(StateOf(cond), PreOrderInfo::kSendFailed);

    // The customer may send it again.
    EXPECT_EQ(mgr.SendOrder(cond, 1), 0);
    EXPECT_EQ(StateOf(cond), PreOrderInfo::kSent);
}

TEST_F(LivePreOrders, RefusalsByAnswerAndByPriceLimit)
{
    // This answer asks the caller to try again later, and the result depends on the sender. A
    // triggered send leaves the record unsent and publishes nothing, so the next trigger can retry
    // it; the user's own send ends as kSendFailed. The refusal for lack of funds in the test
    // above, by contrast, marks even a triggered record as failed.
    orderAnswer = {0, "HJ4013", "#rsp_msg=请稍后再试#"};
    const int triggered = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    const int manual = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    BusRecorder bus{BusMsgId::kPreOrders};
    EXPECT_EQ(mgr.SendOrder(triggered, 0), -1);
    EXPECT_EQ(StateOf(triggered), PreOrderInfo::kNotSent) << "a triggered send stays armed";
    EXPECT_TRUE(bus.calls.empty());
    EXPECT_EQ(mgr.SendOrder(manual, 1), -1);
    EXPECT_EQ(StateOf(manual), PreOrderInfo::kSendFailed);
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{manual, 1, 1}}));

    // Outside the limits nothing is sent and the record stays armed; the user is told.
    Quote(400);
    PreOrderInfo high = Record(PreOrderInfo::kManual);
    // 600 lies above the upper limit of 500 that Quote stores, so the check refuses the order
    // before any request is made.
    high.order.price = 600;
    const int id = mgr.AddPreOrder(high);
    const size_t before = Orders();
    EXPECT_EQ(mgr.SendOrder(id, 1), -1);
    EXPECT_EQ(StateOf(id), PreOrderInfo::kNotSent);
    EXPECT_EQ(Orders(), before);
    const auto messages = CSysMsgList::Instance().GetAll();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "预埋单发送失败");
    // The text carries the price with two decimals and a CR LF before it; both are part of what
    // the user sees and are compared exactly.
    EXPECT_NE(messages.back().content.find("报单价格不在涨跌范围之内! \r\n报单价格:600.00"), std::string::npos);
}

TEST_F(LivePreOrders, StopOrdersArePricedFromTheQuotationAndCancelTheirPartner)
{
    PreOrderInfo profit = Record(PreOrderInfo::kStopProfit);
    // The match number ties a stop-profit to its stop-loss. It is not enough alone: direction and
    // order kind must agree as well. All four records here share M1, but only the plain stop-loss
    // agrees with the profit in everything, so only that one may be cancelled.
    profit.SetMatchNo("M1");
    profit.orderPriceType = PreOrderInfo::kBid1Price;
    profit.orderPriceOffsetTicks = -2;
    PreOrderInfo loss = profit;
    loss.kind = PreOrderInfo::kStopLoss;
    PreOrderInfo otherSide = profit;
    otherSide.kind = PreOrderInfo::kStopLoss;
    otherSide.order.tradeType.direction = 1;
    PreOrderInfo otherKind = loss;
    otherKind.order.tradeType.kind = 3;
    const int p = mgr.AddPreOrder(profit);
    const int k = mgr.AddPreOrder(otherKind);
    const int l = mgr.AddPreOrder(loss);
    const int o = mgr.AddPreOrder(otherSide);

    // No quotation: no stop order leaves at its offset from 0.
    EXPECT_EQ(mgr.SendOrder(p, 0), -1);
    EXPECT_EQ(StateOf(p), PreOrderInfo::kNotSent);
    EXPECT_EQ(Orders(), 0u);
    // The price is worked out into the caller's copy. Without a quotation there is no bid to start
    // from, so the call returns false instead of giving a price of 0 less two ticks.
    PreOrderInfo priced = profit;
    EXPECT_FALSE(mgr.RefreshStopOrderPrice(priced, p));

    Quote(401, 400.5, 401.5);
    ASSERT_TRUE(mgr.RefreshStopOrderPrice(priced, p));
    // Two ticks of 0.05 below the bid: 400.5 - 2 x 0.05 = 400.40. The send further down runs after
    // the bid has moved to 400.6 and so leaves at 400.50.
    EXPECT_NEAR(priced.order.price, 400.4, 1e-9);
    EXPECT_NEAR(PriceOf(p), 400, 1e-9) << "a triggered send's pricing stays in its copy";

    // A triggered send takes the quotation of the moment it runs.
    Quote(401, 400.6, 401.5);
    BusRecorder bus{BusMsgId::kPreOrders};
    EXPECT_EQ(mgr.SendOrder(p, 0), 0);
    ASSERT_EQ(Orders(), 1u);
    EXPECT_EQ(comm.sent.back().fields.GetValue("entr_price"), "400.50");
    // The sent order is announced before the removal of its partner. A subscriber that follows the
    // list sees the two changes in this order.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{p, 1, 1}, {l, 3, 1}}));
    PreOrderInfo gone;
    EXPECT_FALSE(mgr.GetPreOrder(gone, l));
    EXPECT_EQ(StateOf(o), PreOrderInfo::kNotSent) << "a partner of another direction stays";
    EXPECT_EQ(StateOf(k), PreOrderInfo::kNotSent) << "a partner of another order kind stays";
}

TEST_F(LivePreOrders, AManualStopSendSendsThePriceTheUserWasShown)
{
    PreOrderInfo loss = Record(PreOrderInfo::kStopLoss);
    loss.SetMatchNo("M1");
    loss.orderPriceType = PreOrderInfo::kBid1Price;
    loss.orderPriceOffsetTicks = -3;
    const int id = mgr.AddPreOrder(loss);
    Quote(401, 400, 401.5);
    PreOrderInfo shown = loss;
    // Unlike RefreshStopOrderPrice, this call also writes the price into the manager's record.
    // That is how the later manual send knows which price the user was shown: 400 - 3 x 0.05 =
    // 399.85.
    ASSERT_TRUE(mgr.UpdateStopOrderPrice(shown, id));
    EXPECT_NEAR(shown.order.price, 399.85, 1e-9);
    EXPECT_NEAR(PriceOf(id), 399.85, 1e-9) << "the manager's record takes the price shown";

    // The bid moves while the user decides: the manual send keeps the price.
    Quote(399, 398, 399.5);
    // Priced again from the new bid of 398, the order would leave at 397.85. The expected 399.85
    // shows that a send by the user does not recalculate.
    EXPECT_EQ(mgr.SendOrder(id, 1), 0);
    ASSERT_EQ(Orders(), 1u);
    EXPECT_EQ(comm.sent.back().fields.GetValue("entr_price"), "399.85");
}

// ---- triggers ---------------------------------------------------------------------------

TEST_F(LivePreOrders, QuotationsQueueTheSendToTheWorkThreadAfterFourSeconds)
{
    // Created just now, so the trigger is met but the four-second rule holds it back. Of the five
    // records only the last one, which is aged and equal to the price, may fire.
    const int young = mgr.AddPreOrder(Condition(10.0, PreOrderInfo::kEqual, false));
    // Two seconds old: still inside the four seconds of a new pre-order.
    PreOrderInfo twoSeconds = Condition(10.0, PreOrderInfo::kEqual, false);
    twoSeconds.createTime.second -= 2;
    const int notYet = mgr.AddPreOrder(twoSeconds);
    // Equality allows a small difference. The price 10.0005 counts as equal to 10.0, being 0.0005
    // away, but not to 10.002, which is 0.0015 away.
    const int far = mgr.AddPreOrder(Condition(10.002, PreOrderInfo::kEqual));
    PreOrderInfo onBid = Condition(10.0, PreOrderInfo::kAtOrBelow);
    // The quotation below carries no bid. Read as a price, 0 would be at or below 10.0 and fire
    // the record, so a zero has to be taken as having no price.
    onBid.triggerPriceType = PreOrderInfo::kBid1Price;
    const int bidZero = mgr.AddPreOrder(onBid);
    const int aged = mgr.AddPreOrder(Condition(10.0, PreOrderInfo::kEqual));

    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 10.0005;
    // The test thread plays the thread that delivers quotations. Sending from it would hold up the
    // delivery until the server answers, so the order has to leave on another thread.
    const std::thread::id broadcast = std::this_thread::get_id();
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    ASSERT_TRUE(WaitFor([&] { return StateOf(aged) == PreOrderInfo::kSent; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Orders(), 1u);
    ASSERT_EQ(sendThreads.size(), 1u);
    EXPECT_NE(sendThreads[0], broadcast) << "the order leaves on the work thread";
    for (int id : {young, notYet, far, bidZero})
        EXPECT_EQ(StateOf(id), PreOrderInfo::kNotSent) << id;

    // A quotation of another instrument and a record already sent do nothing.
    QtCommon other(InsInfo("Ag(T+D)"));
    other.last = 10.0;
    mgr.HandleRevQuotation(other, QuoteSnapshot());
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Orders(), 1u);
}

TEST_F(LivePreOrders, TrailingStopOnlyEverTightensTheTrigger)
{
    struct Case
    {
        bool isLong;
        // The starting values of the record. The reference is the best market price so far, the
        // trailing stop moves with it, the fixed stop stays where it is, and the trigger is the
        // price at which the stop would fire.
        double reference, trailing, fixed, trigger;
        std::vector<double> lasts;
        double trailingAfter, triggerAfter;
        // The number of bus messages expected, one for each move of the trigger. A trailing stop
        // that moves without passing the trigger publishes nothing.
        int changes;
    };
    // For a long position in the first case, 101 lifts the reference by 1, so the trailing stop
    // goes from 98 to 99 and takes the trigger along; the fall to 100.5 changes nothing. In the
    // customer's case the trigger is 99.5: at 100.2 the trailing stop is only 98.2, and not until
    // 101.6 does it reach 99.6 and take over. Short positions mirror this, following falling
    // prices down.
    const Case cases[] = {
        {true, 100, 98, 97, 98, {101, 100.5}, 99, 99, 1},
        {false, 100, 102, 0, 102, {99}, 101, 101, 1},
        {true, 100, 96, 97, 97, {100.5}, 96.5, 97, 0},  // still below the fixed stop
        {true, 100, 0, 97, 97, {105}, 0, 97, 0},        // no trailing stop: never moves
        // A trigger the customer moved closer stands until the market passes it.
        {true, 100, 98, 97, 99.5, {100.2}, 98.2, 99.5, 0},
        {true, 100, 98, 97, 99.5, {100.2, 101.6}, 99.6, 99.6, 1},
        {false, 100, 102, 0, 100.5, {99}, 101, 100.5, 0},
        {false, 100, 102, 0, 100.5, {99, 98.2}, 100.2, 100.2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isLong << " trigger " << c.trigger << " last " << c.lasts.back());
        // Records of the previous case would move on the same quotations and add their own
        // messages to the count.
        mgr.ClearAll();
        PreOrderInfo r = Record(PreOrderInfo::kStopLoss);
        r.isLong = c.isLong;
        r.referencePrice = c.reference;
        r.trailingStopPrice = c.trailing;
        r.fixedStopPrice = c.fixed;
        r.triggerPrice = c.trigger;
        r.triggerPriceType = PreOrderInfo::kLastPrice;
        r.compareType = 0;  // never fires here
        const int id = mgr.AddPreOrder(r);
        BusRecorder bus{BusMsgId::kPreOrders};
        for (double last : c.lasts) {
            QtCommon quote(InsInfo("Au(T+D)"));
            quote.last = last;
            mgr.HandleRevQuotation(quote, QuoteSnapshot());
        }
        PreOrderInfo after;
        ASSERT_TRUE(mgr.GetPreOrder(after, id));
        EXPECT_NEAR(after.trailingStopPrice, c.trailingAfter, 1e-9);
        EXPECT_NEAR(after.triggerPrice, c.triggerAfter, 1e-9);
        EXPECT_EQ(bus.calls.size(), static_cast<size_t>(c.changes));
        if (c.changes) {
            EXPECT_EQ(Messages(bus).front(), (BusMessage{id, 2, 1}));
        }
    }

    // The customer's own modification, then the market: the trigger never loosens.
    mgr.ClearAll();
    PreOrderInfo r = Record(PreOrderInfo::kStopLoss);
    r.isLong = true;
    r.referencePrice = 100;
    r.trailingStopPrice = 98;
    r.fixedStopPrice = 97;
    r.triggerPrice = 98;
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    r.compareType = PreOrderInfo::kAtOrBelow;
    const int id = mgr.AddPreOrder(r);
    // The customer's trigger of 99.5 is closer than the trailing stop. At 100.2 the latter only
    // rises to 98.2, so the trigger has to stay, and as 100.2 is still above 99.5 the record must
    // not fire either.
    ASSERT_TRUE(mgr.ModifyTriggerPrice(id, 99.5));
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 100.2;
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    PreOrderInfo after;
    ASSERT_TRUE(mgr.GetPreOrder(after, id));
    EXPECT_NEAR(after.triggerPrice, 99.5, 1e-9);
    EXPECT_EQ(after.state, PreOrderInfo::kNotSent);
}

TEST_F(LivePreOrders, ASubscriberMayChangeTheListWhileAStopMoves)
{
    PreOrderInfo r = Record(PreOrderInfo::kStopLoss);
    r.isLong = true;
    r.referencePrice = 100;
    r.trailingStopPrice = 98;
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    const int first = mgr.AddPreOrder(r);
    // An exact twin of the first record, so the same quotation would move it too. Its removal
    // during the first one's announcement hits the list at the moment the manager still has work
    // left on it.
    const int second = mgr.AddPreOrder(r);
    // A window that follows bus 57 deletes and adds on the publishing thread.
    struct Window : CSubscriberBase
    {
        std::function<void(WPARAM, LPARAM)> onChange;
        void OnMessage(int, WPARAM w, LPARAM l, int) override
        {
            if (onChange)
                onChange(w, l);
        }
    } window;
    bool changed = false;
    window.onChange = [&](WPARAM w, LPARAM l) {
        // Reacts to the first record's trigger move alone, and once, so that the deletion and the
        // addition each happen a single time.
        if (l == 2 && static_cast<int>(w) == first && !changed) {
            changed = true;
            mgr.DeletePreOrder(second);
            // Added in the middle of the round. Its trigger of 1 is far below the prices used
            // here, so it changes the list without sending anything.
            mgr.AddPreOrder(Condition(1, PreOrderInfo::kAtOrBelow));
        }
    };
    CMessageBus::Instance().Subscribe(BusMsgId::kPreOrders, &window);
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 101;
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    // The bus was given a pointer to a local object, so the window has to be taken off it before
    // the function ends.
    CMessageBus::Instance().UnsubscribeAll(&window);
    PreOrderInfo moved;
    ASSERT_TRUE(mgr.GetPreOrder(moved, first));
    EXPECT_NEAR(moved.triggerPrice, 99, 1e-9);
    EXPECT_FALSE(mgr.GetPreOrder(moved, second));
    // The next quotation finds the list as it is now.
    quote.last = 102;
    mgr.HandleRevQuotation(quote, QuoteSnapshot());
    ASSERT_TRUE(mgr.GetPreOrder(moved, first));
    // The reference stood at 101 after the first quotation, so 102 adds one more: the trailing
    // stop goes from 99 to 100. This shows the first move was stored and not lost when the list
    // changed.
    EXPECT_NEAR(moved.triggerPrice, 100, 1e-9);
}

TEST_F(LivePreOrders, AutomaticPreOrderFiresOnceOnAChangeTheStoreAccepted)
{
    PreOrderInfo r = Record(PreOrderInfo::kAutomatic);
    r.order.tradeType.kind = 3;
    r.order.tradeType.direction = 1;
    // An automatic pre-order fires when the trading state differs from the one it last saw.
    // Starting at 3 makes the first update below a repetition and not a change.
    r.SetLastSeenState('3');
    const int id = mgr.AddPreOrder(r);
    CQuotationStore& store = CQuotationStore::GetInstance();
    // Updates go in through the store and not straight to the manager, because it is the store
    // that compares sequence numbers and decides which updates are passed on.
    auto state = [&](const char* text, const char* seq) {
        InstStateUpdate u;
        u.instID = "Au(T+D)";
        u.tradeState = text;
        u.SequenceNo = seq;
        u.bourseId = "01";
        store.OnInstStateUpdate(u);
    };
    state("3", "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Orders(), 0u) << "no change";
    // A stale state is refused by the store and never reaches the pre-order.
    state("2", "0");
    PreOrderInfo seen;
    ASSERT_TRUE(mgr.GetPreOrder(seen, id));
    // Sequence 0 is older than the accepted 1. Had the update got through, the last seen state
    // would now be 2 and the order would have gone out on a state that is already over.
    EXPECT_EQ(seen.LastSeenState(), '3');

    state("5", "2");
    ASSERT_TRUE(WaitFor([&] { return StateOf(id) == PreOrderInfo::kSent; }));
    // A newer sequence number with the same state: the store may accept it, but the state has not
    // changed and the record is already sent, so no second order may follow.
    state("5", "3");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Orders(), 1u);
}

// ---- the stored form ------------------------------------------------------------------

TEST_F(LivePreOrders, StoredFormRoundTrips)
{
    PreOrderInfo hand = Record(PreOrderInfo::kManual);
    // An empty order type is written as an empty field and comes back as "0", which is checked
    // after loading.
    hand.order.orderType = "";
    PreOrderInfo autom = Record(PreOrderInfo::kAutomatic);
    autom.SetLastSeenState('5');
    PreOrderInfo cond = Condition(412, PreOrderInfo::kAtOrAbove);
    cond.state = PreOrderInfo::kSending;
    PreOrderInfo profit = Record(PreOrderInfo::kStopProfit);
    profit.triggerPriceType = 1;
    profit.triggerPrice = 400.5;
    profit.compareType = 1;
    profit.orderPriceType = 2;
    profit.isLong = true;
    profit.SetMatchNo("M100");
    profit.orderPriceOffsetTicks = -2;
    PreOrderInfo loss = profit;
    loss.kind = PreOrderInfo::kStopLoss;
    loss.triggerPrice = 399.8;
    loss.compareType = 2;
    loss.referencePrice = 1400;
    loss.fixedStopPrice = 399.7;
    loss.trailingStopPrice = 0;
    PreOrderInfo noKind = Record(PreOrderInfo::kNoKind);
    PreOrderInfo badText = Record(PreOrderInfo::kStopProfit);
    // The text contains the field separator. Written as it is, the line would split into more
    // fields than it has, so the record is left out of the file altogether.
    badText.SetMatchNo("M1|3|1");
    std::vector<int> ids;
    for (const PreOrderInfo& r : {hand, autom, cond, profit, loss, noKind, badText})
        ids.push_back(mgr.AddPreOrder(r));
    mgr.SavePreOrders();

    const std::string file = UserFile();
    EXPECT_NE(file.find("ExchDate=20240105"), std::string::npos) << file;
    // After the id and the order's fields comes the kind: 3 for a manual record here, 4 for an
    // automatic one, 2 for a stop-profit and 1 for a stop-loss in the lines below. Each record
    // ends with the mark ∧, and several can stand in one key.
    EXPECT_NE(file.find("Hand=" + std::to_string(ids[0]) + "|Au(T+D)|01|2|4|400.0000|2|0.000|3|0|09:30:00||∧"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("|4|0|09:30:00|0|B|∧"), std::string::npos) << file;
    // The tail of a stop holds trigger price type, trigger price, compare type, order price type,
    // the long flag, match number and tick offset. A stop-loss adds the reference, fixed and
    // trailing prices with two decimals.
    EXPECT_NE(file.find("|2|0|09:30:00|0|1|400.5000|1|2|1|M100|-2|∧"), std::string::npos) << file;
    EXPECT_NE(file.find("|1|0|09:30:00|0|1|399.8000|2|2|1|M100|-2|1400.00|399.70|0.00|∧"), std::string::npos)
        << file;
    EXPECT_EQ(file.find("M1|3|1"), std::string::npos) << "a record that would split differently is not written";

    // The list is emptied in memory only (ClearAll would empty the keys).
    std::vector<PreOrderInfo> saved = All();
    for (const PreOrderInfo& r : saved)
        mgr.DeletePreOrder(r.id);
    mgr.LoadPreOrders();
    const std::vector<PreOrderInfo> loaded = All();
    // Seven records were added and two are not stored: the one without a kind and the one whose
    // match number holds a separator. The rest come back grouped as manual, automatic, condition,
    // stop-profit and stop-loss.
    ASSERT_EQ(loaded.size(), 5u);
    EXPECT_EQ(loaded[0].kind, PreOrderInfo::kManual);
    EXPECT_EQ(loaded[0].order.orderType, "0");
    EXPECT_EQ(loaded[1].kind, PreOrderInfo::kAutomatic);
    // The last seen state is not carried over. The record held 5, the file says B, and the loaded
    // record starts from B.
    EXPECT_EQ(loaded[1].LastSeenState(), 'B');
    EXPECT_EQ(loaded[2].state, PreOrderInfo::kNotSent) << "sending comes back unsent";
    EXPECT_NEAR(loaded[2].triggerPrice, 412, 1e-9);
    EXPECT_EQ(loaded[3].MatchNo(), "M100");
    EXPECT_TRUE(loaded[3].isLong);
    EXPECT_EQ(loaded[3].orderPriceOffsetTicks, -2);
    EXPECT_NEAR(loaded[4].referencePrice, 1400, 1e-9);
    EXPECT_NEAR(loaded[4].fixedStopPrice, 399.7, 1e-9);
    EXPECT_EQ(loaded[4].trailingStopPrice, 0);
    EXPECT_EQ(loaded[4].id, saved[4].id);
}

TEST_F(LivePreOrders, LoadingNumbersDropsUnsafeRecordsAndForgetsOtherDays)
{
    const std::string head = "|Au(T+D)|01|2|4|400.0000|2|0.000|3|0|09:30:00|0|∧";
    // An id above the next one; smaller ids leave the numbering alone.
    const int probe = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    mgr.DeletePreOrder(probe);
    const int high = probe + 50;
    CPreOrderMgr::WritePreOrderKey("ExchDate", kToday);
    // One good record is followed by four that each break one rule: an impossible direction, an
    // amount of 0, an instrument not in the list and an unknown kind. Each must be dropped by
    // itself without taking the good one along.
    CPreOrderMgr::WritePreOrderKey(
        "Hand", std::to_string(high) + head + "3|Au(T+D)|01|3|4|400.0000|2|0.000|3|0|09:30:00|0|∧" +  // direction 3
                    "4|Au(T+D)|01|2|4|400.0000|0|0.000|3|0|09:30:00|0|∧" +            // no lots
                    "5|Xx(T+D)|01|2|4|400.0000|2|0.000|3|0|09:30:00|0|∧" +            // unknown instrument
                    "6|Au(T+D)|01|2|4|400.0000|2|0.000|9|0|09:30:00|0|∧");            // kind 9
    mgr.LoadPreOrders();
    std::vector<PreOrderInfo> loaded = All();
    ASSERT_EQ(loaded.size(), 1u) << "a value ending in the record mark adds no record";
    EXPECT_EQ(loaded[0].id, high);
    // Loading has to push the numbering past the highest id it read; otherwise a new record could
    // later receive an id already in use.
    EXPECT_EQ(mgr.AddPreOrder(Record(PreOrderInfo::kManual)), high + 1);

    // Another day: everything goes, announced once.
    CPreOrderMgr::WritePreOrderKey("ExchDate", "20240104");
    BusRecorder bus{BusMsgId::kPreOrders};
    mgr.LoadPreOrders();
    EXPECT_TRUE(All().empty());
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{-1, 4, 1}}));
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Hand"), "");
}

// ---- stop-profit and stop-loss --------------------------------------------------------

class StopOrders : public LivePreOrders
{
protected:
    StopOrders()
    {
        // Matches handled by an earlier test on the same date would otherwise be taken as done and
        // get no stops.
        CPreOrderMgr::WritePreOrderKey("HandledMatchNo", "");
        Settings("0^1^2^0^", 10, 6, 4);
    }
    // Distances are in ticks: p for the stop-profit, l for the fixed stop-loss and d for the
    // trailing one. In the general text the second number is the order price type, the third the
    // tick offset of the closing order, and the fourth chooses local (0) or server (1) stops. Both
    // keys are written before Load, which reads them together.
    void Settings(const std::string& general, int p, int l, int d)
    {
        CStopPLMgr::InstSettings inst;
        inst[InsInfo("Au(T+D)")] = StopPLInstSetting{p, l, d};
        CPreOrderMgr::WritePreOrderKey("StopPLSetting", general);
        stops.WriteInstSetting(inst);
        stops.Load();
    }
    // An opening order seen working, then its match.
    void Open(const std::string& matchNo, int direction, const std::string& localNo = "L1", int kind = 3)
    {
        // The order has to be reported as working first: stops are made only for matches whose
        // local order number is being tracked. Kind 3 is an opening match; passing 4 makes a
        // closing one.
        OrderInfo order;
        order.localOrderNo = localNo;
        order.status = "o";
        stops.OnDeferOrder(order);
        MatchInfo match;
        match.localOrderNo = localNo;
        match.matchNo = matchNo;
        match.req.ins = InsInfo("Au(T+D)");
        match.req.tradeType.direction = direction;
        match.req.tradeType.kind = kind;
        match.req.price = 400;
        match.req.amount = 1;
        stops.OnDeferMatch(match);
    }
    // Returns a pointer into the caller's list, so the list must be kept in a variable for as long
    // as the result is used. Null means there is no record of that kind.
    const PreOrderInfo* Find(int kind, const std::vector<PreOrderInfo>& list) const
    {
        for (const PreOrderInfo& r : list)
            if (r.kind == kind)
                return &r;
        return nullptr;
    }

    CStopPLMgr& stops = CStopPLMgr::Instance();
};

TEST_F(StopOrders, LocalStopsOfLongAndShortPositions)
{
    struct Case
    {
        int direction;
        double profitTrigger, lossTrigger, fixed, trailing;
        int compareProfit, compareLoss, priceType, offset, closeDirection;
    };
    // With a tick of 0.05 and a long position opened at 400, the profit trigger is 400 + 10 x 0.05
    // = 400.50, the fixed stop 400 - 6 x 0.05 = 399.70 and the trailing stop 400 - 4 x 0.05 =
    // 399.80. The trigger takes the closer of the two stops. The short case mirrors every level,
    // and the closing order's offset changes sign: -2 when selling, +2 when buying.
    const Case cases[] = {
        {1, 400.50, 399.80, 399.70, 399.80, 1, 2, 2, -2, 2},
        {2, 399.50, 400.20, 400.30, 400.20, 2, 1, 3, 2, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        mgr.ClearAll();
        // Each case needs a match number of its own, because a number handled once today gets no
        // second pair even after the list is emptied.
        Open("M" + std::to_string(++n), c.direction);
        const std::vector<PreOrderInfo> list = All();
        ASSERT_EQ(list.size(), 2u);
        const PreOrderInfo* profit = Find(PreOrderInfo::kStopProfit, list);
        const PreOrderInfo* loss = Find(PreOrderInfo::kStopLoss, list);
        ASSERT_TRUE(profit && loss);
        EXPECT_NEAR(profit->triggerPrice, c.profitTrigger, 1e-9);
        EXPECT_EQ(profit->compareType, c.compareProfit);
        EXPECT_NEAR(loss->triggerPrice, c.lossTrigger, 1e-9);
        EXPECT_EQ(loss->compareType, c.compareLoss);
        EXPECT_NEAR(loss->fixedStopPrice, c.fixed, 1e-9);
        EXPECT_NEAR(loss->trailingStopPrice, c.trailing, 1e-9);
        EXPECT_NEAR(loss->referencePrice, 400, 1e-9);
        for (const PreOrderInfo* r : {profit, loss}) {
            EXPECT_EQ(r->orderPriceType, c.priceType);
            EXPECT_EQ(r->orderPriceOffsetTicks, c.offset);
            EXPECT_EQ(r->order.tradeType.direction, c.closeDirection);
            EXPECT_EQ(r->order.tradeType.kind, 4);
            EXPECT_EQ(r->MatchNo(), "M" + std::to_string(n));
        }
    }
}

TEST_F(StopOrders, DistancesSwitchLevelsOff)
{
    struct Case
    {
        int p, l, d;
        size_t count;
        double lossTrigger, fixed, trailing;
    };
    // A distance of 0 switches off that level alone: without the trailing one the trigger is the
    // fixed stop, and without the fixed one it is the trailing stop. A stop-loss exists as long as
    // either is on. A negative fixed distance, however, yields no stop-loss at all, even with a
    // trailing distance of 4.
    const Case cases[] = {
        {10, 6, 0, 2, 399.70, 399.70, 0},
        {10, 0, 4, 2, 399.80, 0, 399.80},
        {0, 0, 0, 0, 0, 0, 0},
        {0, -1, 4, 0, 0, 0, 0},
        // Beyond a 16-bit count the stop is still the whole distance away
        // (400 - 35000 x 0.05), not 32767 ticks.
        {0, 35000, 0, 1, -1350.0, -1350.0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        mgr.ClearAll();
        Settings("0^1^2^0^", c.p, c.l, c.d);
        const std::string matchNo = "D" + std::to_string(++n);
        Open(matchNo, 1);
        const std::vector<PreOrderInfo> list = All();
        EXPECT_EQ(list.size(), c.count) << n;
        if (const PreOrderInfo* loss = Find(PreOrderInfo::kStopLoss, list)) {
            EXPECT_NEAR(loss->triggerPrice, c.lossTrigger, 1e-9) << n;
            EXPECT_NEAR(loss->fixedStopPrice, c.fixed, 1e-9) << n;
            EXPECT_NEAR(loss->trailingStopPrice, c.trailing, 1e-9) << n;
        }
        // A match that produced no stops is recorded too. If it were not, a later change of the
        // settings could give stops to a position opened before it.
        EXPECT_NE(CPreOrderMgr::ReadPreOrderKey("HandledMatchNo").find(matchNo + "1^"), std::string::npos)
            << "counted as handled either way";
    }
}

TEST_F(StopOrders, OnlyTrackedOpeningMatchesOncePerTradingDay)
{
    Open("M1", 1, "L1", 4);  // closing match
    OrderInfo done;
    done.localOrderNo = "L2";
    done.status = "o";
    stops.OnDeferOrder(done);
    // Status c ends the tracking of L2, so the match that follows finds no working order and gets
    // no stops, although it is an opening match in every other way.
    done.status = "c";
    stops.OnDeferOrder(done);
    MatchInfo untracked;
    untracked.localOrderNo = "L2";
    untracked.matchNo = "M2";
    untracked.req.ins = InsInfo("Au(T+D)");
    untracked.req.tradeType = {1, 3};
    untracked.req.price = 400;
    stops.OnDeferMatch(untracked);
    EXPECT_TRUE(All().empty());

    Open("M3", 1);
    Open("M3", 1);
    EXPECT_EQ(All().size(), 2u);
    // After a restart on the same day the match is still handled.
    stops.Load();
    // Load has just read the handled numbers back from the file. M3 must still be among them, or
    // each new start on the same day would add another pair.
    Open("M3", 1);
    EXPECT_EQ(All().size(), 2u);
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("HandledMatchNo"), std::string(kToday) + "^M31^");

    // A partly matched opening order is still working: its next match gets stops.
    OrderInfo partly;
    partly.localOrderNo = "L5";
    for (const char* status : {"o", "p"}) {
        partly.status = status;
        stops.OnDeferOrder(partly);
    }
    MatchInfo next = untracked;
    next.localOrderNo = "L5";
    next.matchNo = "M5";
    stops.OnDeferMatch(next);
    // The pair of M3 plus the pair of M5. Status p must not end the tracking the way c does.
    EXPECT_EQ(All().size(), 4u);
}

TEST_F(StopOrders, StoredSettings)
{
    // The stored order is stop-loss, stop-profit, trailing, which differs from the order of the
    // struct's members: {10, 6, 4} is written as 6, 10, 4. Swapping them would exchange the two
    // distances without any error, so both the text and the values read back are checked.
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("InstSetting"),
              "InsID｜StopLossAjust｜StopProfitAjust｜DysAjust｜∧Au(T+D)ˇ6ˇ10ˇ4ˇ｜∧");
    const auto inst = stops.GetInstSettings();
    ASSERT_EQ(inst.size(), 1u);
    EXPECT_EQ(inst.begin()->second.StopProfitAjust, 10);
    EXPECT_EQ(inst.begin()->second.StopLossAjust, 6);
    EXPECT_EQ(inst.begin()->second.DysAjust, 4);
    EXPECT_EQ(stops.GetOrderPriceType(), 1);
    EXPECT_EQ(stops.GetAdjustTicks(), 2);

    // Three numbers: the settings stay, no instrument is loaded.
    CPreOrderMgr::WritePreOrderKey("StopPLSetting", "1^0^5^");
    stops.ReadSetting();
    EXPECT_TRUE(stops.GetInstSettings().empty());
    EXPECT_EQ(stops.GetAdjustTicks(), 2);
    Open("S1", 1);
    EXPECT_TRUE(All().empty());

    // An earlier day's handled matches are emptied at log-in.
    CPreOrderMgr::WritePreOrderKey("HandledMatchNo", "20240104^S2^1^");
    stops.Load();
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("HandledMatchNo"), "");

    stops.WriteStopPLSetting(-3, -1, 2, true);
    // Negative values are stored as 0, so a wrong entry can neither pick a price type below the
    // range nor turn the offset round.
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("StopPLSetting"), "0^0^2^1^");
    EXPECT_EQ(CStopPLMgr::InstSettingText({}), "InsID｜StopLossAjust｜StopProfitAjust｜DysAjust｜∧");
}

TEST_F(StopOrders, ServerModeSendsConditionOrders)
{
    comm.Always("4074", {0, "00000000", "#rsp_msg=ok#oper_flag=2#"});
    Settings("0^0^0^1^", 10, 0, 4);
    BusRecorder refresh{BusMsgId::kServerStopPL};
    Open("V1", 1);
    EXPECT_TRUE(All().empty());
    auto sent = comm.SentWith("4074");
    // The trailing distance of 4 alone does not produce a server order: with a fixed distance of 0
    // only the stop-profit is sent, whereas local mode would still create a stop-loss.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.GetValue("delegate_type"), "2");
    EXPECT_EQ(sent[0].fields.GetValue("base_adjust_step"), "10");
    EXPECT_EQ(sent[0].fields.GetValue("src_match_no"), "V1");
    EXPECT_EQ(sent[0].fields.GetValue("entr_price_type"), "2");
    EXPECT_FALSE(refresh.calls.empty());

    Settings("0^1^2^1^", 10, 6, 0);
    Open("V2", 1);
    sent = comm.SentWith("4074");
    // SentWith returns everything sent so far, so this is the one order from before plus a pair.
    // Index 2 is the stop-loss, whose step of -6 has the opposite sign to the stop-profit's.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].fields.GetValue("delegate_type"), "1");
    EXPECT_EQ(sent[2].fields.GetValue("base_adjust_step"), "-6");
    EXPECT_EQ(sent[2].fields.GetValue("entr_adjust_step"), "-2");
    EXPECT_EQ(sent[2].fields.GetValue("src_match_no"), "V2");
}

// ---- one installation, two customers --------------------------------------------------

// Customers log in one after the other on one config_user.ini, each as the
// post-login initialisation does it: the stop settings, then the pre-orders.
// Leaving keeps the unsent pre-orders, as "是" to the question at 注销 does;
// the list stays in memory, as it would in a process that logged in again.
class TwoCustomers : public StopOrders
{
protected:
    void LogIn(const std::string& loginId)
    {
        LoginAnswer answer;
        answer.user_id = loginId;
        answer.exch_date = kToday;
        // This sets the login id and the exchange date, on which both loads below depend: the id
        // selects the section they read, and the date decides whether its contents still count.
        CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), answer);
        stops.Load();
        mgr.LoadPreOrders();
    }
    // Time for the work thread to run any send that was queued.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
    // Reads the shared section directly, past the manager's own key functions, which look only in
    // the section of the logged-in customer.
    static std::string OldValue(const std::string& key)
    {
        std::string value;
        IniGetString(value, "PreOrder", key, CSysConfig::Instance().m_configUserIniPath, 4096);
        return value;
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the caller loads the file.
    void WriteUserFile(const std::string& text) const { std::ofstream(m_dir + "/config_user.ini") << text; }
};

TEST_F(TwoCustomers, OneCustomersPreOrdersAndStopsNeverActForAnother)
{
    // A: the stop-profit and stop-loss of an opening match (its number handled
    // today), and a hand, an automatic and a buy-to-open condition pre-order.
    Open("MA1", 1);
    PreOrderInfo automatic = Record(PreOrderInfo::kAutomatic);
    automatic.SetLastSeenState('3');
    PreOrderInfo buy = Condition(410, PreOrderInfo::kAtOrAbove);
    buy.order.tradeType.direction = 1;
    buy.order.tradeType.kind = 3;
    for (const PreOrderInfo& r : {Record(PreOrderInfo::kManual), automatic, buy})
        mgr.AddPreOrder(r);
    // A copy of what A leaves behind, kept by id. The list is later replaced by B's and then
    // loaded again, so the comparison needs values held outside the manager.
    std::map<int, PreOrderInfo> left;
    for (const PreOrderInfo& r : All())
        left[r.id] = r;
    ASSERT_EQ(left.size(), 5u);
    mgr.SavePreOrders();

    LogIn(kCustomerB);
    EXPECT_TRUE(All().empty());
    EXPECT_FALSE(mgr.HasUnsent());
    EXPECT_TRUE(stops.GetInstSettings().empty());
    EXPECT_EQ(stops.GetOrderPriceType(), 0);
    EXPECT_EQ(stops.GetAdjustTicks(), 0);
    for (const char* key : {"ExchDate", "Hand", "Auto", "Cond", "Profit", "Loss", "StopPLSetting", "InstSetting",
                            "HandledMatchNo"})
        EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey(key), "") << key;
    // A's condition met, A's instrument entering a trading state, A's order
    // reported working and matched again: nothing goes out under B.
    Quote(420, 419.9, 420.1);
    // The state differs from the 3 that A's automatic record last saw, so that record would fire
    // if it were still in the list under B.
    InstStateUpdate state;
    state.instID = "Au(T+D)";
    state.tradeState = "5";
    mgr.HandleRevInstStateUpdate(state);
    Open("MA1", 1);
    Settle();
    EXPECT_EQ(Orders(), 0u);
    EXPECT_TRUE(comm.SentWith("4074").empty());
    EXPECT_TRUE(All().empty());

    // A again, the same day: his as he left them; the same match makes no
    // second pair, and his condition pre-order goes out as his order.
    LogIn(kCustomerA);
    // The pre-orders now come from A's section of the file. Five records with their old ids and
    // unsent states show that B's session neither altered nor removed them.
    const std::vector<PreOrderInfo> back = All();
    ASSERT_EQ(back.size(), left.size());
    for (const PreOrderInfo& r : back) {
        ASSERT_TRUE(left.count(r.id)) << r.id;
        const PreOrderInfo& was = left[r.id];
        EXPECT_EQ(r.kind, was.kind) << r.id;
        EXPECT_EQ(r.state, PreOrderInfo::kNotSent) << r.id;
        EXPECT_EQ(r.order.tradeType.direction, was.order.tradeType.direction) << r.id;
        EXPECT_NEAR(r.triggerPrice, was.triggerPrice, 1e-9) << r.id;
        EXPECT_EQ(r.MatchNo(), was.MatchNo()) << r.id;
    }
    EXPECT_EQ(stops.GetInstSettings().size(), 1u);
    EXPECT_EQ(stops.GetOrderPriceType(), 1);
    EXPECT_EQ(stops.GetAdjustTicks(), 2);
    // The handled numbers belong to the customer as well. A's own list still holds MA1, so the
    // repeated report adds nothing.
    Open("MA1", 1);
    EXPECT_EQ(All().size(), left.size());
    for (const PreOrderInfo& r : back)
        if (r.kind == PreOrderInfo::kCondition)
            EXPECT_EQ(mgr.SendOrder(r.id, 1), 0);
    // A buy that opens a position goes out under 4041. The account number in the request must be
    // A's, since B was logged in between.
    ASSERT_EQ(comm.SentWith("4041").size(), 1u);
    EXPECT_EQ(comm.SentWith("4041")[0].fields.GetValue("acct_no"), kCustomerA);
}

TEST_F(TwoCustomers, EachLoginIdHasASectionOfItsOwn)
{
    // The INI reader ignores case in names and ends a header at its "]".
    const char* const ids[] = {"c1", "C1", "c1]x", "c1%5Dx"};
    // All values are written before any is read, so two ids that shared a section would show up as
    // one overwriting the other. The last id is the third with its bracket percent-encoded, so
    // escaping only the bracket would make these two collide.
    for (const char* id : ids) {
        CGlobalMgr::Instance().SetLoginUserId(id);
        CPreOrderMgr::WritePreOrderKey("Cond", id);
    }
    for (const char* id : ids) {
        CGlobalMgr::Instance().SetLoginUserId(id);
        EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Cond"), id);
    }
    // An offline session of the same id (any login is taken offline) keeps
    // its own, and never reads the online customer's.
    CSysConfig::Instance().SetOffline(true);
    CGlobalMgr::Instance().SetLoginUserId("c1");
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Cond"), "");
    CPreOrderMgr::WritePreOrderKey("Cond", "offline");
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Cond"), "offline");
    CSysConfig::Instance().SetOffline(false);
    // The write made offline must have left the online value alone, and going back online must
    // find it again.
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Cond"), "c1");
    // Nobody logged in: nothing is kept for anyone.
    CGlobalMgr::Instance().SetLoginUserId(std::string());
    // Without a login id there is no section to write to. The check on the raw file makes sure
    // that the record was dropped and not put under some nameless section.
    CPreOrderMgr::WritePreOrderKey("Hand", "1|Au(T+D)|01|1|3|400.0000|2|0.000|3|0|09:30:00|0|∧");
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("Cond"), "");
    EXPECT_EQ(UserFile().find("09:30:00"), std::string::npos) << UserFile();
}

// A file of an earlier version: one section "PreOrder" for whoever logged in,
// and [Login] naming the last login. B logs in first, then A.
TEST_F(TwoCustomers, AnEarlierVersionsFileBelongsOnlyToTheCustomerItNames)
{
    struct Case
    {
        const char* userName;
        const char* loginType;
        const char* ownSection;  // A's section before the first login
        bool forA;
    };
    // Only the first case lets A inherit the shared section. The others fail for a reason each: no
    // name, a name that is not a login id, and an own section that already exists and must not be
    // overwritten. That own section spells out kCustomerA's number, so the two have to be changed
    // together.
    const Case cases[] = {
        {kCustomerA, "1", "", true},
        {"", "", "", false},                                                // names nobody
        {"1080000001", "2", "", false},                                     // a trading code, no login id
        {kCustomerA, "1", "[PreOrder_1000000001]\r\nStopPLSetting=0^0^0^0^\r\n", false},  // A has his own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userName) + "/" + c.loginType + "/" + c.ownSection);
        WriteUserFile(std::string("[Login]\r\nUserName=") + c.userName + "\r\nuser_id_type=" + c.loginType +
                      "\r\n[PreOrder]\r\nExchDate=" + kToday +
                      "\r\nHand=\r\nAuto=\r\nCond=7|Au(T+D)|01|1|3|400.0000|2|0.000|0|0|09:30:00|0|1|410.0000|1|∧"
                      "\r\nProfit=\r\nLoss=\r\nStopPLSetting=0^1^2^0^\r\n"
                      "InstSetting=InsID｜StopLossAjust｜StopProfitAjust｜DysAjust｜∧Au(T+D)ˇ6ˇ10ˇ4ˇ｜∧\r\n"
                      "HandledMatchNo=" + kToday + "^MO11^\r\n" + c.ownSection);
        // The file has just been replaced from outside, so the configuration has to read it again
        // before the next login.
        CSysConfig::Instance().Load(m_dir);
        std::vector<std::string> warnings;
        // Lower levels are more severe, so this keeps warnings and errors and leaves out the rest.
        CommLog::SetSink([&warnings](int level, const std::string& line) {
            if (level <= CommLog::kWarning)
                warnings.push_back(line);
        });
        LogIn(kCustomerB);
        // The sink refers to the local list of warnings, so it is taken off before that list goes
        // out of scope at the end of the round.
        CommLog::SetSink(nullptr);
        EXPECT_TRUE(All().empty());
        EXPECT_TRUE(stops.GetInstSettings().empty());
        EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("HandledMatchNo"), "");
        // B logs in first, and already then the shared section has to be settled for good: handed
        // to the customer it names or thrown away. Were it left in place, each later login would
        // face the same question again.
        EXPECT_EQ(OldValue("Cond"), "") << "the old section is emptied at the first login";
        EXPECT_EQ(OldValue("StopPLSetting"), "");
        bool logged = false;
        for (const std::string& line : warnings)
            logged = logged || line.find("丢弃旧版预埋单配置") != std::string::npos ||
                     line.find("旧版预埋单配置[PreOrder]未记录客户号登录, 丢弃") != std::string::npos;
        // Throwing a customer's orders away must leave a trace in the log; handing them over must
        // not be reported as a loss. Either of the two wordings counts.
        EXPECT_EQ(logged, !c.forA);

        LogIn(kCustomerA);
        const std::vector<PreOrderInfo> loaded = All();
        ASSERT_EQ(loaded.size(), c.forA ? 1u : 0u);
        EXPECT_EQ(stops.GetInstSettings().size(), c.forA ? 1u : 0u);
        EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("HandledMatchNo"), c.forA ? std::string(kToday) + "^MO11^" : "");
        if (c.forA) {
            // Id and trigger price come from the one condition record in the text above, so A
            // receives his record unchanged although B was the first to log in.
            EXPECT_EQ(loaded[0].id, 7);
            EXPECT_NEAR(loaded[0].triggerPrice, 410, 1e-9);
        }
        // The next round writes a new file, but the list in memory would carry over to it.
        mgr.ClearAll();
    }
}

}  // namespace
