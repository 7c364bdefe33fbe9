// The margin-RFQ match flow: one row per match key, newest on top, the
// code-table texts, and the messages that empty and refill it.

#include <gtest/gtest.h>

#include "tests/client/rfq/RfqListsTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/MatchFlowRfq.h"
#include "client/rfq/RfqBusMsg.h"

#include <memory>
#include <thread>

namespace {

using rfqtest::MatchPush;
using rfqtest::Pump;
using V = std::vector<std::string>;

// Pushes go through the order store, which publishes what is new; the list under test picks that
// up and is read only after Pump.
class MatchFlowRfqTest : public rfqtest::ListsFixture
{
protected:
    void Match(const std::string& matchNo, const std::string& orderNo, BrcFields more = {})
    {
        OrderMgrRfq::Instance().OnMatchPush(MatchPush(matchNo, orderNo, std::move(more)));
        Pump();
    }
    V Rows(const MatchFlowRfq& flow) { return Column(*flow.Table(), "matchNo"); }
    void Publish(int id, const void* w)
    {
        // The message carries a bare pointer to the caller's object, so Pump runs before
        // returning, while that object still exists.
        CMessageBus::Instance().Publish(id, reinterpret_cast<WPARAM>(w), 0, 1);
        Pump();
    }
};

TEST_F(MatchFlowRfqTest, OneRowPerMatchNewestOnTop)
{
    Match("M1", "E1");
    MatchFlowRfq flow;
    EXPECT_EQ(Rows(flow), (V{"M1"}));  // what the store held at construction
    Match("M2", "E1", {{"matchTime", "093502"}, {"tradeVolume", "2"}});
    Match("M2", "E1");  // the same match again
    // The same match number of another order is another match.
    Match("M2", "E2", {{"instID", "9999"}});
    // Four pushes leave three rows: the repeated M2 of E1 adds none, while M2 of E2 is a separate
    // match and goes on top.
    EXPECT_EQ(Rows(flow), (V{"M2", "M2", "M1"}));
    EXPECT_EQ(Column(*flow.Table(), "orderNo"), (V{"E2", "E1", "E1"}));
    // The number 9999 has no instrument in the table, so its cell stays empty instead of showing
    // the number.
    EXPECT_EQ(Column(*flow.Table(), "instCode"), (V{"", "Au99.99_RFQ", "Au99.99_RFQ"}));
    EXPECT_EQ(Column(*flow.Table(), "matchTime"), (V{"09:32:01", "09:35:02", "09:32:01"}));
    EXPECT_EQ(Column(*flow.Table(), "amount"), (V{"1", "2", "1"}));
    // Row 1 is M2 of E1, because M2 of E2 took row 0; the row key therefore needs both numbers.
    EXPECT_EQ(flow.RowKey(1), MatchHeadRecord::MakeKey("M2", "E1"));
}

TEST_F(MatchFlowRfqTest, CellsFromTheCodeTables)
{
    MatchFlowRfq flow;
    // Single-letter codes and flags are pushed here, and the cells below must show their texts.
    // The price 1.2345 is rounded to three decimals and shown as 1.235, while dueDate stays as
    // pushed.
    Match("M1", "E1",
          {{"buyOrSell", "s"}, {"rfqTradeType", "w"}, {"tradeOrRegist", "1"}, {"matchType", "0"},
           {"nearOrFar", "f"}, {"forceOrderFlag", "1"}, {"associatedSwapId", "S77"}, {"matchPrice", "1.2345"},
           {"ternorName", "1M"}, {"dueDate", "20270118"}});
    const GtTableWidget& t = *flow.Table();
    const struct
    {
        const char* column;
        const char* text;
    } cells[] = {{"exchType", "询价掉期卖出"}, {"price", "1.235"},  {"bs", "卖"},
                 {"orderOrReg", "登记"},       {"matchType", "询价成交"}, {"nearOrFar", "远端"},
                 {"forceOrderFlag", "强平"},   {"associatedSwapId", "S77"}, {"ternorName", "1M"},
                 {"dueDate", "20270118"}};
    for (const auto& c : cells)
        EXPECT_EQ(t.GetCellText(0, c.column), c.text) << c.column;
}

TEST_F(MatchFlowRfqTest, ClearingAndRefilling)
{
    Match("M1", "E1");
    Match("M2", "E1");
    MatchFlowRfq flow;
    // Only the bourse id differs between the two messages: "02" leaves the rows alone and "01"
    // empties the list.
    SysInitInfo other{"02", "20261216", "20261217"};
    Publish(BusMsgId::kSysInit, &other);
    EXPECT_EQ(Rows(flow), (V{"M2", "M1"}));
    SysInitInfo gold{"01", "20261216", "20261217"};
    Publish(BusMsgId::kSysInit, &gold);
    EXPECT_TRUE(Rows(flow).empty());

    // Emptying the list does not empty the store, so the store still takes this match as a repeat.
    Match("M1", "E1");  // known to the store: the repeat publishes nothing
    EXPECT_TRUE(Rows(flow).empty());
    Match("M3", "E1");
    EXPECT_EQ(Rows(flow), (V{"M3"}));
    Publish(RfqBusMsg::kClearLists, nullptr);
    EXPECT_TRUE(Rows(flow).empty());

    const std::string otherList = "EntrFlowRfq";
    Publish(BusMsgId::kColumnsChanged, &otherList);
    EXPECT_TRUE(Rows(flow).empty());
    // A column change naming this list reloads it from the store, which brings back M1 and M2
    // although they were cleared from view. The other list's name above has no effect.
    const std::string list = "MatchFlowRfq";
    Publish(BusMsgId::kColumnsChanged, &list);
    EXPECT_EQ(Rows(flow), (V{"M3", "M2", "M1"}));
}

TEST_F(MatchFlowRfqTest, MatchesFromTheBroadcastThreadApplyInArrivalOrder)
{
    MatchFlowRfq flow;
    // The thread ends before Pump runs, so all 50 matches are waiting when the list first handles
    // them. Newest on top then puts M49 first and M0 last, provided the order of arrival was kept.
    std::thread broadcast([] {
        for (int i = 0; i < 50; ++i)
            OrderMgrRfq::Instance().OnMatchPush(MatchPush("M" + std::to_string(i), "E1"));
    });
    broadcast.join();
    Pump();
    const V rows = Rows(flow);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front(), "M49");
    EXPECT_EQ(rows.back(), "M0");
}

}  // namespace
