// The fixing-price trade form: its declaration panels, display widgets,
// instrument buttons and what the form sends by itself.

#include "FixingTestSupport.h"

#include "tests/client/RefDataFixtures.h"
#include "tests/client/ui/QueryTestSupport.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpKeepSwitch.h"
#include "client/fixing/PriceDisplayWidget.h"
#include "client/fixing/TimesLabel.h"
#include "client/fixing/VantorTradeWidget.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/ui/CmbTradePurpose.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

using namespace fptest;

namespace {

// Fixture for the trade form's tests. The instrument list, the optional groups and the fixing
// store are singletons that outlive a test, so the constructor empties the lists and writes the
// store fields the tests rely on. A panel takes product, game, round, price and state from that
// store when it acts, which is why a test can change what a panel does by setting the store alone.
class TradeFormTest : public FixingSession
{
protected:
    TradeFormTest()
    {
        CInstMgr::Instance().ClearInsts();
        COptionalInstMgr::Instance().Clear();
        InstRecord ag;
        ag.key = InsInfo("SHAG");
        ag.prod_name = "上海银";
        ag.market_id = "05";
        ag.exch_unit = "15000"; // grams a lot: 15 kg
        CInstMgr::Instance().AddInst(ag);
        // The copy keeps SHAG's market "05", which makes SHAU a second fixing instrument. Only
        // key, name and unit differ: 1000 grams a lot, so its lots and kilograms are equal.
        InstRecord au = ag;
        au.key = InsInfo("SHAU");
        au.prod_name = "上海金";
        au.exch_unit = "1000";
        CInstMgr::Instance().AddInst(au);
        // Au(T+D) belongs to market "02". It is here so that the button test can put it in a group
        // and see it left out.
        AddInstRecord(InsInfo("Au(T+D)"), "02", 0.01, "Au99.99");
        CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
        store.SetCurProdCode("SHAG");
        store.SetCurGameId("1");
        store.SetCurRoundId("3");
        store.SetCurRoundPrice("5712");
        store.SetCurTradePurpose("");
        // State "5" lets declarations through. The refusal test switches to "3" and back, and the
        // other tests rely on this value.
        store.SetCurTradeState("5");
    }
    // One test loads groups from a temporary file into the singleton; they must not decide the
    // button order of a later test.
    ~TradeFormTest() override { COptionalInstMgr::Instance().Clear(); }
};

TEST_F(TradeFormTest, LotsStayInRangeAndShowTheirWeight)
{
    VantorTradeWidget panel(VantorTradeWidget::kBuy);
    EXPECT_EQ(panel.lbTradeWeight->text(), "0 千克");
    struct Case { int start; QPushButton* button; int value; const char* weight; };
    // The steps of ten stop at the ends of the range: 5 - 10 gives 0, and 1999995 + 10 gives
    // 2000000 instead of 2000005. Weight is lots times the unit in grams, over 1000: 17 x 15000 /
    // 1000 = 255. At the upper end the grams are 30000000000, more than a 32-bit int holds.
    for (const Case& c : {Case{5, panel.btnMinusTen, 0, "0千克"}, Case{1999995, panel.btnAddTen, 2000000, "30000000千克"},
                          Case{7, panel.btnAddTen, 17, "255千克"}}) {
        panel.spinBox->setValue(c.start);
        c.button->click();
        EXPECT_EQ(panel.spinBox->value(), c.value);
        EXPECT_EQ(panel.lbTradeWeight->text(), QString::fromUtf8(c.weight));
    }
    // The panel is not told of the new product. It looks up the unit when the lots change, so the
    // setValue below is what brings the weight of 3 x 1000 grams.
    CFPAgInfoMgr::GetInstance().SetCurProdCode("SHAU");
    panel.spinBox->setValue(3);
    EXPECT_EQ(panel.lbTradeWeight->text(), "3千克");
    // Clearing is more than setting 0: the value becomes 0 and the text is blank as well.
    panel.ClearLots();
    EXPECT_EQ(panel.spinBox->value(), 0);
    EXPECT_TRUE(panel.spinBox->text().isEmpty());
}

TEST_F(TradeFormTest, RefusalsComeBeforeAnyRequest)
{
    BoxCloser boxes;
    VantorTradeWidget buy(VantorTradeWidget::kBuy);
    VantorTradeWidget sell(VantorTradeWidget::kSell);
    // With state "3" both the declaration and the cancellation are refused. The buy panel also has
    // 0 lots, so the text shows which check comes first.
    CFPAgInfoMgr::GetInstance().SetCurTradeState("3");
    buy.btnAdd->click(); // 0 lots too, but the state is told first
    sell.pushButton_cancel->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{"此状态不允许报单", "此状态不允许报单"}));
    CFPAgInfoMgr::GetInstance().SetCurTradeState("5");
    // The recorder keeps adding up, so the texts of the state refusals have to go before the lot
    // refusals are compared.
    boxes.boxes.clear();
    buy.btnAdd->click();
    // Adding and cutting refuse 0 lots with different texts, so this click must not be folded into
    // the one before.
    sell.btnCut->click();
    // A cleared panel has blank text, which has to be refused like a plain 0.
    buy.ClearLots();
    buy.btnAdd->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{"手数必须大于0", "手数不能为0", "手数必须大于0"}));
    EXPECT_TRUE(SentOf("F401").empty());
    EXPECT_TRUE(SentOf("F402").empty());
    EXPECT_TRUE(SentOf("F405").empty());
}

TEST_F(TradeFormTest, DeclarationsCarryTheStoresRoundAndSayWhatSucceeded)
{
    BoxCloser boxes;
    VantorTradeWidget buy(VantorTradeWidget::kBuy);
    VantorTradeWidget sell(VantorTradeWidget::kSell);
    buy.spinBox->setValue(12);
    sell.spinBox->setValue(7);
    // Add and cut follow each other without the lots being typed again. The cut would be refused
    // at 0 lots, so an accepted declaration has to leave the number in place.
    buy.btnAdd->click();
    buy.btnCut->click();
    sell.btnAdd->click();
    sell.btnCut->click();
    buy.pushButton_cancel->click();
    sell.pushButton_cancel->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{"增量买入申请成功!", "减量买入申请成功!", "增量卖出申请成功!",
                                          "减量卖出申请成功!", "买入全撤申请成功", "卖出全撤申请成功"}));
    const auto buys = SentOf("F401");
    const auto sells = SentOf("F402");
    ASSERT_EQ(buys.size(), 2u);
    ASSERT_EQ(sells.size(), 2u);
    // One buying increase and one selling decrease are enough to see that both sides and both
    // buttons fill in the round from the store. The empty trade purpose still travels as a field,
    // since at() would throw if it were absent.
    for (const auto& s : {buys[0], sells[1]}) {
        EXPECT_EQ(s.fields.at("prod_code"), "SHAG");
        EXPECT_EQ(s.fields.at("game_id"), "1");
        EXPECT_EQ(s.fields.at("round_id"), "3");
        EXPECT_EQ(s.fields.at("price"), "5712");
        EXPECT_EQ(s.fields.at("trade_purpose_no"), "");
    }
    EXPECT_EQ(buys[0].fields.at("entr_amount"), "12");
    // Order type "1" is the increase and "2" the decrease; the side is carried by bs as well as by
    // the request code.
    EXPECT_EQ(buys[0].fields.at("order_type"), "1");
    EXPECT_EQ(buys[1].fields.at("order_type"), "2");
    EXPECT_EQ(buys[0].fields.at("bs"), "b");
    EXPECT_EQ(sells[0].fields.at("bs"), "s");
    EXPECT_EQ(sells[0].fields.at("entr_amount"), "7");
    const auto cancels = SentOf("F405");
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].fields.at("bs"), "b");
    EXPECT_EQ(cancels[1].fields.at("bs"), "s");

    // A refusal by the server takes another way than success: no box, one added message. The watch
    // is made after the six successes, so that it counts this click alone.
    Answer("F401", "#rsp_msg=超出可用资金#", "HJ401001");
    boxes.boxes.clear();
    MessageWatch messages;
    buy.btnAdd->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(buy.spinBox->value(), 12) << "the lots stay";
}

TEST_F(TradeFormTest, PanelColoursAndDisplayWidgets)
{
    VantorTradeWidget buy(VantorTradeWidget::kBuy);
    VantorTradeWidget sell(VantorTradeWidget::kSell);
    EXPECT_TRUE(buy.btnAdd->styleSheet().contains("background: rgb(255,40,40)"));
    EXPECT_TRUE(buy.btnCut->styleSheet().contains("background: rgb(255,40,40)"));
    EXPECT_TRUE(sell.btnAdd->styleSheet().contains("background: rgb(27,175,90)"));
    EXPECT_TRUE(sell.pushButton_cancel->styleSheet().contains("background: rgb(13,145,255)"));
    EXPECT_TRUE(buy.btnAdd->styleSheet().contains("disabled{color:#FAFAFA;background-color:gray;}"));
    // One call has to reach the buttons, the spin box and the steps of ten alike; a control left
    // enabled would let lots change on a closed panel.
    buy.SetPanelEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{buy.btnAdd, buy.btnCut, buy.pushButton_cancel, buy.spinBox,
                                                      buy.btnAddTen, buy.btnMinusTen})
        EXPECT_FALSE(w->isEnabled());

    DataDisplayWidget empty("市场买量", "");
    EXPECT_EQ(empty.Value(), "0");
    PriceDisplayWidget prices;
    prices.SetMorningPrices("5700", "5712");
    prices.SetAfternoonPrices("--", "--");
    EXPECT_EQ(prices.lbMFixingPrice->text(), "5712");
    EXPECT_EQ(prices.lbNInitPrice->text(), "--");

    TimesLabel badge;
    badge.setFixedSize(32, 32);
    badge.setText("12");
    const QImage image = badge.grab().toImage();
    // The badge is 32 x 32, so its circle has its centre near (16, 16). Pixel (16, 3) lies about
    // 13 away and is inside; the corner pixel (1, 1) is about 21 away and outside.
    EXPECT_EQ(QColor(image.pixel(16, 3)), QColor(241, 165, 47)) << "the circle near its top";
    EXPECT_NE(QColor(image.pixel(1, 1)), QColor(241, 165, 47)) << "outside the circle";
}

TEST_F(TradeFormTest, InstrumentButtonsGroupsFirstEachOnce)
{
    TempDir groups;
    // The group names SHAU and Au(T+D). SHAU therefore comes first, Au(T+D) gets no button because
    // it is no fixing instrument, and SHAG follows from the instrument list. SHAU is in both
    // sources and must not appear twice.
    const std::string path = groups.Write("groups.ini", "[01]\r\ninst=SHAU｜01｜∧Au(T+D)｜01｜∧\r\n");
    COptionalInstMgr::Instance().LoadFrom(path);
    FPTradeForm form;
    ASSERT_EQ(form.InstButtons().size(), 2u);
    EXPECT_EQ(form.InstButtons()[0].second.prodCode, "SHAU");
    EXPECT_EQ(form.InstButtons()[1].second.prodCode, "SHAG");
    EXPECT_EQ(form.SelectFirstInst(), "SHAU");
    EXPECT_EQ(form.lbInst->text(), "上海金");

    BusRecorder bus{FpBusMsg::kInstChanged};
    std::vector<std::string> codes;
    // The message carries the address of the sender's string, so the hook copies the code while
    // the publication is still running.
    bus.hook = [&](int, WPARAM w, LPARAM, int flag) {
        codes.push_back(*reinterpret_cast<const std::string*>(w));
        EXPECT_EQ(flag, 1);
    };
    form.InstButtons()[1].first->click();
    EXPECT_EQ(codes, std::vector<std::string>{"SHAG"});
    EXPECT_EQ(form.lbInst->text(), "上海银");
    EXPECT_TRUE(form.InstButtons()[1].first->isChecked());
    EXPECT_FALSE(form.InstButtons()[0].first->isChecked());

    const std::string shau = "SHAU";
    // This plays a change made elsewhere on the page. The form has to check the matching button
    // without publishing again: the click gave one code and this call the second, so a third would
    // be an echo.
    CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&shau), 0, 1);
    EXPECT_TRUE(form.InstButtons()[0].first->isChecked());
    EXPECT_EQ(codes.size(), 2u) << "checked with its signals blocked: no second publication of its own";
    const std::string unknown = "NOPE";
    // A code without a button leaves the checked button as it was.
    CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&unknown), 0, 1);
    EXPECT_TRUE(form.InstButtons()[0].first->isChecked());
}

TEST_F(TradeFormTest, NoFixingInstrument)
{
    // The constructor has already added instruments, so the list is emptied before the form reads
    // it.
    CInstMgr::Instance().ClearInsts();
    FPTradeForm form;
    EXPECT_TRUE(form.InstButtons().empty());
    EXPECT_EQ(form.SelectFirstInst(), "");
    EXPECT_EQ(form.lbInst->text(), "--");
}

TEST_F(TradeFormTest, ConstructionRefreshAndSetters)
{
    FPTradeForm form;
    // Building the form already sends one funds query that asks for customer and storage data; the
    // refresh button adds the second.
    auto funds = SentOf("1020");
    ASSERT_EQ(funds.size(), 1u);
    EXPECT_EQ(funds[0].fields.at("qry_cust_info"), "1");
    EXPECT_EQ(funds[0].fields.at("qry_storage"), "1");
    form.btnRefresh->click();
    EXPECT_EQ(SentOf("1020").size(), 2u);
    QSignalSpy refresh(&form, &FPTradeForm::RefreshServerTime);
    form.btnRefreshTime->click();
    EXPECT_EQ(refresh.count(), 1);
    // The form is not shown in this test, so isVisible() would be false for every child.
    // isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(form.btnState->isHidden());
    EXPECT_TRUE(form.cmbTradePurpose->isHidden());
    EXPECT_TRUE(form.label_2->isHidden());

    // The figures are filled first, so that the dashes below can only come from the reset.
    form.ShowStatistics({"5712", "12.00", "120", "80", "40", "40", "60"});
    form.ResetStatistics();
    for (DataDisplayWidget* w : {form.marketBuy, form.marketSell, form.marketDiff, form.supplementAmount,
                                 form.totalDiff, form.curPrice, form.changePrice})
        EXPECT_EQ(w->Value(), "--");
    EXPECT_EQ(form.refInst->Title(), "竞价参考合约\nAg(T+D)价格");
    form.SetRefInstPrice("5720.00");
    // The reference price is not a figure of the round, so resetting the round's statistics must
    // leave it alone.
    form.ResetStatistics();
    EXPECT_EQ(form.refInst->Value(), "5720.00");

    form.EnableKeepSwitch(false);
    EXPECT_FALSE(form.keepSwitch->CheckBox()->isEnabled());
    EXPECT_FALSE(form.keepSwitch->Button()->isEnabled());
    form.SetKeepState(true);
    EXPECT_EQ(form.keepSwitch->StatusLabel()->text(), "开启");
    EXPECT_TRUE(SentOf("F406").empty()) << "the setter sends nothing";
    form.SetRound("12");
    EXPECT_EQ(form.lbRound->text(), "12");

    auto* panels = qobject_cast<QGridLayout*>(form.buyPanel->parentWidget()->layout());
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(std::vector<int>({panels->columnStretch(0), panels->columnStretch(1), panels->columnStretch(2),
                                panels->columnStretch(3)}),
              std::vector<int>({3, 2, 2, 3}));
    int buyColumn = -1, sellColumn = -1, row = 0, span = 0;
    // Both spans go into one variable because only the column matters here.
    panels->getItemPosition(panels->indexOf(form.buyPanel), &row, &buyColumn, &span, &span);
    panels->getItemPosition(panels->indexOf(form.sellPanel), &row, &sellColumn, &span, &span);
    EXPECT_EQ(buyColumn, 0);
    EXPECT_EQ(sellColumn, 3);
}

} // namespace
