/*
 * Checks the combo boxes that are filled from code tables, markets, varieties and other reference
 * data. The fixture loads a small data set into FakeRefData; a test then fills a box and reads its
 * rows back as caption and code pairs through ItemsOf or CodesOf. Row order is part of what is
 * compared, since some lists follow the table and others a fixed order. The last tests cover the
 * bus message that empties the trade purpose boxes and the width of the popup list.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "UiTestSupport.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbActState.h"
#include "client/ui/CmbExchange.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CmbOffsetProd.h"
#include "client/ui/CmbTradeID.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/UiBusMsg.h"

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;  // {caption, code}

Items ItemsOf(const CmbData& combo)
{
    Items items;
    for (int i = 0; i < combo.count(); ++i)
        items.emplace_back(combo.itemText(i).toStdString(), combo.ItemDataText(i));
    return items;
}

std::vector<std::string> CodesOf(const CmbData& combo)
{
    std::vector<std::string> codes;
    for (const auto& item : ItemsOf(combo))
        codes.push_back(item.second);
    return codes;
}

class ComboBoxTest : public GuiTest
{
protected:
    // Runs anew for each test, so a test may edit these tables without affecting the next one.
    ComboBoxTest()
    {
        ref.codes["b_offset_flag"] = {{"0", "开仓"}, {"1", "平仓"}, {"2", "平今"}, {"3", "平昨"}, {"4", "强平"}};
        // Table order differs from the fallback list's fixed order on purpose.
        ref.codes["exch_code"] = {{"4022", "远期卖"}, {"4021", "远期买"}, {"4011", "现货买"}, {"4012", "现货卖"},
                                  {"4045", "交收申报买"}, {"4041", "开多"}, {"4042", "开空"}, {"4046", "交收申报卖"},
                                  {"4043", "平多"}, {"4044", "平空"}, {"4047", "中立仓买"}, {"4048", "中立仓卖"},
                                  {"F401", "F买"}, {"F402", "F卖"}};
        ref.codes["b_buyorsell"] = {{"b", "买入"}, {"s", "卖出"}};
        ref.codes["activity_status"] = {{"01", "一"}, {"02", "二"}, {"03", "三"}, {"04", "四"}, {"05", "五"}};
        ref.codes["exchange_id"] = {{"01", "上金所"}, {"02", "期货"}};
        // The second value picks the trade type list: 02 gives the four open and close codes, 00
        // the spot pair 4011 and 4012, and 99 has no list of its own and gets the fallback.
        ref.markets = {{"Au(T+D)", "02"}, {"Au99.99", "00"}, {"Odd", "99"}};
        ref.varieties = {{"Au", "黄金"}, {"Ag", "白银"}};
        ref.offsets = {{"1", "金银"}, {"2", "铂金"}};
    }

    InsInfo Inst(const char* id, const char* bourse = "01")
    {
        InsInfo inst(id);
        inst.bourseId = bourse;
        return inst;
    }

    FakeRefData ref;
};

TEST_F(ComboBoxTest, OpenCloseFlagsByBourse)
{
    CmbKP kp;
    // The bourse picks the flags: 02 keeps 0, 3 and 4, 05 keeps 0, 1 and 2, 03 keeps none, and an
    // empty bourse keeps all five. The first argument adds the blank row.
    kp.Load(true, "02");
    EXPECT_EQ(ItemsOf(kp), (Items{{"", ""}, {"开仓", "0"}, {"平昨", "3"}, {"强平", "4"}}));
    EXPECT_EQ(kp.TableName(), "b_offset_flag");
    kp.Load(false, "05");
    EXPECT_EQ(CodesOf(kp), (std::vector<std::string>{"0", "1", "2"}));
    kp.Load(false, "03");
    EXPECT_EQ(kp.count(), 0);
    kp.Load(false, "");
    EXPECT_EQ(kp.count(), 5);
}

TEST_F(ComboBoxTest, TradeTypesFollowTheTableOrderOrTheFallbackOrder)
{
    CmbTradeType types;
    types.Load(Inst("Au(T+D)"), false);
    EXPECT_EQ(CodesOf(types), (std::vector<std::string>{"4041", "4042", "4043", "4044"}));
    // Adds 4045 to 4048. They are not appended as a group but keep their table places, so 4045
    // comes before 4041.
    types.m_applications = true;
    types.Load(Inst("Au(T+D)"), true);
    EXPECT_EQ(CodesOf(types),
              (std::vector<std::string>{"", "4045", "4041", "4042", "4046", "4043", "4044", "4047", "4048"}));
    EXPECT_EQ(types.TableName(), "exch_code");

    types.m_applications = false;
    types.Load(Inst("Odd"), false);
    EXPECT_EQ(CodesOf(types),
              (std::vector<std::string>{"4011", "4012", "4041", "4042", "4043", "4044", "4021", "4022"}));
    types.m_applications = true;
    // An instrument missing from the market table also gets the fallback list: 8 codes plus 4
    // applications make 12. Index 6 shows that the applications start right after 4044 instead of
    // at the end.
    types.Load(Inst("Unknown"), false);
    EXPECT_EQ(types.count(), 12);
    EXPECT_EQ(types.ItemDataText(6), "4045");

    // A fallback code the table lacks shows the code itself.
    ref.codes["exch_code"].erase(ref.codes["exch_code"].begin());
    types.Load(Inst("X", "99"), false);
    EXPECT_EQ(types.itemText(types.count() - 1), "4022");
    EXPECT_EQ(types.itemText(0), "现货买");

    // The applications flag is still on here, but the spot pair does not grow.
    types.Load(Inst("Au99.99"), false);
    EXPECT_EQ(CodesOf(types), (std::vector<std::string>{"4011", "4012"}));
    types.Load(Inst("ag2306", "02"), false);
    EXPECT_EQ(types.count(), 0);  // "4051".."4056" are not in this table
}

TEST_F(ComboBoxTest, FilteredFillKeepsTheFilterOrderWithoutSignals)
{
    CCmbCodeTable combo;
    int changes = 0;
    QObject::connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), [&] { ++changes; });
    // The rows follow the filter, not the table, and "x" is dropped because the table has no such
    // code. The last argument silences the change signal; the next load passes false and must emit
    // it.
    combo.LoadCodeTableFiltered("b_buyorsell", "s,b,x", false, true);
    EXPECT_EQ(ItemsOf(combo), (Items{{"卖出", "s"}, {"买入", "b"}}));
    EXPECT_EQ(changes, 0);
    combo.LoadCodeTable("b_buyorsell", true, false);
    EXPECT_EQ(CodesOf(combo), (std::vector<std::string>{"", "b", "s"}));
    EXPECT_GT(changes, 0);
    // An unknown table still clears the old rows, leaving the blank one.
    combo.LoadCodeTable("no_such_table", true, true);
    EXPECT_EQ(combo.count(), 1);
}

TEST_F(ComboBoxTest, SetCurrentByDataNeedsAnExactMatch)
{
    CmbData combo;
    // "10" comes first so that a prefix match on "1" would wrongly stop at row 0. The exact match
    // lands on row 1, the first of the two equal codes.
    combo.AddItem("十", "10");
    combo.AddItem("一", "1");
    combo.AddItem("又一", "1");
    EXPECT_EQ(combo.SetCurrentByData("1"), 0);
    EXPECT_EQ(combo.currentIndex(), 1);
    // A failed search leaves the selection where it was.
    EXPECT_EQ(combo.SetCurrentByData("100"), -1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // Removes just the first match, so the second "1" moves up to row 1. Two rows remain, which
    // puts index 2 out of range below.
    EXPECT_EQ(combo.RemoveItemByData("1"), 0);
    EXPECT_EQ(combo.itemText(1), "又一");
    EXPECT_EQ(combo.RemoveItemByData("x"), -1);
    EXPECT_EQ(combo.ItemDataText(2), "");
    EXPECT_EQ(combo.ItemDataText(-1), "");
    EXPECT_TRUE(CmbData::ClearItems(&combo));
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ComboBoxTest, StateExchangeVarietyOffsetAndTraderFillers)
{
    CmbActState state;
    state.LoadActivityStatus();
    // Of the five states in the table, 02 and 04 are offered.
    EXPECT_EQ(CodesOf(state), (std::vector<std::string>{"", "02", "04"}));

    CmbExchange exchanges(nullptr, true);
    EXPECT_EQ(CodesOf(exchanges), (std::vector<std::string>{"01", "02"}));
    // Loading again replaces the two rows the constructor filled in: one blank and two exchanges
    // make 3, not 5.
    exchanges.Load(true);
    EXPECT_EQ(exchanges.count(), 3);

    CmbVariety varieties(true, nullptr);
    EXPECT_EQ(ItemsOf(varieties), (Items{{"", ""}, {"黄金", "Au"}, {"白银", "Ag"}}));

    CmbOffsetProd offsets;
    offsets.Reload(false);
    EXPECT_EQ(ItemsOf(offsets), (Items{{"金银", "1"}, {"铂金", "2"}}));

    ref.traders = MakeRecords({"trader_id", "name"}, {{"T01", "a"}, {"T02", "b"}});
    // The box shows the trader id as both caption and code, leaves the name column out, and drops
    // the row that was there before.
    CmbTradeID traders;
    traders.AddItem("old", "old");
    traders.LoadFromSession();
    EXPECT_EQ(ItemsOf(traders), (Items{{"T01", "T01"}, {"T02", "T02"}}));
}

TEST_F(ComboBoxTest, TradePurposesEmptyOnMessage149Only)
{
    CmbTradePurpose first;
    // Two boxes, because one message has to reach all listeners. The neighbouring message id is
    // published first and must change nothing.
    CmbTradePurpose second;
    for (CmbTradePurpose* combo : {&first, &second})
        combo->AddItem("套保", "1");
    CMessageBus::Instance().Publish(UiBusMsg::kTradePurposeReset + 1, 0, 0, 1);
    EXPECT_EQ(first.count(), 1);
    CMessageBus::Instance().Publish(UiBusMsg::kTradePurposeReset, 0, 0, 1);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 0);
}

TEST_F(ComboBoxTest, PopupIsWideEnoughForTheLongestCaption)
{
    CmbData combo;
    combo.resize(100, 30);
    // One long caption sits in the middle of short ones, so measuring the first or the current row
    // would not be enough.
    for (int i = 0; i < 20; ++i)
        combo.AddItem(i == 7 ? std::string(60, 'W') : "x", std::to_string(i));
    combo.show();
    combo.showPopup();
    const int textWidth = combo.fontMetrics().size(Qt::TextSingleLine, QString(60, QLatin1Char('W'))).width();
    // The popup needs the text width plus 20 pixels, while the box itself stays at 100.
    EXPECT_GE(combo.view()->minimumWidth(), textWidth + 20);
    EXPECT_EQ(combo.width(), 100);
    combo.hidePopup();
}

}  // namespace
