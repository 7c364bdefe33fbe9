/*
 * Checks what the order-entry panel shows and derives before an order is sent: captions, visible
 * rows, trade codes, prices, lots and help text. A test usually fills shared stores with
 * quotations, funds, positions or default lots, opens a panel on a list of instruments, then works
 * its controls and reads the form or getters such as TradeType. The stores come first because the
 * panel reads them when an instrument is selected. Later changes reach it through the message bus,
 * which needs waiting, or through a direct call to UpdateQuotationPrice.
 */
#include "TradeDlgTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/StrMap.h"
#include "client/refdata/QtCommon.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/MyHelpMessboxBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <fstream>
#include <memory>

namespace {

// Fixture that opens the plain panel, without the recording of boxes that the send tests need.
class TradePanel : public TradePanelTest
{
protected:
    // The list has to be set before the panel is built. The first instrument in it is the selected
    // one after opening, so the order of the list matters to the tests. An empty list gives a
    // panel without an instrument.
    std::unique_ptr<TradeDlg> Open(std::vector<InsInfo> chosen)
    {
        lookup.chosen = std::move(chosen);
        return std::make_unique<TradeDlg>();
    }
    // Asks whether the widget would be visible if the panel were shown. Most tests here do not
    // show the panel, and isVisible() would then be false for every widget.
    static bool Shown(const TradeDlg& panel, const QWidget* widget) { return widget->isVisibleTo(&panel); }
};

}  // namespace

TEST_F(TradePanel, FormBeforeAnyInstrumentOrQuotation)
{
    // The account type is set before opening, and the second half opens a new panel for the other
    // type instead of changing this one.
    SetAcctType("2");
    const auto panel = Open({});
    const TradeDlgForm& f = panel->Form();
    EXPECT_EQ(panel->size(), QSize(462, 448));
    EXPECT_EQ(panel->objectName(), "TradeDlg");
    EXPECT_EQ(f.labelTradeFlag->text(), "交易方式");
    EXPECT_EQ(f.rdbTradeFlagTD->text(), "延期");
    EXPECT_EQ(f.rdbTradeFlagDery->text(), "交收");
    EXPECT_EQ(f.rdbTradeFlagMid->text(), "中立仓");
    EXPECT_EQ(f.labelOffsetFlag->text(), "开平标志");
    EXPECT_EQ(f.btnPriceType->text(), "指定价");
    EXPECT_EQ(panel->GetPriceType(), TradeDlg::kSpecified);
    EXPECT_EQ(panel->OrderType(), "0");
    // With no instrument and no quotation, the five lines carry their captions in the places where
    // numbers appear later.
    for (auto [label, caption] : {std::pair<QLabel*, const char*>{f.lbMaxAmt, "最大手数"}, {f.lbUpLimit, "涨停价"},
                                  {f.lbSell1, "卖1行情"}, {f.lbBuy1, "买1行情"}, {f.lbDownLimit, "跌停价"}})
        EXPECT_EQ(label->text(), caption);
    EXPECT_TRUE(panel->CurrentInst().prodCode.empty());
    // The bourse is already "01" while the product code is empty, so a test for "no instrument"
    // has to look at the code.
    EXPECT_EQ(panel->CurrentInst().bourseId, "01");
    EXPECT_FALSE(Shown(*panel, f.btnPreOrder)) << "account type 2";

    SetAcctType("1");
    const auto type1 = Open({});
    EXPECT_TRUE(Shown(*type1, type1->Form().btnPreOrder));
}

// Covers the way from instrument, mode, direction and open/close choice to the trade record. The
// record in turn decides the caption of the button, the visible rows and the enabled fields.
TEST_F(TradePanel, InstrumentModeDirectionAndOpenCloseGiveKindTradeTypeAndCaption)
{
    // The values index the modes array in the loop below, so their order must stay the same as
    // that of the buttons there.
    enum Mode { kTD, kDelivery, kMiddle };
    enum Offset { kOpen, kClose };
    struct Case
    {
        InsInfo inst;
        Mode mode;
        bool buy;
        Offset offset;
        int kind;
        const char* tradeType;
        const char* caption;
        bool modeRow;
        bool offsetRow;
    };
    // With the close choice the direction names the trade, not the side that is held: a buy closes
    // a short position and gives 4044, a sell closes a long one and gives 4043. The instrument of
    // bourse 02 has kind 0, an empty trade type and the general caption, but still shows both
    // rows.
    const Case cases[] = {
        {Key("Au99.99"), kTD, true, kOpen, 1, "4011", "现货实盘买入", false, false},
        {Key("Au99.99"), kTD, false, kOpen, 1, "4012", "现货实盘卖出", false, false},
        {Key("Au(T+5)"), kTD, true, kOpen, 2, "4021", "现货即期买入", false, false},
        {Key("Au(T+D)"), kTD, true, kOpen, 3, "4041", "现货延期交收开多仓", true, true},
        {Key("Au(T+D)"), kTD, false, kClose, 4, "4043", "现货延期交收平多仓", true, true},
        {Key("Au(T+D)"), kTD, true, kClose, 4, "4044", "现货延期交收平空仓", true, true},
        {Key("Au(T+D)"), kDelivery, true, kOpen, 8, "4045", "现货延期交收收货申报", true, false},
        {Key("Au(T+D)"), kDelivery, false, kOpen, 8, "4046", "现货延期交收交货申报", true, false},
        {Key("Au(T+D)"), kMiddle, true, kOpen, 9, "4047", "交收中立仓买", true, false},
        {Key("Au(T+D)"), kMiddle, false, kOpen, 9, "4048", "交收中立仓卖", true, false},
        {Key("IAU100g", "02"), kTD, true, kOpen, 0, "", "下单", true, true},
    };
    for (const Case& c : cases) {
        // A new panel per row, so that a mode or direction chosen for one row does not carry over
        // to the next.
        const auto panel = Open({c.inst});
        const TradeDlgForm& f = panel->Form();
        ASSERT_EQ(panel->CurrentInst().prodCode, c.inst.prodCode);
        QRadioButton* const modes[] = {f.rdbTradeFlagTD, f.rdbTradeFlagDery, f.rdbTradeFlagMid};
        modes[c.mode]->setChecked(true);
        (c.buy ? f.rdbBuyFlagBuy : f.rdbBuyFlagSell)->setChecked(true);
        (c.offset == kOpen ? f.rdbOffsetFlagOpen : f.rdbOffsetFlagCov)->setChecked(true);
        const std::string what = c.inst.prodCode + " " + c.tradeType;
        EXPECT_EQ(panel->TradeRecord().kind, c.kind) << what;
        EXPECT_EQ(panel->TradeType(), c.tradeType) << what;
        EXPECT_EQ(f.btnAsk->text(), c.caption) << what;
        EXPECT_EQ(Shown(*panel, f.widget_Trade), c.modeRow) << what;
        EXPECT_EQ(Shown(*panel, f.labelTradeFlag), c.modeRow) << what;
        EXPECT_EQ(Shown(*panel, f.widget_Offset), c.offsetRow) << what;
        EXPECT_EQ(Shown(*panel, f.labelOffsetFlag), c.offsetRow) << what;
        // Kinds 8 and 9 are delivery and middle applications. They take no price, so the price box
        // and its button are disabled, and the direction is worded as receiving or handing over
        // gold.
        const bool application = c.kind == 8 || c.kind == 9;
        EXPECT_EQ(f.lbeBSFlag->text(), application ? "交收类型" : "买卖方向") << what;
        EXPECT_EQ(f.rdbBuyFlagBuy->text(), application ? "收金" : "买入") << what;
        EXPECT_EQ(f.rdbBuyFlagSell->text(), application ? "交金" : "卖出") << what;
        EXPECT_EQ(f.dspbPrice->isEnabled(), !application) << what;
        EXPECT_EQ(f.btnPriceType->isEnabled(), !application) << what;
        if (application) {
            // Checked with ASSERT because the next line reads item 0.
            ASSERT_EQ(f.cmbOrderType->count(), 1) << what;
            EXPECT_EQ(f.cmbOrderType->itemText(0), "普通限价指令");
            EXPECT_EQ(panel->OrderType(), "0");
        }
    }
}

// Uses one panel throughout, since the point is that a row hidden by one choice comes back after
// the next.
TEST_F(TradePanel, SwitchingBackFromAnApplicationRestoresTheOpenCloseRow)
{
    const auto panel = Open({Key("Au(T+D)"), Key("Au99.99")});
    const TradeDlgForm& f = panel->Form();
    f.rdbTradeFlagDery->setChecked(true);
    EXPECT_FALSE(Shown(*panel, f.widget_Offset));
    f.rdbTradeFlagTD->setChecked(true);
    EXPECT_TRUE(Shown(*panel, f.widget_Offset));
    EXPECT_EQ(panel->TradeType(), "4041");
    // The delivery mode had cut the list to one order type; going back has to rebuild all six, not
    // just show the row again.
    EXPECT_EQ(f.cmbOrderType->count(), 6);

    // Changing the instrument must hide and restore the rows in the same way as changing the mode.
    f.cmbProdCode->SelectInst(Key("Au99.99"));
    EXPECT_EQ(panel->TradeType(), "4011");
    EXPECT_FALSE(Shown(*panel, f.widget_Trade));
    f.cmbProdCode->SelectInst(Key("Au(T+D)"));
    EXPECT_TRUE(Shown(*panel, f.widget_Trade));
    EXPECT_TRUE(Shown(*panel, f.widget_Offset));
}

TEST_F(TradePanel, OrderTypesByBourseAndMarketPriceTypes)
{
    struct Case { InsInfo inst; std::vector<std::string> codes; bool enabled; };
    // Bourse 01 offers six order types, bourse 02 the first four, and bourse 03 none, which also
    // disables the box and makes OrderType empty instead of "0".
    const Case cases[] = {
        {Key("Au(T+D)"), {"0", "1", "2", "3", "4", "5"}, true},
        {Key("IAU100g", "02"), {"0", "1", "2", "3"}, true},
        {Key("SHAU", "03"), {}, false},
    };
    for (const Case& c : cases) {
        const auto panel = Open({c.inst});
        const CmbData* combo = panel->Form().cmbOrderType;
        std::vector<std::string> codes;
        // The codes are read from the item data, because the visible texts are captions and not
        // what OrderType returns.
        for (int i = 0; i < combo->count(); ++i)
            codes.push_back(combo->ItemDataText(i));
        EXPECT_EQ(codes, c.codes) << c.inst.bourseId;
        EXPECT_EQ(combo->isEnabled(), c.enabled) << c.inst.bourseId;
        EXPECT_EQ(panel->OrderType(), c.codes.empty() ? "" : "0") << c.inst.bourseId;
    }
    const auto bourse03 = Open({Key("SHAU", "03")});
    EXPECT_FALSE(bourse03->PriceApplies());

    const auto panel = Open({Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    // With these types the user gives no price, so no maximum can be worked out from one and the
    // hint shows "--". That differs from "-", which stands for funds that have not arrived.
    for (const char* marketType : {"3", "4", "5"}) {
        f.cmbOrderType->SetCurrentByData(marketType);
        EXPECT_EQ(panel->OrderType(), marketType);
        EXPECT_FALSE(f.dspbPrice->isEnabled()) << marketType;
        EXPECT_FALSE(f.btnPriceType->isEnabled()) << marketType;
        EXPECT_EQ(f.lbMaxAmt->text(), "--") << marketType;
    }
    f.cmbOrderType->SetCurrentByData("1");
    EXPECT_TRUE(f.dspbPrice->isEnabled());
    // Merely "not --" is expected, because the actual text depends on whether funds are known.
    EXPECT_NE(f.lbMaxAmt->text(), "--");
}

// Tests which price is offered when the best one is missing from the quotation.
TEST_F(TradePanel, ReferencePriceOfTheDirectionWithItsFallbacks)
{
    struct Case
    {
        InsInfo inst;
        bool buy;
        std::vector<std::pair<std::string, std::string>> quote;
        double price;
    };
    // A buy takes ask1 and a sell bid1. If that is missing the last price follows, not the other
    // side: the third row gives 400.5 although bid1 is 399. Without a last price the deferred
    // contract uses lastSettle, 398. Spot Au99.99 passes over the settlement of 381 for the close
    // of 380, and Au(T+5) uses neither and gets 0.
    const Case cases[] = {
        {Key("Au(T+D)"), true, {{"ask1", "401"}, {"bid1", "399"}, {"last", "400"}}, 401},
        {Key("Au(T+D)"), false, {{"ask1", "401"}, {"bid1", "399"}, {"last", "400"}}, 399},
        {Key("Au(T+D)"), true, {{"bid1", "399"}, {"last", "400.5"}, {"lastSettle", "398"}}, 400.5},
        {Key("Au(T+D)"), false, {{"ask1", "401"}, {"lastSettle", "398"}, {"lastClose", "397"}}, 398},
        {Key("Au99.99"), true, {{"lastSettle", "381"}, {"lastClose", "380"}}, 380},
        {Key("Au(T+5)"), true, {{"lastSettle", "381"}, {"lastClose", "380"}}, 0},
    };
    for (const Case& c : cases) {
        // The store keeps quotations between rows, and a leftover ask or last price would hide the
        // fallback being tested.
        CQuotationStore::GetInstance().ClearQuotes();
        StoreQuote(c.inst.prodCode, c.quote);
        const auto panel = Open({c.inst});
        const TradeDlgForm& f = panel->Form();
        (c.buy ? f.rdbBuyFlagBuy : f.rdbBuyFlagSell)->setChecked(true);
        f.btnPriceType->click();  // follow mode reads the store
        EXPECT_DOUBLE_EQ(f.dspbPrice->value(), c.price) << c.inst.prodCode << (c.buy ? " buy " : " sell ") << c.price;
    }
    CQuotationStore::GetInstance().ClearQuotes();
    StoreQuote("Au(T+D)", {{"ask1", "402.5"}, {"bid1", "402"}});
    // Here the price button is not pressed, which shows that the selection fills the price in the
    // specified mode as well.
    const auto panel = Open({Key("Au(T+D)")});
    EXPECT_DOUBLE_EQ(panel->Form().dspbPrice->value(), 402.5) << "an instrument's selection sets the buy price";
}

// The follow mode ends when the price is edited or the button is pressed again, but not when the
// panel itself writes a followed price into the box.
TEST_F(TradePanel, FollowModeTracksEveryQuotationUntilAPriceIsTyped)
{
    StoreQuote("Au(T+D)", {{"ask1", "401"}, {"bid1", "400"}});
    const auto panel = Open({Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    f.btnPriceType->click();
    EXPECT_EQ(f.btnPriceType->text(), "跟盘价");
    EXPECT_EQ(panel->GetPriceType(), TradeDlg::kFollowMarket);

    // Through the bus, as the quotation store publishes it.
    QtCommon quote(Key("Au(T+D)"));
    quote.ask[0].price = 405.5;
    // The message carries a pointer to the local quote, so that object has to stay alive and
    // unchanged until the panel has taken the price. The wait that follows covers this, as
    // delivery is not immediate.
    CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&quote), 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return f.dspbPrice->value() == 405.5; }, 1000));
    EXPECT_EQ(f.btnPriceType->text(), "跟盘价") << "a followed price does not end the mode";

    // A price far from that of gold makes it obvious if the panel took the quotation without
    // comparing instruments.
    QtCommon other(Key("Ag(T+D)"));
    other.ask[0].price = 5000;
    // The panel gets its own heap copy, which the test does not use or delete afterwards.
    panel->UpdateQuotationPrice(new QtCommon(other));
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 405.5) << "another instrument's quotation is ignored";

    // Setting a value from outside counts as typing, so the panel goes back to the specified
    // price.
    f.dspbPrice->setValue(403);
    EXPECT_EQ(f.btnPriceType->text(), "指定价");
    // The first quotation a fresh panel sees with a specified price fills it once.
    quote.ask[0].price = 406;
    panel->UpdateQuotationPrice(new QtCommon(quote));
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 406);
    // The one filling has been used up by the 406 before, so the 407 below must leave the 403
    // alone. Otherwise each new quotation would overwrite what the user typed.
    f.dspbPrice->setValue(403);
    EXPECT_EQ(panel->GetPriceType(), TradeDlg::kSpecified);
    quote.ask[0].price = 407;
    panel->UpdateQuotationPrice(new QtCommon(quote));
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 403);

    f.btnPriceType->click();
    f.btnPriceType->click();
    EXPECT_EQ(f.btnPriceType->text(), "指定价") << "a second press ends the follow mode";
}

TEST_F(TradePanel, QuoteBoxWithTheTickDecimals)
{
    // Silver is shown without decimals: 5719.4 becomes 5,719, 6086.16 becomes 6,086 and 5289.84 is
    // rounded up to 5,290. The lots follow the price after a slash.
    StoreQuote("Ag(T+D)", {{"ask1", "5721"}, {"askLot1", "8"}, {"bid1", "5719.4"}, {"bidLot1", "12"},
                           {"highLimit", "6086.16"}, {"lowLimit", "5289.84"}});
    const auto panel = Open({Key("Ag(T+D)"), Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    EXPECT_EQ(f.lbSell1->text(), "5,721 / 8");
    EXPECT_EQ(f.lbBuy1->text(), "5,719 / 12");
    EXPECT_EQ(f.lbUpLimit->text(), "6,086");
    EXPECT_EQ(f.lbDownLimit->text(), "5,290");

    // After the change to gold the same labels must use two decimals, so 452.3 is shown as 452.30.
    f.cmbProdCode->SelectInst(Key("Au(T+D)"));
    QtCommon quote(Key("Au(T+D)"));
    // The first member is the lots and the second the price, the reverse of the order on the
    // label: {3, 452.35} is shown as "452.35 / 3".
    quote.ask[0] = {3, 452.35};
    quote.bid[0] = {5, 452.3};
    quote.highLimit = 481.6;
    quote.lowLimit = 418.5;
    panel->UpdateQuotationPrice(new QtCommon(quote));
    EXPECT_EQ(f.lbSell1->text(), "452.35 / 3");
    EXPECT_EQ(f.lbBuy1->text(), "452.30 / 5");
    EXPECT_EQ(f.lbUpLimit->text(), "481.60");
    EXPECT_EQ(f.lbDownLimit->text(), "418.50");
}

// Before the customer's funds have come the panel knows no maximum: the
// hint shows "-", not "<= 0"; the funds' message brings the number.
TEST_F(TradePanel, MaximumLotsWaitForTheFunds)
{
    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    // The funds belong to a shared object, so they are removed first; funds left by another test
    // would show a number at once.
    calc.ClearFund();
    const auto panel = Open({Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    EXPECT_EQ(f.lbMaxAmt->text().toStdString(), "-");
    StrMap fields;
    // A balance of zero is a known balance. It has to give "0" and not the "-" of unknown funds,
    // which is the difference this test guards.
    fields["f_can_use_bal"] = "0";
    calc.ReadFund(fields);
    CMessageBus::Instance().Publish(BusMsgId::kFunds, 0, 0, 1);
    // The bus delivers the message later, so the test waits up to a second for the text to change
    // and checks the exact value afterwards.
    EXPECT_TRUE(WaitUntil([&] { return f.lbMaxAmt->text() != QStringLiteral("-"); }, 1000));
    EXPECT_EQ(f.lbMaxAmt->text().toStdString(), "0") << "known funds that pay for nothing";
    // Leaves the shared object without funds, as at the start of the test.
    calc.ClearFund();
}

TEST_F(TradePanel, TheFiveQuoteLinesStackWithoutOverlapInsideTheirBox)
{
    const auto panel = Open({Key("Au(T+D)")});
    // The layout has to be active before the geometry means anything, so the panel is shown and
    // its pending events are processed.
    panel->show();
    const TradeDlgForm& f = panel->Form();
    QCoreApplication::processEvents();
    // top is the first free pixel row below the lines seen so far. Each line must start at or
    // below it, so touching is permitted and overlapping is not.
    int top = 0;
    for (const QLabel* line : {f.lbMaxAmt, f.lbUpLimit, f.lbSell1, f.lbBuy1, f.lbDownLimit}) {
        const QRect at = line->geometry();
        EXPECT_GE(at.top(), top) << line->objectName().toStdString() << " overlaps the line above";
        EXPECT_GE(at.height(), line->sizeHint().height()) << line->objectName().toStdString() << " is cut";
        // QRect::bottom() is the last row inside the rectangle, not the one after it; a line at
        // top 0 with height 20 has bottom 19, so the next may start at 20.
        top = at.bottom() + 1;
    }
    EXPECT_LE(top, f.widget_3->height()) << "the last line runs out of the box";
}

TEST_F(TradePanel, CustomerLineShowsStorageInKilogramsOrClosableLots)
{
    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    // Current and usable amounts differ on purpose. The line must show the usable 2500 grams as
    // 2.500 kilograms, not the 3000 in stock.
    calc.ReadStorage(Table({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {{"Au99.99", "3000", "2500"}}));
    // Four long lots are held but three can be closed, and the line shows the three.
    calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
                                  {{"Au(T+D)", "4", "3", "2", "2"}}));
    const auto panel = Open({Key("Au99.99"), Key("Au(T+D)"), Key("Ag(T+D)"), Key("IAU100g", "02")});
    const TradeDlgForm& f = panel->Form();
    EXPECT_EQ(f.labelCusInfo->text(), "2.500 千克");
    f.cmbProdCode->SelectInst(Key("Au(T+D)"));
    EXPECT_EQ(f.labelCusInfo->text(), "多:3 空:2");
    f.cmbProdCode->SelectInst(Key("Ag(T+D)"));
    EXPECT_EQ(f.labelCusInfo->text(), "多:0 空:0") << "no position: zeros";
    // The amounts were stored for bourse 01, so an instrument of bourse 02 gets an empty line
    // instead of zeros, which would claim that there is no position.
    f.cmbProdCode->SelectInst(Key("IAU100g", "02"));
    EXPECT_EQ(f.labelCusInfo->text(), "") << "another bourse";
}

TEST_F(TradePanel, LotsFollowTheMostSpecificDefaultRowOrTheAutomaticChoice)
{
    // This row names just the bourse, so it applies to any instrument and trade of bourse 01 that
    // has no closer match.
    TradeDefaultAmtRow general;
    general.bourse_id = "01";
    general.amt = 2;
    // Copied from the general row and narrowed to one instrument and one trade code. For buying
    // Au(T+D) both rows match, and the narrower one gives 5 instead of 2.
    TradeDefaultAmtRow openLong = general;
    openLong.inst_code = "Au(T+D)";
    openLong.exch_code = "4041";
    openLong.amt = 5;
    ASSERT_TRUE(CTradeDefaultAmt::Instance().Add(general));
    ASSERT_TRUE(CTradeDefaultAmt::Instance().Add(openLong));
    config.m_ShowAutoKp = true;

    const auto panel = Open({Key("Au(T+D)"), Key("Au99.99")});
    const TradeDlgForm& f = panel->Form();
    EXPECT_EQ(f.spbAmount->value(), 5);
    // Changing the direction changes the trade code from 4041 to 4042, and that alone looks up the
    // lots again.
    f.rdbBuyFlagSell->setChecked(true);
    EXPECT_EQ(f.spbAmount->value(), 2) << "4042: only the general row";
    f.rdbBuyFlagBuy->setChecked(true);
    EXPECT_EQ(f.spbAmount->value(), 5);

    // With the automatic choice the default rows are passed over and the lots become 1, even
    // though the general row would give 2.
    f.rdbOffsetFlagAutoKP->setChecked(true);
    f.rdbBuyFlagSell->setChecked(true);
    EXPECT_EQ(f.spbAmount->value(), 1);
    EXPECT_EQ(f.btnAsk->text(), "延期自动开平仓");
    EXPECT_EQ(panel->TradeType(), "4042") << "the automatic choice trades as an open";

    // The automatic button is still ticked but hidden for a spot instrument. It must not count
    // then, so the general row applies again and the caption is that of an ordinary spot sell.
    f.cmbProdCode->SelectInst(Key("Au99.99"));
    EXPECT_EQ(f.spbAmount->value(), 2) << "the automatic choice is hidden on a spot instrument";
    EXPECT_EQ(f.btnAsk->text(), "现货实盘卖出");

    // The rows are removed before the selection changes, so the next lookup finds none and falls
    // back to one lot.
    CTradeDefaultAmt::Instance().Clear();
    f.cmbProdCode->SelectInst(Key("Au(T+D)"));
    f.rdbOffsetFlagOpen->setChecked(true);
    EXPECT_EQ(f.spbAmount->value(), 1) << "no row matches";
}

TEST_F(TradePanel, AutomaticChoiceHiddenKeepsItsRoomAndCountsAsNotChosen)
{
    // Set before the panel opens, because the opened panel is expected to have the button hidden
    // from the start.
    config.m_ShowAutoKp = false;
    const auto panel = Open({Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    EXPECT_FALSE(Shown(*panel, f.rdbOffsetFlagAutoKP));
    // A hidden button that kept no room would let the others in the row move.
    EXPECT_TRUE(f.rdbOffsetFlagAutoKP->sizePolicy().retainSizeWhenHidden());
    // A hidden button can still be ticked from code. The caption must then be that of opening a
    // short position, not that of the automatic choice.
    f.rdbOffsetFlagAutoKP->setChecked(true);
    f.rdbBuyFlagSell->setChecked(true);
    EXPECT_EQ(f.btnAsk->text(), "现货延期交收开空仓");
}

TEST_F(TradePanel, HelpButtonOpensOneBoxWithTheLanguageFileText)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Common.ini").toStdString();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the panel reads it. The doubled backslashes put the characters \r\n into the file as text,
    // and the panel has to turn them into a line break.
    std::ofstream(path) << "[Trade]\norder_type_help_title=说明\norder_type_help=第一行\\r\\n第二行\n";
    const std::string savedPath = config.m_commonIniPath;
    config.m_commonIniPath = path;
    const auto panel = Open({Key("Au(T+D)")});
    panel->Form().btnHelp->click();
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // would keep the temporary path in the settings.
    config.m_commonIniPath = savedPath;
    // QPointer becomes null if the box is deleted, so the checks cannot read a box that is gone.
    QPointer<MyHelpMessboxBox> box = panel->HelpBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "说明");
    EXPECT_EQ(box->TextEdit()->toPlainText(), "第一行\n第二行");
    EXPECT_FALSE(box->isModal());
    // Hiding, not deleting, is what makes the next press show whether the old box is raised or a
    // new one built.
    box->hide();
    panel->Form().btnHelp->click();
    EXPECT_EQ(panel->HelpBox(), box.data()) << "later presses raise the same box";
    EXPECT_TRUE(box->isVisible());

    config.m_commonIniPath = dir.filePath("missing.ini").toStdString();
    // The first panel keeps its box with the text already loaded, so a new panel is needed to see
    // the built-in title used when the file is absent.
    const auto fresh = Open({});
    fresh->Form().btnHelp->click();
    config.m_commonIniPath = savedPath;
    ASSERT_TRUE(fresh->HelpBox());
    EXPECT_EQ(fresh->HelpBox()->windowTitle(), "指令类型说明");
}
