// What the stand-in offers a client's pre-orders: refusals that keep a fired
// stop armed, returns and matches of an accepted opening order, the answer to
// server stop orders, and trading states with a stale one among them.

#include "StandInTestSupport.h"
#include "tools/bankserver/COrderReturnFeed.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

class PreOrderStandInTest : public ::testing::Test
{
protected:
    // The steps build on each other: the feed is made on a running bank, and the client needs the
    // port of the started broadcast server. A failed ASSERT here makes gtest skip the test body,
    // so the tests use m_feed without a null check.
    void SetUp() override
    {
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
    }
    void TearDown() override
    {
        // The state test starts a stream and does not stop it itself, so it is ended here before
        // the feed and the bank go.
        m_bank.Broadcast().StopStream();
        m_feed.reset();
        m_bank.Stop();
    }

    CShortLinkServer::Received Send(const std::string& code, const std::string& body)
    {
        return SendRecorded(m_bank, 2, code, body);
    }

    CBankServer m_bank;
    // Held by pointer because it can be built only once the bank has started, and must be gone
    // before the bank stops.
    std::unique_ptr<COrderReturnFeed> m_feed;
    BrcClient m_client;
};

const char* const kDeferredOrder =
    "b_market_id=02#prod_code=Au(T+D)#bs=s#offset_flag=1#entr_price=451.70#entr_amount=2#";

TEST_F(PreOrderStandInTest, RefusedOrdersGetTheNamedAnswerAndNoReturns)
{
    struct Case
    {
        const char* section;
        const char* code;
    };
    // The shipped file's own refusal, the price-limit refusal a fired stop
    // stays armed on, and the built-in refusal for a section the file lacks.
    for (const Case& c :
         {Case{"", "HJ5001"}, Case{"order beyond limits", "HJ4013"}, Case{"no such section", "HJ5001"}}) {
        SCOPED_TRACE(c.section);
        // Each pass replaces the section set by the pass before. If the first setting stuck, the
        // second pass would still answer HJ5001 instead of HJ4013.
        m_feed->SetRefusedOrders("4043", c.section);
        const CShortLinkServer::Received refused = Send("4043", kDeferredOrder);
        EXPECT_EQ(AnswerCode(refused), c.code);
        EXPECT_FALSE(AnswerFields(refused).at("rsp_msg").empty());
        EXPECT_EQ(m_feed->PollOnce(), 0) << "a refused order has no returns";
    }
    // The refusal is for the chosen code only.
    EXPECT_EQ(AnswerCode(Send("4044", kDeferredOrder)), "00000000");
    // One, not four: the three refused 4043 orders have left nothing behind for a later poll.
    EXPECT_EQ(m_feed->PollOnce(), 1);
}

TEST_F(PreOrderStandInTest, AcceptedOpeningOrderGetsDeferredReturnAndMatchUnderItsLocalNumber)
{
    const CShortLinkServer::Received r =
        Send("4041", "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=400.00#entr_amount=1#");
    ASSERT_EQ(AnswerCode(r), "00000000");
    const std::string local = AnswerFields(r).at("local_order_no");
    ASSERT_FALSE(local.empty());
    // The result counts orders, not pushes: it is 1 although both an order return and a match are
    // read below.
    ASSERT_EQ(m_feed->PollOnce(), 1);
    const Fields order = m_client.NextNamed("onRecvRtnDeferOrder");
    const Fields match = m_client.NextNamed("onRecvRtnDeferMatch");
    ASSERT_FALSE(order.empty());
    ASSERT_FALSE(match.empty()) << "the match follows the order return";
    EXPECT_EQ(order.at("status"), "o");
    // The local number from the answer is what ties both pushes to the request; the order number
    // then ties the match to its order return.
    EXPECT_EQ(order.at("localOrderNo"), local);
    EXPECT_EQ(match.at("localOrderNo"), local);
    EXPECT_EQ(match.at("orderNo"), order.at("orderNo"));
    EXPECT_FALSE(match.at("matchNo").empty());
    EXPECT_EQ(match.at("buyOrSell"), "b");
    EXPECT_EQ(match.at("price"), "400.00");
    EXPECT_EQ(match.at("volume"), "1");
}

TEST_F(PreOrderStandInTest, ServerStopOrdersAreAnsweredByOperation)
{
    struct Case
    {
        const char* operFlag;
        const char* answeredFlag; // "" when the answer carries none
    };
    for (const Case& c : {Case{"2", "2"}, Case{"1", ""}}) {
        SCOPED_TRACE(c.operFlag);
        const CShortLinkServer::Received r =
            Send("4074", std::string("oper_flag=") + c.operFlag +
                             "#delegate_type=2#src_match_no=200001#prod_code=Au(T+D)#base_adjust_step=10#");
        EXPECT_EQ(AnswerCode(r), "00000000");
        const Fields answer = AnswerFields(r);
        // A missing field is compared as an empty string, since at() would throw for the answer to
        // operation 1.
        EXPECT_EQ(answer.count("oper_flag") ? answer.at("oper_flag") : std::string(), c.answeredFlag);
    }
    EXPECT_EQ(m_feed->PollOnce(), 0) << "a server stop order is no order of its own";
}

TEST_F(PreOrderStandInTest, StreamedStatesReachContinuousTradingAndRepeatAStaleOne)
{
    m_bank.Broadcast().SetStaleStates(true);
    // A burst of every instrument after every fourth quotation: 24
    // quotations give each instrument six state rounds.
    m_bank.Broadcast().StartStream(1000, 24, true, false, 4, 4);
    std::map<std::string, std::vector<std::string>> taken; // states a client takes, by instrument
    std::map<std::string, long long> newest;
    int stale = 0;
    bool staleRepeatsThePrevious = true;
    // Ends when no further state push comes; quotations in between are passed over by the filter.
    for (;;) {
        const Fields f = m_client.Next([](const Fields& p) {
            return p.count("ApiName") && p.at("ApiName").find("InstStateUpdate") != std::string::npos;
        });
        if (f.empty())
            break;
        const std::string id = f.at("instID");
        const long long seq = std::atoll(f.at("SequenceNo").c_str());
        auto it = newest.find(id);
        // A state is stale when its sequence number is not above the newest taken for the same
        // instrument. Say 2, 3 and 5 were taken: a stale push must then carry 3, the second from
        // the end. It is counted but not stored, so the list keeps the order a client would see.
        if (it != newest.end() && seq <= it->second) {
            ++stale;
            staleRepeatsThePrevious = staleRepeatsThePrevious && taken[id].size() >= 2 &&
                                      f.at("tradeState") == taken[id][taken[id].size() - 2];
            continue;
        }
        newest[id] = seq;
        taken[id].push_back(f.at("tradeState"));
    }
    // Without this the next check would pass even if no stale state had come.
    EXPECT_GT(stale, 0);
    EXPECT_TRUE(staleRepeatsThePrevious) << "a stale state is the one before the newest";
    for (const std::string& id : CBrcServer::Instruments()) {
        SCOPED_TRACE(id);
        // An instrument that got no state yields an empty list here and fails the size check,
        // which also keeps begin() + 4 within the list.
        const std::vector<std::string>& states = taken[id];
        ASSERT_GE(states.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
                  (std::vector<std::string>{"2", "3", "5", "6"}))
            << "the opening auction's matching is followed by continuous trading";
    }
}

} // namespace
