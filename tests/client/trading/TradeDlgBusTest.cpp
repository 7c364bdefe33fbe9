// The order-entry panel's bus messages: fills from the quotation board, the
// positions, storage and delivery lists, instrument-list changes and the
// instrument it announces.

#include "TradeDlgTestSupport.h"

#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/ui/UiTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/session/CTradeHandler.h"
#include "client/trading/TradeDlg.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <thread>

namespace {

using BusPanel = RecordingPanel;

// Builds the order that the lists pass over the bus. In the tests below direction 1 buys and 2
// sells. With direction 1, kind 3 leads to code 4041, kind 4 to 4044 and kind 8 to 4045.
OrderRequest Order(const InsInfo& ins, int direction, int kind, double price, int lots)
{
    OrderRequest order;
    order.ins = ins;
    order.tradeType.direction = direction;
    order.tradeType.kind = kind;
    order.price = price;
    order.amount = lots;
    return order;
}

// Adds a quotation and two helpers to the sending fixture. A test opens a panel on a chosen list,
// publishes messages as the other lists would, and compares the form, the boxes and the sent
// requests.
class PanelBus : public PanelSendTest
{
protected:
    PanelBus()
    {
        // The prices used for this instrument's orders below, from 450.5 to 452.5, lie between the
        // two limits.
        StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"highLimit", "487.30"},
                               {"lowLimit", "414.70"}});
    }
    std::unique_ptr<BusPanel> Open(std::vector<InsInfo> chosen)
    {
        // The list must be in place before the panel is constructed. A later change reaches the
        // panel only with a bus message.
        lookup.chosen = std::move(chosen);
        return std::make_unique<BusPanel>();
    }
    // Passes the payload's address with flag 1. What it points to depends on the message: an
    // OrderRequest, a std::string or a C string. The address must stay valid as long as a receiver
    // may read it.
    static void Publish(int id, const void* payload, LPARAM lparam = 0)
    {
        CMessageBus::Instance().Publish(id, reinterpret_cast<WPARAM>(payload), lparam, 1);
    }
};

}  // namespace

TEST_F(PanelBus, BoardFillPutsTheOrderInTheFormAndADoubleClickSendsThroughTheChecks)
{
    auto panel = Open({Key("Au99.99"), Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    // Set away from the specified price first, so that the fill can be seen to switch it back; the
    // filled price would otherwise not be the one in force.
    panel->SetPriceType(TradeDlg::kFollowMarket);

    // Sell, kind 4, three lots at 452.5. Instrument, direction and lots can each be read back from
    // the form.
    const OrderRequest click = Order(Key("Au(T+D)"), 2, 4, 452.5, 3);
    Publish(TradingBusMsg::kOrderFill, &click, 0);
    EXPECT_EQ(panel->CurrentInst().prodCode, "Au(T+D)");
    EXPECT_TRUE(f.rdbTradeFlagTD->isChecked());
    EXPECT_TRUE(f.rdbBuyFlagSell->isChecked());
    EXPECT_TRUE(f.rdbOffsetFlagCov->isChecked());
    EXPECT_EQ(f.spbAmount->value(), 3);
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 452.5);
    EXPECT_EQ(panel->GetPriceType(), TradeDlg::kSpecified);
    EXPECT_TRUE(Sent().empty()) << "a click only fills";

    // A double click with lots 0 stops at the checks; a valid one is sent.
    const OrderRequest none = Order(Key("Au(T+D)"), 1, 3, 451.25, 0);
    // The last argument tells the two apart: 0 for a click, 1 for a double click.
    Publish(TradingBusMsg::kOrderFill, &none, 1);
    EXPECT_EQ(panel->boxes, std::vector<QString>({"info:报单手数不能为0！"}));
    const OrderRequest dbl = Order(Key("Au(T+D)"), 1, 3, 451.25, 2);
    Publish(TradingBusMsg::kOrderFill, &dbl, 1);
    // A single request shows that neither the click nor the refused order with 0 lots was sent.
    EXPECT_EQ(Sent(), std::vector<std::string>({"4041 x2"}));
    EXPECT_EQ(fake.Requests().back().fields.GetValue("entr_price"), "451.25");

    // With ConfirmSendOrder on, nothing leaves a double click without "下单确认".
    config.m_ConfirmSendOrder = true;
    panel->confirmAnswer = 0;
    panel->boxes.clear();
    // The same order went out before, so the declined confirmation is what holds it back now.
    Publish(TradingBusMsg::kOrderFill, &dbl, 1);
    EXPECT_EQ(panel->boxes, std::vector<QString>({"confirm:下单确认"}));
    EXPECT_EQ(Sent().size(), 1u);

    // An instrument outside the list: one box and nothing else.
    panel->boxes.clear();
    const OrderRequest other = Order(Key("Ag(T+D)"), 1, 3, 5700, 1);
    Publish(TradingBusMsg::kOrderFill, &other, 1);
    EXPECT_EQ(panel->boxes, std::vector<QString>({"info:[Ag(T+D)]不是自选合约，请到系统设置中添加"}));
    EXPECT_EQ(panel->CurrentInst().prodCode, "Au(T+D)");
    // The form keeps the 2 lots of the previous order, so the refused one with 1 lot didn't touch
    // it.
    EXPECT_EQ(f.spbAmount->value(), 2);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(PanelBus, PositionAndStorageFillsNeverSend)
{
    auto panel = Open({Key("Au99.99"), Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    // Starts in the other trade mode, so the position fill has to change it.
    f.rdbTradeFlagMid->setChecked(true);

    // A null order is ignored, and the panel goes on to take the next message.
    Publish(TradingBusMsg::kPositionFill, nullptr);
    const OrderRequest posi = Order(Key("Au(T+D)"), 1, 4, 450.5, 2);
    Publish(TradingBusMsg::kPositionFill, &posi);
    EXPECT_TRUE(f.rdbTradeFlagTD->isChecked());
    EXPECT_TRUE(f.rdbOffsetFlagCov->isChecked());
    // Direction 1 with kind 4 is a buy that closes a position, which goes under code 4044.
    EXPECT_EQ(panel->TradeType(), "4044");
    EXPECT_EQ(f.spbAmount->value(), 2);

    // Storage sets only direction, lots and price.
    Publish(TradingBusMsg::kStorageFill, nullptr);
    // Kind 0 matches none of the trade kinds used above.
    const OrderRequest stor = Order(Key("Au99.99"), 2, 0, 452.3, 4);
    Publish(TradingBusMsg::kStorageFill, &stor);
    EXPECT_EQ(panel->CurrentInst().prodCode, "Au99.99");
    EXPECT_TRUE(f.rdbBuyFlagSell->isChecked());
    EXPECT_EQ(f.spbAmount->value(), 4);
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 452.3);
    // Covers the position and storage fills together: valid orders, yet no request and no box.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(panel->boxes.empty());

    // An application fill shows the trade-mode row for this run.
    config.m_ShowDeferMode = false;
    panel->ShowTradeModeRow(true);
    const OrderRequest delivery = Order(Key("Au(T+D)"), 1, 8, 0, 1);
    Publish(TradingBusMsg::kPositionFill, &delivery);
    // The fill changes the shared setting and not just the row, so other readers of the config see
    // it too.
    EXPECT_TRUE(config.m_ShowDeferMode);
    // isVisibleTo asks whether the row would show with its panel, which works even if the panel
    // itself has not been shown.
    EXPECT_TRUE(f.widget_Trade->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->TradeType(), "4045");
}

TEST_F(PanelBus, DeliveryListDoubleClickFillsAndSendsOnlyForTheFourDeclarationColumns)
{
    auto panel = Open({Key("Au99.99"), Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    // The payload joins instrument and clicked column with "#". Here mid_ask_numb selects the
    // neutral mode and selling, which gives code 4048.
    std::string text = "Au(T+D)#mid_ask_numb";
    Publish(TradingBusMsg::kDeliveryFill, &text);
    EXPECT_TRUE(f.rdbTradeFlagMid->isChecked());
    EXPECT_TRUE(f.rdbBuyFlagSell->isChecked());
    EXPECT_EQ(f.btnAsk->text(), "交收中立仓卖");
    // The payload names no amount; the declaration goes out with one lot.
    EXPECT_EQ(Sent(), std::vector<std::string>({"4048 x1"}));

    // Any other column does nothing: no fill, no send, whatever the form held.
    f.rdbTradeFlagTD->setChecked(true);
    // A declaration would set one lot, so a remaining 7 proves that the form was not filled.
    f.spbAmount->setValue(7);
    text = "Au(T+D)#inst_code";
    Publish(TradingBusMsg::kDeliveryFill, &text);
    EXPECT_EQ(f.spbAmount->value(), 7);
    EXPECT_EQ(Sent().size(), 1u);

    // The column is a declaration column this time, so the missing instrument is what stops it.
    text = "Ag(T+D)#bid_numb";
    Publish(TradingBusMsg::kDeliveryFill, &text);
    EXPECT_EQ(panel->boxes, std::vector<QString>({"info:请先将[Ag(T+D)]添加到自选合约中！"}));
    EXPECT_EQ(Sent().size(), 1u);

    // Without the trade-mode row the declaration is still a declaration.
    config.m_ShowDeferMode = false;
    panel->ShowTradeModeRow(true);
    text = "Au(T+D)#bid_numb";
    Publish(TradingBusMsg::kDeliveryFill, &text);
    // bid_numb gives 4045, the same code as the kind 8 order above, even with the row hidden.
    EXPECT_EQ(Sent().back(), "4045 x1");
}

TEST_F(PanelBus, InstrumentListChangesNeverLeaveThePanelOnAnInstrumentItDoesNotShow)
{
    auto panel = Open({Key("Au99.99"), Key("Au(T+D)")});
    // Chooses the second entry, so falling back to the first one would be noticed.
    panel->Form().cmbProdCode->SelectInst(Key("Au(T+D)"));
    // Created after the selection above, so it records just the announcements caused by the list
    // changes.
    BusListener published({TradingBusMsg::kTradeInst}, false);

    // Chosen list saved again with the instrument still there: it stays.
    lookup.chosen = {Key("Ag(T+D)"), Key("Au(T+D)")};
    Publish(BusMsgId::kOptionalInsts, nullptr);
    EXPECT_EQ(panel->CurrentInst().prodCode, "Au(T+D)");
    EXPECT_EQ(panel->Form().cmbProdCode->CurrentInst().prodCode, "Au(T+D)");
    // The instrument is the same as before, so nothing is announced to other panels.
    EXPECT_TRUE(published.messages.empty());

    // Without it the list shows another one, and the panel takes that one.
    lookup.chosen = {Key("Ag(T+D)")};
    Publish(BusMsgId::kOptionalInsts, nullptr);
    EXPECT_EQ(panel->Form().cmbProdCode->CurrentInst().prodCode, "Ag(T+D)");
    EXPECT_EQ(panel->CurrentInst().prodCode, "Ag(T+D)");
    // Exactly one announcement, although both the list and the panel moved to the new instrument.
    ASSERT_EQ(published.messages.size(), 1u);
    EXPECT_EQ(published.messages[0].flag, 1);

    // The board's switch to all instruments refills the list and selects the first.
    lookup.chosen = {};
    // The number 1 itself is the payload here, not an address. The chosen list is empty, so more
    // than one entry can only come from the full instrument list.
    Publish(TradingBusMsg::kLoadAllInst, reinterpret_cast<const void*>(1));
    EXPECT_GT(panel->Form().cmbProdCode->count(), 1);
    // List and panel have to agree, whichever instrument comes first.
    EXPECT_EQ(panel->CurrentInst().prodCode, panel->Form().cmbProdCode->CurrentInst().prodCode);
    EXPECT_FALSE(panel->CurrentInst().prodCode.empty());
}

TEST_F(PanelBus, OptionsAndAccountChangesFollowTheirMessages)
{
    auto panel = Open({Key("Au99.99"), Key("Au(T+D)")});
    const TradeDlgForm& f = panel->Form();
    panel->Form().cmbProdCode->SelectInst(Key("Au(T+D)"));
    // A type other than "0", so that the fall back to "0" below can be seen once the box is
    // hidden.
    f.cmbOrderType->SetCurrentByData("2");

    config.m_ShowOrderType = false;
    std::string option = "ShowOrder";
    Publish(BusMsgId::kTradeOption, &option);
    EXPECT_FALSE(f.cmbOrderType->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->OrderType(), "0");
    config.m_ShowDeferMode = false;
    option = "Other";
    // The config already says hidden, but the row stays until the message that names its own
    // option arrives.
    Publish(BusMsgId::kTradeOption, &option);
    EXPECT_TRUE(f.widget_Trade->isVisibleTo(panel.get()));
    option = "ShowDefer";
    Publish(BusMsgId::kTradeOption, &option);
    EXPECT_FALSE(f.widget_Trade->isVisibleTo(panel.get()));

    // Positions change the customer line of a deferred instrument, from any thread.
    CusInfoSge::Instance().Select("01").ReadDeferPositions(
        Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
              {{"Au(T+D)", "4", "4", "1", "1"}}));
    // The payload is a string literal, which outlives the thread. Publish is static, so the lambda
    // needs nothing from the fixture.
    std::thread([] { Publish(BusMsgId::kPositions, "01"); }).join();
    // The event loop has not run since the message, so the line must still be the old one here.
    EXPECT_NE(f.labelCusInfo->text(), "多:4 空:1") << "handed over, not run on the publishing thread";
    EXPECT_TRUE(WaitUntil([&] { return f.labelCusInfo->text() == "多:4 空:1"; }, 1000));
    // Storage changes leave it alone while a deferred instrument is chosen.
    CusInfoSge::Instance().Select("01").ReadDeferPositions(
        Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
              {{"Au(T+D)", "2", "2", "1", "1"}}));
    // The calculator now holds 2 long while the line shows 4. Had the storage message refreshed
    // the line, it would read 2.
    Publish(BusMsgId::kStorage, "01");
    EXPECT_EQ(f.labelCusInfo->text(), "多:4 空:1");
}
