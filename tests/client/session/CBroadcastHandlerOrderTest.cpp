/*
 * Drives the order, cancel and match handlers of CBroadcastHandler with hand-made packets and
 * checks the order book in COrderHandler, the bus messages, the user message list and the queue of
 * delayed refreshes. The fixture holds one local number and one order number; DeferOrder,
 * DeferMatch and Stored work on that pair, so an order, its cancel and its match meet in the book.
 * A test that needs another order assigns a new number to local, or calls SetUp again for a fresh
 * pair and an empty book. The tip switch and sound file in CSysConfig are global and are reset
 * around each test.
 */
#include "tests/client/BrcTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CBroadcastHandler.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The set of local order numbers seen lives for the whole process, so every
// test takes numbers of its own.
std::string UniqueNo(const std::string& tag)
{
    static std::atomic<int> counter{0};
    return "ord" + std::to_string(++counter) + tag;
}

class BroadcastOrderTest : public ::testing::Test
{
protected:
    // Tests with a case table call this again for each row, so it has to stay repeatable within
    // one test.
    void SetUp() override
    {
        COrderHandler::Instance().Clear();
        CSysConfig::Instance().m_TipsAndFeedBackDealSucceed = false;
        CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile.clear();
        local = UniqueNo("L");
        orderNo = UniqueNo("O");
    }
    void TearDown() override
    {
        CSysConfig::Instance().m_TipsAndFeedBackDealSucceed = false;
        CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile.clear();
        COrderHandler::Instance().Clear();
        // The handlers queue refreshes; none may reach another test.
        CDelayReqHandler::Instance().DropQueued();
    }

    // Looks the order up by the current value of local. A miss is reported but does not stop the
    // test, since a method that returns a value cannot use ASSERT; the caller then goes on with
    // whatever the OrderInfo holds.
    OrderInfo Stored() const
    {
        OrderInfo order;
        EXPECT_TRUE(COrderHandler::Instance().GetOrderByLocalNo(local, order));
        return order;
    }

    void DeferOrder(const std::string& status, const BrcFields& extra = {})
    {
        CBroadcastPacket p = MakeBrc({{"ApiName", "onRecvRtnDeferOrder"}, {"instID", "Au(T+D)"},
                                      {"localOrderNo", local}, {"orderNo", orderNo}, {"buyOrSell", "b"},
                                      {"offSetFlag", "0"}, {"price", "451.5"}, {"amount", "2"},
                                      {"remainAmount", "2"}, {"status", status}});
        for (const auto& [k, v] : extra)
            p.SetString(k, v);
        CBroadcastHandler::onRecvDeferOrder(p);
    }

    // The match number together with orderNo identifies a match, so two packets with the same
    // matchNo are a repetition of one match. The amount travels as "volume" here, while the order
    // above uses "amount".
    CBroadcastPacket DeferMatch(const std::string& matchNo)
    {
        return MakeBrc({{"ApiName", "onRecvRtnDeferMatch"}, {"instID", "Au(T+D)"}, {"localOrderNo", local},
                        {"orderNo", orderNo}, {"matchNo", matchNo}, {"buyOrSell", "b"}, {"offsetFlag", "0"},
                        {"price", "451.5"}, {"volume", "2"}, {"matchTime", "101500"}});
    }

    std::string local;
    std::string orderNo;
};

} // namespace

TEST_F(BroadcastOrderTest, AnswerCodeOtherThanSuccessRejectsTheOrderWithOneMessage)
{
    struct Case
    {
        const char* rspCode; // nullptr: field missing
        const char* status;
        bool message;
    };
    // A missing or empty code counts as success. The filled code other than RSP000000 gives status
    // "2", although the packet itself says "o".
    const Case cases[] = {{"RSP000000", "o", false}, {nullptr, "o", false}, {"RSP999999", "2", true},
                          {"", "o", false}};
    for (const Case& c : cases) {
        SetUp();
        // SetUp does not empty the message list, so the check is on its growth. Ids run from 0 in
        // step with the size, which makes Size() - 1 the newest message.
        const int before = CSysMsgList::Instance().Size();
        if (c.rspCode)
            DeferOrder("o", {{"RspCode", c.rspCode}, {"RspMsg", "资金不足"}});
        else
            DeferOrder("o");
        EXPECT_EQ(Stored().status, c.status) << (c.rspCode ? c.rspCode : "(missing)");
        ASSERT_EQ(CSysMsgList::Instance().Size(), before + (c.message ? 1 : 0));
        if (c.message) {
            SysMsgInfo msg;
            ASSERT_TRUE(CSysMsgList::Instance().GetById(CSysMsgList::Instance().Size() - 1, msg));
            EXPECT_EQ(msg.title, "报单错误提示");
            EXPECT_EQ(msg.kind, 1);
            EXPECT_NE(msg.content.find("本地报单号：" + local), std::string::npos);
            EXPECT_NE(msg.content.find("资金不足"), std::string::npos);
        }
    }
}

TEST_F(BroadcastOrderTest, LongAnswerTextReachesTheMessageWhole)
{
    // A text of 3000 characters would not survive a formatting buffer of common size, so finding
    // it whole shows that nothing cuts it.
    const std::string longText(3000, 'x');
    DeferOrder("o", {{"RspCode", "RSP1"}, {"RspMsg", longText}});
    SysMsgInfo msg;
    ASSERT_TRUE(CSysMsgList::Instance().GetById(CSysMsgList::Instance().Size() - 1, msg));
    EXPECT_NE(msg.content.find(longText), std::string::npos);
}

TEST_F(BroadcastOrderTest, OrderFieldsFallBackToTheOtherSpellings)
{
    // Several fields come under their second name. A "price" of 0 counts as not given, so "Price"
    // supplies 12.5. The side "s" becomes direction 2, and the bourse "01" is filled in without
    // being sent.
    CBroadcastPacket p = MakeBrc({{"localOrderID", local}, {"instID", "Au99.99"}, {"buyOrSell", "s"},
                                  {"price", "0"}, {"Price", "12.5"}, {"quantity", "3"}, {"remainQuantity", "3"},
                                  {"order_type", "1"}, {"orderStatus", "o"}});
    CBroadcastHandler::onRecvSpotOrder(p);
    const OrderInfo o = Stored();
    EXPECT_DOUBLE_EQ(o.req.price, 12.5);
    EXPECT_EQ(o.req.amount, 3);
    EXPECT_EQ(o.remainAmount, 3);
    EXPECT_EQ(o.req.orderType, "1");
    EXPECT_EQ(o.status, "o");
    EXPECT_EQ(o.req.tradeType.direction, 2);
    EXPECT_EQ(o.req.tradeType.kind, 1);
    EXPECT_EQ(o.req.ins.bourseId, "01");
}

TEST_F(BroadcastOrderTest, InstrumentNumberStandsInForAMissingInstrumentId)
{
    CInstMgr::Instance().SetInstNo("7001", "Ag(T+D)");
    // Order, cancel of an order the book never saw, and match: each translates "instNo".
    CBroadcastPacket order = MakeBrc({{"localOrderNo", local}, {"orderNo", orderNo}, {"instNo", "7001"},
                                      {"status", "o"}, {"offSetFlag", "0"}});
    CBroadcastHandler::onRecvDeferOrder(order);
    EXPECT_EQ(Stored().req.ins.prodCode, "Ag(T+D)");

    local = UniqueNo("L");
    // Both numbers are fresh, so the cancel cannot be tied to the order stored above. It has to
    // build an order of its own, and that order needs the instrument.
    CBroadcastPacket cancel = MakeBrc({{"localOrderNo", local}, {"orderNo", UniqueNo("O")}, {"instNo", "7001"},
                                       {"status", "d"}});
    CBroadcastHandler::onRecvRtnDeferOrderCancel(cancel);
    EXPECT_EQ(Stored().req.ins.prodCode, "Ag(T+D)");

    CBroadcastPacket match = DeferMatch("N1");
    // Emptying the id is enough to bring "instNo" into play; the field need not be absent.
    match.SetString("instID", "");
    match.SetString("instNo", "7001");
    CBroadcastHandler::onRecvRtnDeferMatch(match);
    ASSERT_EQ(COrderHandler::Instance().GetMatches().size(), 1u);
    EXPECT_EQ(COrderHandler::Instance().GetMatches()[0].req.ins.prodCode, "Ag(T+D)");

    // An unknown number leaves the id empty; the order is stored all the same.
    local = UniqueNo("L");
    CBroadcastPacket unknown = MakeBrc({{"localOrderNo", local}, {"instNo", "9999"}, {"status", "o"}});
    CBroadcastHandler::onRecvSpotOrder(unknown);
    EXPECT_EQ(Stored().req.ins.prodCode, "");
}

TEST_F(BroadcastOrderTest, OrderKindOfEachBusiness)
{
    struct Case
    {
        void (*handler)(CBroadcastPacket&);
        const char* offSetFlag;
        int kind;
    };
    // For deferred orders offSetFlag picks the kind: 0, 1, 2, 3 and 4 give 3, 4, 7, 5 and 6, and
    // the unknown 9 gives 0. The same flag "2" that makes 7 for a deferred order gives 8 and 9 in
    // the last two handlers.
    const Case cases[] = {
        {&CBroadcastHandler::onRecvSpotOrder, "0", 1},
        {&CBroadcastHandler::onRecvForwardOrder, "0", 2},
        {&CBroadcastHandler::onRecvDeferOrder, "0", 3},
        {&CBroadcastHandler::onRecvDeferOrder, "1", 4},
        {&CBroadcastHandler::onRecvDeferOrder, "2", 7},
        {&CBroadcastHandler::onRecvDeferOrder, "3", 5},
        {&CBroadcastHandler::onRecvDeferOrder, "4", 6},
        {&CBroadcastHandler::onRecvDeferOrder, "9", 0},
        {&CBroadcastHandler::onRecvDeferDeliveryAppOrder, "2", 8},
        {&CBroadcastHandler::onRecvMiddleAppOrder, "2", 9},
    };
    for (const Case& c : cases) {
        SetUp();
        CBroadcastPacket p = MakeBrc({{"localOrderNo", local}, {"offSetFlag", c.offSetFlag}, {"status", "o"}});
        c.handler(p);
        EXPECT_EQ(Stored().req.tradeType.kind, c.kind) << c.offSetFlag;
    }
}

TEST_F(BroadcastOrderTest, FinalOrderIsNotChangedByALaterReturn)
{
    DeferOrder("c");
    BusRecorder bus({BusMsgId::kOrder});
    DeferOrder("o");
    EXPECT_EQ(Stored().status, "c");
    EXPECT_EQ(bus.Count(BusMsgId::kOrder), 0);
    // An open order does not go back to "1" (sent) either.
    local = UniqueNo("L");
    // Only local is new; orderNo is still that of the final order above. The local number makes
    // this a separate order, so the final one does not block it.
    DeferOrder("o");
    DeferOrder("1");
    EXPECT_EQ(Stored().status, "o");
}

TEST_F(BroadcastOrderTest, ReturnsAndMatchesQueueTheRefreshOfTheirKind)
{
    // The delayed-request thread does not run here: what the handlers post stays queued.
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    // Stopping comes before dropping: a running thread could take a posted request off the queue
    // before the test looks at it.
    delayed.StopAndJoin();
    delayed.DropQueued();
    DeferOrder("o");
    auto queued = delayed.Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].action, "ReqCustomInfo");
    EXPECT_EQ(queued[0].params, (std::map<std::string, std::string>{
                                    {"bourse_id", "01"}, {"qry_fund", "1"}, {"qry_defer", "1"}}));

    // A final order takes no later return and asks for nothing.
    delayed.DropQueued();
    DeferOrder("c");
    // The step from "o" to "c" is a real change and may queue a refresh of its own, which must be
    // gone before the final state is tried.
    delayed.DropQueued();
    DeferOrder("o");
    EXPECT_TRUE(delayed.Queued().empty());

    // A match is refreshed once; its repetition and a match of kind 0 ask for nothing.
    CBroadcastPacket m = DeferMatch("R1");
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    ASSERT_EQ(delayed.Queued().size(), 1u);
    delayed.DropQueued();
    // A new match number is needed here: with R1 the handler would drop the match as a repetition,
    // and the empty queue would say nothing about kind 0.
    CBroadcastPacket unknownKind = DeferMatch("R2");
    unknownKind.SetString("offsetFlag", "9");
    CBroadcastHandler::onRecvRtnDeferMatch(unknownKind);
    EXPECT_TRUE(delayed.Queued().empty());
}

TEST_F(BroadcastOrderTest, CancelOfAKnownOrderChangesItsStateOnBus3)
{
    DeferOrder("o");
    BusRecorder bus({BusMsgId::kOrder, BusMsgId::kOrderState});
    std::string seenLocal;
    bus.hook = [&](int id, WPARAM w, LPARAM, int) {
        if (id == BusMsgId::kOrderState)
            seenLocal = reinterpret_cast<const OrderCancelRtn*>(w)->localOrderNo;
    };
    CBroadcastPacket p = MakeBrc({{"orderNo", orderNo}, {"localOrderID", local}, {"orderStatus", "d"},
                                  {"RspMsg", "已撤单"}, {"instID", "Au(T+D)"}});
    CBroadcastHandler::onRecvRtnDeferOrderCancel(p);
    EXPECT_EQ(Stored().status, "d");
    EXPECT_EQ(Stored().RspMsg, "已撤单");
    // A known order is reported as a state change with an OrderCancelRtn, not as a whole order, so
    // kOrder stays at 0.
    EXPECT_EQ(bus.Count(BusMsgId::kOrderState), 1);
    EXPECT_EQ(bus.Count(BusMsgId::kOrder), 0);
    EXPECT_EQ(seenLocal, local);
    // The final state stays.
    CBroadcastHandler::onRecvRtnDeferOrderCancel(p);
    EXPECT_EQ(bus.Count(BusMsgId::kOrderState), 1);
}

TEST_F(BroadcastOrderTest, CancelOfAnUnknownOrderStoresItAsAnOrder)
{
    BusRecorder bus({BusMsgId::kOrder, BusMsgId::kOrderState});
    // These numbers were never sent as an order, so the stored order can take its fields only from
    // the cancel itself. Flag "1" gives kind 4, as it does for a deferred order.
    CBroadcastPacket p = MakeBrc({{"orderNo", orderNo}, {"localOrderNo", local}, {"status", "d"},
                                  {"instID", "Ag(T+D)"}, {"offSetFlag", "1"}, {"buyOrSell", "s"}, {"amount", "4"}});
    CBroadcastHandler::onRecvRtnDeferOrderCancel(p);
    EXPECT_EQ(bus.Count(BusMsgId::kOrder), 1);
    EXPECT_EQ(bus.Count(BusMsgId::kOrderState), 0);
    const OrderInfo o = Stored();
    EXPECT_EQ(o.status, "d");
    EXPECT_EQ(o.req.tradeType.kind, 4);
    EXPECT_EQ(o.req.amount, 4);
}

TEST_F(BroadcastOrderTest, MatchIsTakenOnceAndAnnouncedForOwnOrders)
{
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceed = true;
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile = "deal.wav";
    // The order return has to come first: it marks the local number as seen, and without it the
    // match is stored in silence, as the next test shows.
    DeferOrder("o");
    BusRecorder bus({BusMsgId::kMatch, BusMsgId::kPlaySound});
    std::string sound;
    bus.hook = [&](int id, WPARAM w, LPARAM, int) {
        if (id == BusMsgId::kPlaySound)
            sound = reinterpret_cast<const char*>(w);
    };
    // The size before the match is also the id the new message gets, so GetById(before) finds it.
    const int before = CSysMsgList::Instance().Size();
    CBroadcastPacket m = DeferMatch("M1");
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    EXPECT_EQ(bus.Count(BusMsgId::kMatch), 1);
    EXPECT_EQ(bus.Count(BusMsgId::kPlaySound), 1);
    EXPECT_EQ(sound, "deal.wav");
    ASSERT_EQ(CSysMsgList::Instance().Size(), before + 1);
    SysMsgInfo msg;
    ASSERT_TRUE(CSysMsgList::Instance().GetById(before, msg));
    EXPECT_EQ(msg.title, "挂单成交");
    EXPECT_EQ(msg.kind, 0);
    EXPECT_NE(msg.content.find(orderNo), std::string::npos);
    // The message shows the price with two decimals: "451.5" in the packet becomes 451.50.
    EXPECT_NE(msg.content.find("451.50"), std::string::npos);
    const auto matches = COrderHandler::Instance().GetMatches();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].matchKey, MatchHeadRecord::MakeKey("M1", orderNo));
    EXPECT_EQ(matches[0].req.amount, 2);
    EXPECT_EQ(matches[0].req.tradeType.kind, 3);
}

TEST_F(BroadcastOrderTest, MatchOfAnUnseenOrderIsStoredButNotAnnounced)
{
    // Tip and sound are both switched on, so the silence can only come from the order being
    // unseen.
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceed = true;
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile = "deal.wav";
    BusRecorder bus({BusMsgId::kMatch, BusMsgId::kPlaySound});
    const int before = CSysMsgList::Instance().Size();
    CBroadcastPacket m = DeferMatch("M2");
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    EXPECT_EQ(bus.Count(BusMsgId::kMatch), 1);
    EXPECT_EQ(bus.Count(BusMsgId::kPlaySound), 0);
    EXPECT_EQ(CSysMsgList::Instance().Size(), before);
}

TEST_F(BroadcastOrderTest, MatchTipOnlyWhenSwitchedOnButSoundWhenAFileIsSet)
{
    // SetUp left the tip switch off. The two kinds of feedback are independent: the switch
    // controls the message, while a file name is enough for the sound once the order has been
    // seen.
    CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile = "deal.wav";
    DeferOrder("o");
    BusRecorder bus({BusMsgId::kPlaySound});
    const int before = CSysMsgList::Instance().Size();
    CBroadcastPacket m = DeferMatch("M3");
    CBroadcastHandler::onRecvRtnDeferMatch(m);
    EXPECT_EQ(CSysMsgList::Instance().Size(), before);
    EXPECT_EQ(bus.Count(BusMsgId::kPlaySound), 1);
}

TEST_F(BroadcastOrderTest, MatchFieldsAndKinds)
{
    struct Case
    {
        void (*handler)(CBroadcastPacket&);
        BrcFields fields;
        int kind;
        double price;
        int amount;
    };
    // The fallbacks skip zeros as well as missing fields. The spot row has price 0 and takes 3.5
    // from matchPrice; the forward row goes past amount 0 and volume 0 to the 9 in tradeVolume. A
    // price or amount found nowhere ends as 0. In the delivery match, middleFlag "1" gives kind 9
    // and "0" gives kind 8.
    const Case cases[] = {
        // The deferred match reads "offsetFlag"; "offSetFlag" is the order's spelling.
        {&CBroadcastHandler::onRecvRtnDeferMatch, {{"offsetFlag", "2"}, {"price", "5"}, {"amount", "1"}}, 7, 5, 1},
        {&CBroadcastHandler::onRecvRtnDeferMatch, {{"offSetFlag", "2"}, {"price", "5"}, {"amount", "1"}}, 0, 5, 1},
        {&CBroadcastHandler::onRecvRtnDeferDeliveryAppMatch, {{"middleFlag", "1"}, {"matchPrice", "7"}}, 9, 7, 0},
        {&CBroadcastHandler::onRecvRtnDeferDeliveryAppMatch, {{"middleFlag", "0"}, {"tradeVolume", "6"}}, 8, 0, 6},
        {&CBroadcastHandler::onRecvRtnSpotMatch, {{"price", "0"}, {"matchPrice", "3.5"}, {"volume", "2"}}, 1, 3.5, 2},
        {&CBroadcastHandler::onRecvRtnForwardMatch, {{"amount", "0"}, {"volume", "0"}, {"tradeVolume", "9"}}, 2, 0, 9},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Emptying the book makes the single match found below the one from this row, and the new
        // match number keeps it from being taken for a repetition.
        COrderHandler::Instance().Clear();
        CBroadcastPacket p = MakeBrc(c.fields);
        p.SetString("matchNo", "X" + std::to_string(++n));
        p.SetString("orderNo", orderNo);
        c.handler(p);
        const auto matches = COrderHandler::Instance().GetMatches();
        ASSERT_EQ(matches.size(), 1u) << n;
        EXPECT_EQ(matches[0].req.tradeType.kind, c.kind) << n;
        EXPECT_DOUBLE_EQ(matches[0].req.price, c.price) << n;
        EXPECT_EQ(matches[0].req.amount, c.amount) << n;
    }
}
