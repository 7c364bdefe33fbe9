// What the stand-in offers the positions panel and the match flow: one
// refusal of the next order of a code (the open half of a reverse), the
// flags that tell the kinds of its returns apart, and the positions of the
// demo customer on both sides with a forward position.

#include "StandInTestSupport.h"
#include "tools/bankserver/COrderReturnFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// The two bodies differ only in offset_flag, 1 here and 0 in kOpen, so side, price and amount play
// no part in which one is refused.
const char* const kClose = "b_market_id=02#prod_code=Au(T+D)#bs=s#offset_flag=1#entr_price=451.78#entr_amount=3#";
const char* const kOpen = "b_market_id=02#prod_code=Au(T+D)#bs=s#offset_flag=0#entr_price=451.78#entr_amount=3#";

// Orders go in through the bank, the feed turns them into returns when a test calls PollOnce, and
// m_client reads those returns from the broadcast.
class PosiStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the feed is built on the started bank and its broadcast, and the
        // client logs in before any order is sent, so no return is published without a listener.
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
        char dir[] = "/tmp/posi_standin_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_file = std::string(dir) + "/order_refuse_next";
        m_dir = dir;
    }
    void TearDown() override
    {
        // The feed refers to the bank and its broadcast, so it is destroyed before the bank stops.
        m_feed.reset();
        m_bank.Stop();
        // A refusal may already have removed the file, so a failure here is ignored. The directory
        // must be empty for rmdir.
        std::remove(m_file.c_str());
        rmdir(m_dir.c_str());
    }

    std::string Order(const std::string& code, const std::string& body)
    {
        return AnswerCode(SendRecorded(m_bank, 2, code, body));
    }

    CBankServer m_bank;
    std::unique_ptr<COrderReturnFeed> m_feed;
    BrcClient m_client;
    std::string m_dir;
    std::string m_file;
};

}  // namespace

TEST_F(PosiStandInTest, RefusesTheNextOrderOfACodeOnce)
{
    // The refusal waits for its own code: the 4043 order passes without using it up, and the first
    // 4042 order does.
    m_feed->RefuseNext("4042");
    EXPECT_EQ(Order("4043", kClose), "00000000") << "another code goes through";
    EXPECT_EQ(Order("4042", kOpen), "HJ5001");
    EXPECT_EQ(Order("4042", kOpen), "00000000") << "once only";
    // Three orders were sent and one was refused, which leaves 2. PollOnce counts orders here, not
    // the separate order and match messages.
    EXPECT_EQ(m_feed->PollOnce(), 2) << "the refused order has no returns";

    // The same through the file in the settings' folder.
    m_feed->SetRefuseNextFile(m_file);
    // The file names the code on a line of its own, and the line break does not keep it from
    // matching 4042.
    std::ofstream(m_file) << "4042\n";
    EXPECT_EQ(Order("4043", kClose), "00000000");
    EXPECT_EQ(access(m_file.c_str(), F_OK), 0) << "kept for its own code";
    EXPECT_EQ(Order("4042", kOpen), "HJ5001");
    EXPECT_NE(access(m_file.c_str(), F_OK), 0) << "removed by the refusal";
    EXPECT_EQ(Order("4042", kOpen), "00000000");
    // An empty file takes any order code.
    std::ofstream(m_file) << "";
    EXPECT_EQ(Order("4044", kClose), "HJ5001");
}

TEST_F(PosiStandInTest, ReturnsCarryTheKindOfTheirOrder)
{
    // One order to send, the names of the two returns it must cause, and the field and value by
    // which its match is recognised.
    struct Case
    {
        const char* code;
        const char* body;
        const char* orderName;
        const char* matchName;
        const char* flagName;
        const char* flag;
    };
    // 4045 and 4047 produce a match of the same name, so only middleFlag, 0 or 1, tells them
    // apart.
    const Case cases[] = {
        {"4043", kClose, "onRecvRtnDeferOrder", "onRecvRtnDeferMatch", "offsetFlag", "1"},
        {"4045", "b_market_id=02#prod_code=Au(T+D)#bs=b#deli_flag=1#entr_price=0#entr_amount=1#",
         "onRecvRtnDeferDeliveryAppOrder", "onRecvRtnDeferDeliveryAppMatch", "middleFlag", "0"},
        {"4047", "b_market_id=02#prod_code=Au(T+D)#bs=b#deli_flag=2#entr_price=0#entr_amount=2#",
         "onRecvRtnMiddleAppOrder", "onRecvRtnDeferDeliveryAppMatch", "middleFlag", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(Order(c.code, c.body), "00000000");
        // The feed and the client are shared by all cases, so each order is polled and its returns
        // read before the next one is sent.
        ASSERT_EQ(m_feed->PollOnce(), 1);
        const Fields order = m_client.NextNamed(c.orderName);
        const Fields match = m_client.NextNamed(c.matchName);
        // An empty result means the named return did not arrive; stopping here keeps the at()
        // calls below from throwing.
        ASSERT_FALSE(order.empty());
        ASSERT_FALSE(match.empty());
        EXPECT_EQ(match.at(c.flagName), c.flag);
        // The shared orderNo is what ties a match to its order.
        EXPECT_EQ(match.at("orderNo"), order.at("orderNo"));
        ASSERT_EQ(match.count("matchTime"), 1u);
        EXPECT_EQ(match.at("matchTime").size(), 6u) << "hhmmss";
    }
}

TEST_F(PosiStandInTest, PositionsOfTheDemoCustomerOnBothSidesAndForward)
{
    const Fields answer = AnswerFields(SendRecorded(m_bank, 3, "1020", "oper_flag=1#qry_defer=1#qry_forward=1#"));
    // In the search text below, the literal is split after each \xa6 because a hex escape takes in
    // every hex digit that follows, so a joined "\xa63" would be read as one escape.
    ASSERT_EQ(answer.count("htm_td_info"), 1u);
    ASSERT_EQ(answer.count("htm_t5_info"), 1u);
    // Au(T+D): three long, one short.
    EXPECT_NE(answer.at("htm_td_info").find("Au(T+D)\xa1\xa6" "3\xa1\xa6" "1\xa1\xa6"), std::string::npos)
        << "the answer travels in GBK";
    // Only the presence of the forward contract is checked, not its amounts.
    EXPECT_NE(answer.at("htm_t5_info").find("Au(T+5)"), std::string::npos);
}
