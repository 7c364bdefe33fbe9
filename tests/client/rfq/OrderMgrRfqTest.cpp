/*
 * Exercises the store that takes order, cancel and match pushes, decides which of them may change
 * what it holds, and reports accepted changes on the bus. Accepted pushes also queue a position
 * query and a funds refresh, which the tests count in the delayed-request queue. Store, instrument
 * table and sound setting are shared by the whole process, so the fixture clears the store before
 * and after each test.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/settings/CSysConfig.h"

namespace {

class OrderMgrRfqTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrderMgrRfq::Instance().Clear();
        CAlmRecordSet set;
        // Maps number 1001 to Au99.99_RFQ. The remaining-quantity rule and the instrument id of a
        // match both depend on this row.
        set.Parse(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}}));
        InstMgrRfq::Instance().Fill(set);
    }
    void TearDown() override
    {
        OrderMgrRfq::Instance().Clear();
        // The setting outlives the test, and a file name left here would make later matches
        // publish sound messages.
        CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile.clear();
    }

    static CBroadcastPacket Order(const std::string& local, const std::string& state, BrcFields more = {})
    {
        BrcFields f = {{"ApiName", "onRecVtCBonRtnT202"}, {"quoteLocalOrderNo", local}, {"orderStatus", state},
                       {"instID", "Au99.99_RFQ"},         {"price", "452.35"},          {"quantity", "5"},
                       {"buyOrSell", "b"},                {"rfqTradeType", "s"},         {"dueDate", "20261221"}};
        // A field given in more takes the place of the default with the same name, and a new name
        // is appended. This keeps each name single in the packet.
        for (const auto& kv : more) {
            bool replaced = false;
            for (auto& existing : f)
                if (existing.first == kv.first) {
                    existing.second = kv.second;
                    replaced = true;
                }
            if (!replaced)
                f.push_back(kv);
        }
        return MakeBrc(f);
    }
    static RfqOrderInfo Stored(const std::string& local)
    {
        RfqOrderInfo o;
        // The local order number is the lookup key; GetOrder fills in the rest of the record.
        o.quoteLocalOrderNo() = local;
        EXPECT_TRUE(OrderMgrRfq::Instance().GetOrder(o)) << local;
        return o;
    }

    rfqtest::QueueReset queue;
};

TEST_F(OrderMgrRfqTest, OrderPushRules)
{
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    BusRecorder bus({RfqBusMsg::kOrder});

    // "1", "o", "1": the second "1" is ignored.
    store.OnOrderPush(Order("L1", "1"));
    store.OnOrderPush(Order("L1", "o", {{"quoteOrderNo", "E1"}, {"RspMsg", "已报入交易所"}}));
    store.OnOrderPush(Order("L1", "1"));
    EXPECT_EQ(Stored("L1").orderStatus(), "o");
    // Three pushes but two messages: the ignored one is not published either.
    EXPECT_EQ(bus.Count(RfqBusMsg::kOrder), 2);
    // A later empty order number and a short message keep the stored ones.
    store.OnOrderPush(Order("L1", "p", {{"RspMsg", "ok"}}));
    // The push carried no order number at all, so E1 must come from the earlier one.
    EXPECT_EQ(Stored("L1").quoteOrderNo(), "E1");
    EXPECT_EQ(Stored("L1").RspMsg(), "已报入交易所");
    EXPECT_EQ(Stored("L1").orderStatus(), "p");
    // A message replaces the stored one only beyond three bytes.
    store.OnOrderPush(Order("L1", "p", {{"RspMsg", "abc"}}));
    EXPECT_EQ(Stored("L1").RspMsg(), "已报入交易所");
    store.OnOrderPush(Order("L1", "p", {{"RspMsg", "abcd"}}));
    EXPECT_EQ(Stored("L1").RspMsg(), "abcd");

    // A stored "d" ignores a return "o": no message, no refresh.
    store.OnOrderPush(Order("L2", "d"));
    // The "d" push has queued requests of its own. Dropping them lets the count of 0 below speak
    // for the ignored push alone.
    CDelayReqHandler::Instance().DropQueued();
    const int before = bus.Count(RfqBusMsg::kOrder);
    store.OnOrderPush(Order("L2", "o"));
    EXPECT_EQ(Stored("L2").orderStatus(), "d");
    EXPECT_EQ(bus.Count(RfqBusMsg::kOrder), before);
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 0);

    // A failure answer code turns "o" into "2"; no code counts as success.
    store.OnOrderPush(Order("L3", "o", {{"RspCode", "RSP100023"}}));
    // The pushed state is "o"; the store itself replaces it because of the answer code.
    EXPECT_EQ(Stored("L3").orderStatus(), "2");
    store.OnOrderPush(Order("L4", "o", {{"RspCode", ""}}));
    EXPECT_EQ(Stored("L4").orderStatus(), "o");

    // "NodeType" "50" gives bourse "05", any other "01".
    store.OnOrderPush(Order("L5", "o", {{"NodeType", "50"}}));
    store.OnOrderPush(Order("L6", "o", {{"NodeType", "10"}}));
    EXPECT_EQ(Stored("L5").fields.key.bourseId, "05");
    EXPECT_EQ(Stored("L6").fields.key.bourseId, "01");

    // The order list keeps arrival order; groups filter it.
    std::vector<RfqOrderInfo> open;
    store.GetOrders(open, 1);
    // Group 1 holds L1 in state "p" and L4, L5 and L6 in state "o". Group 2 below holds L2 in "d"
    // and L3 in "2", which makes six orders in all.
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0].quoteLocalOrderNo(), "L1");
    std::vector<RfqOrderInfo> ended;
    store.GetOrders(ended, 2);
    EXPECT_EQ(ended.size(), 2u);

    // Every final state ignores a later return: matched, failed, cancelled, stopped.
    for (const char* final : {"c", "2", "d", "s"}) {
        const std::string local = std::string("F") + final;
        store.OnOrderPush(Order(local, final));
        store.OnOrderPush(Order(local, "o"));
        EXPECT_EQ(Stored(local).orderStatus(), final);
    }
}

TEST_F(OrderMgrRfqTest, RemainingQuantityFollowsOnlyRfqInstruments)
{
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    // Each case stores a remainder of 5 at 093000 and then pushes a second one at 093005. For
    // "1001" a larger remainder is refused together with its time, so 7 leaves 5 and 093000, while
    // 3 is taken. For an instrument id of the table the 7 is taken too.
    const struct
    {
        const char* inst;
        const char* second;  // remaining quantity of the second push (the first has 5)
        int32_t remain;
        const char* time;
    } cases[] = {{"1001", "7", 5, "093000"},  // a number, not an instrument id of the table: never grows
                 {"1001", "5", 5, "093005"},  // the same remainder: the push's apply time is taken
                 {"1001", "3", 3, "093005"},
                 {"Au99.99_RFQ", "7", 7, "093005"}};
    int n = 0;
    for (const auto& c : cases) {
        // A new local number for each case keeps the cases from meeting each other's stored order.
        const std::string local = "R" + std::to_string(n++);
        store.OnOrderPush(Order(local, "o", {{"instID", c.inst}, {"remainQuantity", "5"}, {"applyTime", "093000"}}));
        store.OnOrderPush(
            Order(local, "o", {{"instID", c.inst}, {"remainQuantity", c.second}, {"applyTime", "093005"}}));
        EXPECT_EQ(Stored(local).remainQuantity(), c.remain) << c.inst << " " << c.second;
        EXPECT_EQ(Stored(local).applyTime(), c.time) << c.inst << " " << c.second;
    }
    // Without "remainQuantity" the quantity stands for it.
    store.OnOrderPush(Order("R9", "o"));
    EXPECT_EQ(Stored("R9").remainQuantity(), 5);
}

TEST_F(OrderMgrRfqTest, CancelsAndRefreshes)
{
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    BusRecorder bus({RfqBusMsg::kCancel});
    std::string pushedState;
    // The state is copied inside the callback, since the message only carries a pointer to the
    // record.
    bus.hook = [&pushedState](int, WPARAM w, LPARAM, int) {
        pushedState = reinterpret_cast<const RfqCancelInfo*>(w)->orderStatus;
    };
    store.OnOrderPush(Order("C1", "o"));
    store.OnOrderPush(Order("C2", "c"));
    // A burst of changes queues one position query and one funds refresh.
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
    EXPECT_EQ(rfqtest::CountQueued("ReqCustomInfo"), 1);
    // The funds refresh is the last request queued, behind the position query, and is marked by
    // this parameter.
    EXPECT_EQ(CDelayReqHandler::Instance().Queued().back().GetParam("qry_fund"), "1");

    // The pushed state "x" is not taken over: a successful cancel stores "d" and publishes "d".
    store.OnCancelPush(MakeBrc({{"quoteLocalOrderNo", "C1"}, {"orderStatus", "x"}, {"RspMsg", "撤单成功"}}));
    EXPECT_EQ(Stored("C1").orderStatus(), "d");
    EXPECT_EQ(Stored("C1").RspMsg(), "撤单成功");
    EXPECT_EQ(pushedState, "d");
    EXPECT_EQ(bus.Count(RfqBusMsg::kCancel), 1);

    // A fully matched order keeps its state.
    store.OnCancelPush(MakeBrc({{"quoteLocalOrderNo", "C2"}, {"orderStatus", "d"}}));
    // "c" is final, so even a cancel push with state "d" cannot turn a matched order into a
    // cancelled one.
    EXPECT_EQ(Stored("C2").orderStatus(), "c");
    // An unknown order: no 132, the refresh is asked all the same.
    CDelayReqHandler::Instance().DropQueued();
    store.OnCancelPush(MakeBrc({{"quoteLocalOrderNo", "NONE"}}));
    EXPECT_EQ(bus.Count(RfqBusMsg::kCancel), 1);
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
    EXPECT_EQ(rfqtest::CountQueued("ReqCustomInfo"), 1);
}

TEST_F(OrderMgrRfqTest, MatchesAreStoredOncePerPair)
{
    OrderMgrRfq& store = OrderMgrRfq::Instance();
    // A sound message is published only when a file is named here, so it must be set before the
    // first match.
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile = "deal.wav";
    BusRecorder bus({RfqBusMsg::kMatch, BusMsgId::kPlaySound});
    auto match = [&store](const std::string& matchNo, const std::string& orderNo) {
        store.OnMatchPush(MakeBrc({{"quoteMatchNo", matchNo}, {"quoteOrderNo", orderNo}, {"instID", "1001"},
                                   {"matchPrice", "452.35"}, {"tradeVolume", "3"}, {"buyOrSell", "b"},
                                   {"quoteLocalOrderNo", "L1"}, {"NodeType", "50"}}));
    };
    match("M1", "E1");
    match("M1", "E1");
    // The repeated pair gives no second match message, no second sound and no further position
    // query.
    EXPECT_EQ(bus.Count(RfqBusMsg::kMatch), 1);
    EXPECT_EQ(bus.Count(BusMsgId::kPlaySound), 1);
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
    // Two pairs whose texts run together alike are two matches.
    match("12", "3");
    match("1", "23");
    EXPECT_EQ(bus.Count(RfqBusMsg::kMatch), 3);
    EXPECT_TRUE(store.HasMatch("12", "3"));
    EXPECT_TRUE(store.HasMatch("1", "23"));
    EXPECT_FALSE(store.HasMatch("1", "2"));

    std::vector<RfqMatchInfo> matches;
    store.GetMatches(matches);
    ASSERT_EQ(matches.size(), 3u);
    // Matches come back in arrival order, so index 0 is M1. It was pushed with the number 1001 and
    // is stored under the instrument id.
    EXPECT_EQ(matches[0].fields.key.instID, "Au99.99_RFQ");  // the number read through the table
    EXPECT_EQ(matches[0].fields.key.bourseId, "05");
    EXPECT_DOUBLE_EQ(matches[0].fields.price, 452.35);
    EXPECT_EQ(matches[0].fields.quantity, 3);

    // No sound file: no sound message.
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile.clear();
    match("M9", "E9");
    // The count stays at 3 from M1, "12" and "1": M9 is a new match, yet it adds no sound.
    EXPECT_EQ(bus.Count(BusMsgId::kPlaySound), 3);
}

TEST(RfqHelpers, TextsAndMarks)
{
    // Only "f" is added here. The unlisted code "z" appears as itself in the text, and an empty
    // side leaves the buy or sell word out.
    CCodeTableMgr::Instance().AddCode("b_rfqtradetype", CodeItem{"f", "远期"});
    EXPECT_EQ(RfqDirectionText("b", "f"), "询价远期买入");
    EXPECT_EQ(RfqDirectionText("s", "z"), "询价z卖出");
    EXPECT_EQ(RfqDirectionText("", "f"), "询价远期");
    EXPECT_EQ(FormatRfqPrice(1234.5), "1,234.500");
    // Three decimals with the half rounded up: 0.0005 becomes 0.001.
    EXPECT_EQ(FormatRfqPrice(0.0005), "0.001");
    // The empty marks are particular values, not limits: 88888.8 and 8888888 come close to them
    // and still count as real.
    EXPECT_TRUE(IsRfqEmptyPrice(88888.8885));
    EXPECT_FALSE(IsRfqEmptyPrice(88888.8));
    EXPECT_TRUE(IsRfqEmptyVolume(88888888));
    EXPECT_FALSE(IsRfqEmptyVolume(8888888));

    CAlmRecordSet rows;
    rows.Parse(rfqtest::TableText({"acctno", "clientid", "opacctno", "opclientid"}, {{"", "C1", "OA", "OC"}}));
    // Side "b" reads acctno, which is empty here, and falls back to clientid. Side "s" finds
    // opacctno filled and does not need opclientid. Any other side, such as "x", yields no
    // account.
    EXPECT_EQ(RfqSideAccount(rows, 0, "b"), "C1");
    EXPECT_EQ(RfqSideAccount(rows, 0, "s"), "OA");
    EXPECT_EQ(RfqSideAccount(rows, 0, "x"), "");
}

}  // namespace
