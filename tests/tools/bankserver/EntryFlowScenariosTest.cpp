// The stand-in's entrust-flow scenarios, chosen by an order's lots: a fill in
// two steps, a return without order number, a cancel whose return never
// comes, and a refused cancel.

#include "StandInTestSupport.h"
#include "tools/bankserver/COrderReturnFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs orders and cancels through a bank server and an order return feed in one process, and
// checks what a logged-in client receives. Place and Cancel send requests and look at the direct
// answer, while NextOrder and CancelReturned wait for the returns that the feed broadcasts. An
// absence cannot be waited for, so CancelSeen and SeenBeforeNextOrder place one more order and
// look at what came before its return.
class EntryFlowScenarios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        // The bank must be started first: the feed is built on its broadcast link, and the client
        // logs in at that link's port.
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        COrderReturnFeed::Scenarios s;
        // The four lot numbers must differ from each other and from the 2 lots used for ordinary
        // orders, or one order would fall into two scenarios.
        s.partialLots = 6;
        s.partialRestMs = 100;
        s.noOrderNoLots = 9;
        s.withholdCancelLots = 7;
        s.refuseCancelLots = 8;
        m_feed->SetScenarios(s);
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
        // The tests start no thread for the feed, so it is polled while the client waits;
        // otherwise the delayed rest of a partial fill would not go out during a wait.
        m_client.SetIdle([this] { m_feed->PollOnce(); });
    }
    void TearDown() override
    {
        // The feed was built on the bank and its link, so it goes before the bank stops. After a
        // failed SetUp the pointer may still be null, which reset allows.
        m_feed.reset();
        m_bank.Stop();
    }

    // A deferred buy-to-open of that many lots; its local order number.
    std::string Place(int lots)
    {
        const CShortLinkServer::Received r =
            SendRecorded(m_bank, 2, "4041",
                         "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=451.80#entr_amount=" +
                             std::to_string(lots) + "#");
        EXPECT_EQ(AnswerCode(r), "00000000");
        m_feed->PollOnce();
        return AnswerFields(r).at("local_order_no");
    }
    Fields NextOrder(const std::string& local, const std::string& status)
    {
        // An empty result means that no such return came. The name is compared first, so that
        // fields of other kinds of message are not asked for with at(), which throws on a missing
        // key.
        return m_client.Next([&](const Fields& f) {
            return f.at("ApiName") == "onRecvRtnDeferOrder" && f.at("localOrderNo") == local &&
                   f.count("status") && f.at("status") == status;
        });
    }
    std::string Cancel(const std::string& orderNo)
    {
        return AnswerCode(SendRecorded(m_bank, 2, "4061", "oper_flag=1#cancel_order_no=" + orderNo + "#"));
    }
    bool CancelReturned(const std::string& orderNo)
    {
        return !m_client
                    .Next([&](const Fields& f) {
                        return f.at("ApiName") == "onRecvRtnDeferOrderCancel" && f.at("orderNo") == orderNo;
                    })
                    .empty();
    }
    // Whether anything matching came before the return of a fresh order,
    // which the link sends after whatever was due before it.
    bool SeenBeforeNextOrder(const std::function<bool(const Fields&)>& pred)
    {
        // Two lots match no scenario, so this order is sure to get a plain "o" return to wait for.
        const std::string sentinel = Place(2);
        EXPECT_FALSE(NextOrder(sentinel, "o").empty());
        for (const Fields& f : m_client.Seen())
            if (pred(f))
                return true;
        return false;
    }
    bool CancelSeen(const std::string& orderNo)
    {
        return SeenBeforeNextOrder([&](const Fields& f) {
            return f.at("ApiName") == "onRecvRtnDeferOrderCancel" && f.at("orderNo") == orderNo;
        });
    }

    CBankServer m_bank;
    std::unique_ptr<COrderReturnFeed> m_feed;
    BrcClient m_client;
};

TEST_F(EntryFlowScenarios, PartialFillsComePThenCAndACancelInBetweenEndsThem)
{
    const std::string local = Place(6);
    const Fields opened = NextOrder(local, "o");
    ASSERT_FALSE(opened.empty());
    const Fields partial = NextOrder(local, "p");
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(partial.at("remainAmount"), "3");
    EXPECT_EQ(partial.at("offSetFlag"), "0");
    EXPECT_FALSE(partial.at("applyTime").empty());
    const Fields done = NextOrder(local, "c");
    ASSERT_FALSE(done.empty()) << "the rest follows";
    EXPECT_EQ(done.at("remainAmount"), "0");
    // The fills are summed from what has already been received: 3 of 6 lots were left at "p" and 0
    // at "c", so the match volumes must total 6.
    int matched = 0;
    for (const Fields& f : m_client.Seen())
        if (f.at("ApiName") == "onRecvRtnDeferMatch" && f.at("localOrderNo") == local)
            matched += std::stoi(f.at("volume"));
    EXPECT_EQ(matched, 6);
    EXPECT_NE(Cancel(done.at("orderNo")), "00000000") << "a filled order is not cancelled";

    // Cancelled while partly filled: "d", and no "c" after it.
    const std::string second = Place(6);
    const Fields p2 = NextOrder(second, "p");
    ASSERT_FALSE(p2.empty());
    EXPECT_EQ(Cancel(p2.at("orderNo")), "00000000");
    EXPECT_TRUE(CancelReturned(p2.at("orderNo")));
    // 150 ms outlasts the 100 ms set for the rest, and the poll gives a fill that is due its
    // chance to go out. Without both, a missing "c" would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    m_feed->PollOnce();
    EXPECT_FALSE(SeenBeforeNextOrder([&](const Fields& f) {
        return f.at("ApiName") == "onRecvRtnDeferOrder" && f.at("localOrderNo") == second && f.at("status") == "c";
    }));
}

TEST_F(EntryFlowScenarios, ASecondReturnWithoutOrderNumber)
{
    const std::string local = Place(9);
    const Fields first = NextOrder(local, "o");
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(first.at("orderNo").empty());
    // The same filter must now give a later return, one in which the order number field is absent,
    // not merely empty; only the local number ties it to the order.
    const Fields second = NextOrder(local, "o");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.count("orderNo"), 0u);
    EXPECT_EQ(second.at("localOrderNo"), local);
}

TEST_F(EntryFlowScenarios, WithheldAndRefusedCancels)
{
    const Fields withheld = NextOrder(Place(7), "o");
    ASSERT_FALSE(withheld.empty());
    EXPECT_EQ(Cancel(withheld.at("orderNo")), "00000000") << "accepted";
    EXPECT_FALSE(CancelSeen(withheld.at("orderNo"))) << "but never reported";

    const Fields refused = NextOrder(Place(8), "o");
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(Cancel(refused.at("orderNo")), "00000000");
    EXPECT_FALSE(CancelSeen(refused.at("orderNo")));

    // The counter-check: with 2 lots the cancel is accepted and its return arrives, so the missing
    // returns above come from the lots chosen.
    const Fields plain = NextOrder(Place(2), "o");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(Cancel(plain.at("orderNo")), "00000000");
    EXPECT_TRUE(CancelReturned(plain.at("orderNo"))) << "other lots as ever";
}

} // namespace
