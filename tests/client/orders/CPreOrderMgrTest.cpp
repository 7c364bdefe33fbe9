/*
 * Checks the local pre-order record, the texts made from it, and the process-wide manager that
 * keeps the records, numbers them and announces changes on the bus. Records are passed to the
 * manager by a test, which then works with the ids it gets back and reads the stored state through
 * lookups. The manager outlives each test, so the fixture empties it before and after. A
 * BusRecorder is created after the preparing calls wherever their messages must not be counted.
 */
#include "OrdersTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderTexts.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a record for 3 lots of Au(T+D) at 452.5, so a test names just the kind, match number and
// state it is about. The id is left alone because the manager assigns it.
PreOrderInfo Record(int kind, const std::string& matchNo = std::string(), int state = PreOrderInfo::kNotSent)
{
    PreOrderInfo r;
    r.kind = kind;
    r.state = state;
    r.order.ins = InsInfo("Au(T+D)");
    r.order.tradeType.direction = 2;
    r.order.tradeType.kind = 4;
    r.order.price = 452.5;
    r.order.amount = 3;
    r.SetMatchNo(matchNo);
    return r;
}

class PreOrderManager : public ::testing::Test
{
protected:
    PreOrderManager()
    {
        // The instrument is registered before any record for it is added. Emptying the manager
        // here removes records left by earlier tests, and its message reaches no recorder of the
        // test, as none exists yet.
        AddTestInst("Au(T+D)", "02", 0.01);
        mgr.ClearAll();
    }
    ~PreOrderManager() override
    {
        mgr.ClearAll();
        CQuotationStore::GetInstance().ClearQuotes();
        CInstMgr::Instance().ClearInsts();
    }

    // Returns copies in list order, whatever their state, so a test can check both the content and
    // the sequence.
    std::vector<PreOrderInfo> All() const
    {
        std::vector<PreOrderInfo> out;
        mgr.GetPreOrdersByState(out, CPreOrderMgr::kAllStates);
        return out;
    }

    // A reference to the single shared manager, not an instance of the fixture's own.
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
};

}  // namespace

TEST(PreOrderRecord, FreshRecordIsAnUnsentLocalConditionOfNoKind)
{
    const PreOrderInfo r;
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.kind, 8);
    EXPECT_EQ(r.state, 0);
    EXPECT_FALSE(r.isServer);
    EXPECT_EQ(r.order.ins.bourseId, "01");
    EXPECT_EQ(r.triggerPriceType, 0);
    EXPECT_EQ(r.triggerPrice, 0);
    EXPECT_EQ(r.MatchNo(), "");
    // The creation date is set by the constructor from the clock. The limits are loose, and the
    // two seconds below leave room for the time between construction and check.
    EXPECT_GE(r.createDate.year, 2020);
    EXPECT_GE(r.createDate.month, 1);
    EXPECT_LE(r.SecondsSinceCreation(), 2);
    EXPECT_EQ(Business::PreOrderKindName(r), "条件单（本地）");
    EXPECT_EQ(PreOrderStateName(r.state), "未发送");
}

TEST(PreOrderRecord, MatchNumberKeepsAtMost130CharactersAndCopiesStayWhole)
{
    PreOrderInfo r;
    // Walks over the limit: 129 and 130 characters stay whole, while the 135 characters of the
    // third text are cut to the first 130 without an error.
    r.SetMatchNo(std::string(129, 'a'));
    EXPECT_EQ(r.MatchNo().size(), 129u);
    r.SetMatchNo(std::string(130, 'b'));
    EXPECT_EQ(r.MatchNo(), std::string(130, 'b'));
    r.SetMatchNo(std::string(131, 'c') + "tail");
    EXPECT_EQ(r.MatchNo(), std::string(130, 'c'));

    r.createTimeText = "09:30:15";
    r.order.preOrderId = "17";
    r.referencePrice = 451.25;
    // Copied after the text, order and price fields are set, so the checks on the copy show that
    // these members travel along with the match number.
    PreOrderInfo copy(r);
    r = *&r;  // self-assignment keeps everything
    EXPECT_EQ(r.createTimeText, "09:30:15");
    EXPECT_EQ(r.MatchNo(), std::string(130, 'c'));
    copy.SetMatchNo("other");
    EXPECT_EQ(r.MatchNo(), std::string(130, 'c')) << "a copy owns its match number";
    EXPECT_EQ(copy.order.preOrderId, "17");
    EXPECT_EQ(copy.referencePrice, 451.25);
}

TEST(PreOrderRecord, AutomaticPreOrderKeepsTheLastStateInTheFirstByte)
{
    PreOrderInfo r;
    r.SetLastSeenState('5');
    EXPECT_EQ(r.LastSeenState(), '5');
    // The last seen state has no field of its own: it shares the trigger price type. A pre-order
    // of the automatic kind therefore cannot use that field as a price type, which would read '5'
    // as its character code.
    EXPECT_EQ(r.triggerPriceType, '5');
    r.SetLastSeenState(FirstCharOf(""));
    EXPECT_EQ(r.LastSeenState(), '\0');
    EXPECT_EQ(FirstCharOf("3A"), '3');
}

TEST(PreOrderTexts, StatesAndTriggerConditions)
{
    CTextMgr::Instance().Load();  // the comparison captions
    struct Case { int state; const char* name; };
    // The values 9 and -1 belong to no state and fall back to the text for unsent.
    for (const Case& c : {Case{1, "已发送"}, Case{2, "发送失败"}, Case{3, "发送中"}, Case{4, "冻结"}, Case{0, "未发送"},
                          Case{9, "未发送"}, Case{-1, "未发送"}})
        EXPECT_EQ(PreOrderStateName(c.state), c.name) << c.state;

    PreOrderInfo r = Record(PreOrderInfo::kCondition);
    r.triggerPriceType = PreOrderInfo::kBid1Price;
    r.compareType = PreOrderInfo::kAtOrBelow;
    r.triggerPrice = 450.1;
    EXPECT_EQ(TriggerConditionText(r), "当买一价<=450.10时发出");
    // The kind alone now changes. The trigger fields still hold the bid condition, but the text
    // ignores them for the manual and automatic kinds.
    r.kind = PreOrderInfo::kManual;
    EXPECT_EQ(TriggerConditionText(r), "手动");
    r.kind = PreOrderInfo::kAutomatic;
    EXPECT_EQ(TriggerConditionText(r), "自动");

    PreOrderInfo stop = Record(PreOrderInfo::kStopLoss, "M1");
    stop.orderPriceType = PreOrderInfo::kLastPrice;
    // The offset counts ticks and is shown with its sign: -2 gives "-2T" and 3 gives "+3T".
    stop.orderPriceOffsetTicks = -2;
    EXPECT_EQ(OrderPriceText(stop), "最新价-2T");
    stop.orderPriceOffsetTicks = 3;
    EXPECT_EQ(OrderPriceText(stop), "最新价+3T");
    EXPECT_EQ(RelatedMatchNoText(stop), "M1");
    EXPECT_EQ(RelatedMatchNoText(r), "");
    // This is the kind of the trade type inside the order, not the kind of the pre-order. Trade
    // type kind 8 empties the price text even though the order price is still 452.5.
    r.order.tradeType.kind = 8;
    EXPECT_EQ(OrderPriceText(r), "") << "applications carry no price";
}

TEST_F(PreOrderManager, EachAddGetsANewIdAndIsAnnounced)
{
    BusRecorder bus({BusMsgId::kPreOrders});
    const int first = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    PreOrderInfo second = Record(PreOrderInfo::kCondition);
    second.id = first;  // the manager overwrites it
    const int next = mgr.AddPreOrder(second);
    EXPECT_EQ(next, first + 1);
    // A message holds the record id, then the sort of change, then 1. The sort is 0 after an add,
    // 2 after a new trigger price and 4 after the list is cleared.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{first, 0, 1}, {next, 0, 1}}));

    PreOrderInfo got;
    ASSERT_TRUE(mgr.GetPreOrder(got, next));
    EXPECT_EQ(got.id, next);
    EXPECT_EQ(got.kind, PreOrderInfo::kCondition);
    EXPECT_FALSE(mgr.GetPreOrder(got, next + 100));
}

TEST_F(PreOrderManager, AddAsksForTheSystemMessageOnlyWhenTheSettingIsOn)
{
    CSysConfig& config = CSysConfig::Instance();
    const bool saved = config.m_checkAskCreatePreorder;
    // The message list is shared and may already hold entries, so the test compares with this
    // count instead of expecting fixed sizes.
    const int before = CSysMsgList::Instance().Size();
    config.m_checkAskCreatePreorder = false;
    mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    EXPECT_EQ(CSysMsgList::Instance().Size(), before);
    config.m_checkAskCreatePreorder = true;
    mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    // Put back before the first ASSERT below, which could leave the test early and pass the
    // changed setting on to others.
    config.m_checkAskCreatePreorder = saved;
    const std::vector<SysMsgInfo> all = CSysMsgList::Instance().GetAll();
    ASSERT_EQ(all.size(), static_cast<size_t>(before + 1));
    EXPECT_EQ(all.back().title, "添加预埋单成功");
    EXPECT_EQ(all.back().kind, 7);
    // The content is built of lines ending in \r\n. The search looks for single lines, so further
    // lines around them do not matter.
    EXPECT_NE(all.back().content.find("手动预埋单（本地）\r\n"), std::string::npos) << all.back().content;
    EXPECT_NE(all.back().content.find("Au(T+D)\r\n"), std::string::npos);
    EXPECT_NE(all.back().content.find("手动\r\n"), std::string::npos);
}

TEST_F(PreOrderManager, ListsByStateInListOrderAndKnowsUnsent)
{
    // A list holding nothing but a sent record has no unsent one. The second add then changes the
    // answer.
    const int a = mgr.AddPreOrder(Record(PreOrderInfo::kManual, "", PreOrderInfo::kSent));
    EXPECT_FALSE(mgr.HasUnsent());
    const int b = mgr.AddPreOrder(Record(PreOrderInfo::kManual, "", PreOrderInfo::kNotSent));
    const int c = mgr.AddPreOrder(Record(PreOrderInfo::kManual, "", PreOrderInfo::kSent));
    EXPECT_TRUE(mgr.HasUnsent());
    std::vector<PreOrderInfo> sent;
    mgr.GetPreOrdersByState(sent, PreOrderInfo::kSent);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, a);
    EXPECT_EQ(sent[1].id, c);
    EXPECT_EQ(All().size(), 3u);

    // A failed sending is a state of its own and does not count as unsent, so no unsent record is
    // left after this. An unknown id makes SetState return false.
    EXPECT_TRUE(mgr.SetState(b, PreOrderInfo::kSendFailed));
    EXPECT_FALSE(mgr.HasUnsent());
    EXPECT_FALSE(mgr.SetState(c + 50, PreOrderInfo::kSent));
}

TEST_F(PreOrderManager, DeleteKeepsTheOrderOfTheOthersAndPublishesNothing)
{
    const int a = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    const int b = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    const int c = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    // Created after the three adds, whose announcements would otherwise make the list of calls
    // non-empty.
    BusRecorder bus({BusMsgId::kPreOrders});
    EXPECT_TRUE(mgr.DeletePreOrder(b));
    // The id is gone after the first call, so a second delete reports false.
    EXPECT_FALSE(mgr.DeletePreOrder(b));
    const std::vector<PreOrderInfo> left = All();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, a);
    EXPECT_EQ(left[1].id, c);
    EXPECT_TRUE(bus.calls.empty());
}

TEST_F(PreOrderManager, ModifyTriggerPriceRefusesUnknownIdsAndKindsWithoutTrigger)
{
    const int condition = mgr.AddPreOrder(Record(PreOrderInfo::kCondition));
    const int manual = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    BusRecorder bus({BusMsgId::kPreOrders});

    // Both refusals, the unknown id and the manual kind, must also stay silent on the bus. The one
    // message expected at the end then belongs to the accepted change.
    EXPECT_FALSE(mgr.ModifyTriggerPrice(manual + 100, 1.0)) << "no record has the id: nothing changed";
    EXPECT_FALSE(mgr.ModifyTriggerPrice(manual, 1.0));
    EXPECT_TRUE(bus.calls.empty());

    EXPECT_TRUE(mgr.ModifyTriggerPrice(condition, 455.5));
    PreOrderInfo got;
    ASSERT_TRUE(mgr.GetPreOrder(got, condition));
    EXPECT_DOUBLE_EQ(got.triggerPrice, 455.5);
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{condition, 2, 1}}));
}

TEST_F(PreOrderManager, FreezeStopPairActsOnTheLastOfEachSideInState0Or4)
{
    const int profitOnly = mgr.AddPreOrder(Record(PreOrderInfo::kStopProfit, "M-ONLY"));
    // Three records share "M-PAIR": this older stop loss, a stop profit and a newer stop loss. The
    // freeze takes the last of each side, so this one stays unsent.
    const int oldLoss = mgr.AddPreOrder(Record(PreOrderInfo::kStopLoss, "M-PAIR"));
    const int profit = mgr.AddPreOrder(Record(PreOrderInfo::kStopProfit, "M-PAIR"));
    const int loss = mgr.AddPreOrder(Record(PreOrderInfo::kStopLoss, "M-PAIR"));
    const int sent = mgr.AddPreOrder(Record(PreOrderInfo::kStopLoss, "M-SENT", PreOrderInfo::kSent));
    BusRecorder bus({BusMsgId::kPreOrders});

    auto stateOf = [&](int id) {
        PreOrderInfo r;
        mgr.GetPreOrder(r, id);
        return r.state;
    };
    // One side is enough for success: there is no stop loss under this match number, and the call
    // still returns true.
    EXPECT_TRUE(mgr.FreezeStopPair("M-ONLY", true));
    EXPECT_EQ(stateOf(profitOnly), PreOrderInfo::kFrozen);

    EXPECT_TRUE(mgr.FreezeStopPair("M-PAIR", true));
    EXPECT_EQ(stateOf(profit), PreOrderInfo::kFrozen);
    EXPECT_EQ(stateOf(loss), PreOrderInfo::kFrozen);
    EXPECT_EQ(stateOf(oldLoss), PreOrderInfo::kNotSent) << "only the last one of a side";
    // Releasing finds the same two records by their frozen state and returns them to unsent.
    EXPECT_TRUE(mgr.FreezeStopPair("M-PAIR", false));
    EXPECT_EQ(stateOf(profit), PreOrderInfo::kNotSent);
    EXPECT_EQ(stateOf(loss), PreOrderInfo::kNotSent);

    EXPECT_FALSE(mgr.FreezeStopPair("M-SENT", true)) << "a sent stop is not frozen";
    EXPECT_EQ(stateOf(sent), PreOrderInfo::kSent);
    EXPECT_FALSE(mgr.FreezeStopPair("M-NONE", true));
    EXPECT_TRUE(bus.calls.empty());
}

TEST_F(PreOrderManager, ClearAllEmptiesTheListAndAnnouncesIt)
{
    mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    BusRecorder bus({BusMsgId::kPreOrders});
    mgr.ClearAll();
    EXPECT_TRUE(All().empty());
    EXPECT_FALSE(mgr.HasUnsent());
    // The id is -1 because the message concerns the whole list and no single record.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{-1, 4, 1}}));
}

TEST(PreOrderTrigger, ComparesThePriceOfTheTypeWithinOneThousandth)
{
    // The check works on the quotation handed to it, so no store has to be filled. Price type 1
    // reads the last price, 2 the best bid and 3 the best ask.
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 10.0005;
    quote.bid[0].price = 9.5;
    quote.ask[0].price = 10.5;
    struct Case { int type; int compare; double trigger; bool met; };
    // Comparison 1 is at or above, 2 at or below, 3 equal, 4 below and 5 above. Prices less than
    // 0.001 apart count as equal: 10.0005 equals 10.000, so 5 is not met there, but it differs
    // from 10.002 by 0.0015. Codes 0 and 6 name no comparison and are never met.
    const Case cases[] = {
        {1, 3, 10.000, true},  {1, 3, 10.002, false}, {1, 1, 10.000, true},  {1, 1, 10.2, false},
        {1, 2, 10.000, true},  {1, 2, 9.9, false},    {1, 4, 10.000, false}, {1, 4, 10.2, true},
        {1, 5, 10.000, false}, {1, 5, 9.9, true},     {2, 2, 9.6, true},     {3, 1, 10.4, true},
        {3, 2, 10.4, false},   {1, 0, 10.0, false},   {1, 6, 10.0, false},
    };
    for (const Case& c : cases) {
        PreOrderInfo r;
        r.triggerPriceType = c.type;
        r.compareType = c.compare;
        r.triggerPrice = c.trigger;
        EXPECT_EQ(CPreOrderMgr::CheckTrigger(quote, r), c.met) << c.type << "/" << c.compare << "/" << c.trigger;
    }
    PreOrderInfo atOrBelow;
    atOrBelow.triggerPriceType = PreOrderInfo::kBid1Price;
    atOrBelow.compareType = PreOrderInfo::kAtOrBelow;
    atOrBelow.triggerPrice = 100;
    // By number alone, 0 is below 100 and would meet the condition. A missing bid must not set off
    // an order, so a zero price is ruled out first.
    quote.bid[0].price = 0;
    EXPECT_FALSE(CPreOrderMgr::CheckTrigger(quote, atOrBelow)) << "a zero price never triggers";
}

TEST_F(PreOrderManager, TriggerMetNowReadsTheStoredQuotation)
{
    PreOrderInfo r = Record(PreOrderInfo::kCondition);
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    r.compareType = PreOrderInfo::kAtOrAbove;
    r.triggerPrice = 450;
    EXPECT_FALSE(mgr.IsTriggerMetNow(r)) << "no quotation: not met";
    // With 452.3 stored, at or above 450 is met and at or below 450 is not.
    StoreQuote("Au(T+D)", {{"last", "452.3"}});
    EXPECT_TRUE(mgr.IsTriggerMetNow(r));
    r.compareType = PreOrderInfo::kAtOrBelow;
    EXPECT_FALSE(mgr.IsTriggerMetNow(r));
    r.order.ins.bourseId = "02";
    // Set back to the comparison that was met before, so the changed bourse is the one reason left
    // for a refusal.
    r.compareType = PreOrderInfo::kAtOrAbove;
    EXPECT_FALSE(mgr.IsTriggerMetNow(r)) << "another bourse has no quotation in the store";
}
