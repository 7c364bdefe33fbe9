// The order-entry panel sends: checks in their order, the questions the
// settings ask, the automatic close-then-open and the pre-order button, with
// the requests that reach the communication handler.

#include "TradeDlgTestSupport.h"

#include "tests/client/comm/FakeCommHandler.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommSettings.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "tests/client/ui/UiTestEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// The recording panel that keeps a confirmation's text beside its title and
// records the pre-order button instead of opening its dialog.
class ScriptedPanel : public RecordingPanel
{
protected:
    // The title comes first and a bar ends it, so an expectation such as
    // startsWith("confirm:下单确认|") pins the whole title and leaves the longer text open.
    QString ConfirmText(ConfirmDlg* dialog) const override
    {
        return dialog->windowTitle() + "|" + dialog->Label()->text();
    }
    // Two lots of Au(T+D) are recorded as "preorder:Au(T+D)x2", in the same list as the message
    // boxes, so one comparison shows that the dialog was asked for and that no box came before it.
    void OpenPreOrderDialog(const OrderRequest& order) override
    {
        boxes.push_back(QStringLiteral("preorder:%1x%2").arg(QString::fromStdString(order.ins.prodCode)).arg(order.amount));
    }
};

// The stand-in's answer of a code (GBK on disk), as the library hands it over.
std::string StandInValue(const std::string& section, const std::string& key)
{
    // The path starts at the source tree, which the build passes in as a macro, so the result does
    // not depend on the working directory. Binary mode leaves the GBK bytes and line ends as they
    // are on disk.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // A carriage return left at the end would make the comparison with "[section]" fail and
        // would become part of the returned value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A header line switches inSection on or off, so a key of the same name under a later
        // section is not taken. Matching key plus "=" at position 0 keeps a longer key with the
        // same beginning from matching. The first match wins and is converted to UTF-8.
        if (!line.empty() && line[0] == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.rfind(key + "=", 0) == 0)
            return CommSettings::GbkToUtf8(line.substr(key.size() + 1));
    }
    // Reached when the file cannot be opened or the section or key is absent. The caller has to
    // test for the empty string if it needs to notice that.
    return std::string();
}

// The lines of MaxAmt 10 and MaxDeviateToLast 5 for an order beyond both,
// the last price being 451.20.
const QString kLimitLines = QStringLiteral("手数大于单笔最大下单限制，当前设置单笔最大手数：10\r\n"
                                           "委托价格偏离最新价设定价位！当前最新价[451.20] 最大偏离tick[5]\r\n");

// Fixture for tests that press the send buttons. It fixes which fields an accepted order clears
// and offers helpers for the shared stores a panel reads: instruments, positions and quotations.
class OrderSending : public PanelSendTest
{
protected:
    // With the first flag on and the second off, an accepted order clears the lots and keeps the
    // price. Tests that send twice must therefore set the lots again before the second press.
    OrderSending()
    {
        config.m_OrderClearFirst = true;
        config.m_OrderClearSecond = false;
    }
    // The variety manager is a singleton that outlives a test, so the silver record one test
    // parses would otherwise still be there for the next.
    ~OrderSending() override { CVarietyMgr::Instance().Clear(); }

    // The list must be in the lookup before the panel is built, because the panel takes its
    // instruments from it. Selecting an instrument that is not in the list leaves the panel with
    // none, which the "no instrument" case relies on.
    std::unique_ptr<ScriptedPanel> Open(std::vector<InsInfo> chosen, const InsInfo& select)
    {
        lookup.chosen = std::move(chosen);
        auto panel = std::make_unique<ScriptedPanel>();
        panel->Form().cmbProdCode->SelectInst(select);
        return panel;
    }
    // Total and usable amounts are set equal, so these tests do not tell them apart. The arguments
    // are the long side and then the short side: SetPositions(0, 2) gives two lots that a buy can
    // close.
    static void SetPositions(int usableLong, int usableShort)
    {
        const std::string l = std::to_string(usableLong);
        const std::string s = std::to_string(usableShort);
        CusInfoSge::Instance().Select("01").ReadDeferPositions(
            Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
                  {{"Au(T+D)", l, l, s, s}}));
    }
    // The numbers the tests count from: the last price 451.20 is the base of the deviation limit,
    // 414.70 to 487.30 is the permitted price range, and 451.25 is the ask that a buy takes as its
    // price.
    static void QuoteAuTD()
    {
        StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"highLimit", "487.30"},
                               {"lowLimit", "414.70"}});
    }
};

}  // namespace

// Runs CheckOrder by itself for each row, then presses the send button on the refused rows to show
// that the button stops at the same check.
TEST_F(OrderSending, ChecksRefuseInTheirOrderAndSendNothing)
{
    // Silver deliveries come in whole 30 kg standard weights.
    const InsInfo ag = Key("Ag(T+D)");
    CVarietyMgr::Instance().ParseAlm(CAlmList("Ag99.9｜白银99.9｜Ag999｜2｜30｜15｜kg｜0∧", 0));
    QuoteAuTD();
    // A limit of 1 and the order confirmation are set so that a question would appear if the
    // checks came too late. The 30-lot silver row exceeds this limit and still passes, since
    // CheckOrder does not cover the limits that are merely asked about.
    config.m_MaxAmt = 1;
    config.m_ConfirmSendOrder = true;

    // One panel per row: chosen fills the list, select picks from it, and form then changes the
    // opened panel before the order is read.
    struct Case
    {
        const char* what;
        std::vector<InsInfo> chosen;
        InsInfo select;
        std::function<void(ScriptedPanel&)> form;
        const char* box;  // "" passes the checks
    };
    // The rows follow the order of the checks: instrument, kind, lots, price, delivery weight. A
    // price of 500 fails because it lies above the high limit of 487.30. One lot of silver for
    // delivery is refused, while one lot of gold passes, as it has no weight test.
    const Case cases[] = {
        {"no instrument", {}, Key("Au(T+D)"), [](ScriptedPanel&) {}, "info:请选择合约代码！"},
        {"unknown market", {Key("XAU")}, Key("XAU"), [](ScriptedPanel&) {}, "info:请选择开平方向！"},
        {"no lots, before any question", {Key("Au(T+D)")}, Key("Au(T+D)"),
         [](ScriptedPanel& p) { p.Form().spbAmount->setValue(0); }, "info:报单手数不能为0！"},
        {"price above the limit", {Key("Au(T+D)")}, Key("Au(T+D)"),
         [](ScriptedPanel& p) { p.Form().dspbPrice->setValue(500); }, "info:报单价格不在涨跌范围之内！"},
        {"silver delivery of 1 lot", {ag}, ag,
         [](ScriptedPanel& p) {
             p.Form().rdbTradeFlagDery->setChecked(true);
             p.Form().spbAmount->setValue(1);
         },
         "message:申报手数必须是标准交割重量的整数倍"},
        {"silver middle of 30 lots", {ag}, ag,
         [](ScriptedPanel& p) {
             p.Form().rdbTradeFlagMid->setChecked(true);
             p.Form().spbAmount->setValue(30);
         },
         ""},
        {"gold delivery has no weight test", {Key("Au(T+D)")}, Key("Au(T+D)"),
         [](ScriptedPanel& p) {
             p.Form().rdbTradeFlagDery->setChecked(true);
             p.Form().spbAmount->setValue(1);
         },
         ""},
        {"bourse 03 skips kind and price", {Key("SHAU", "03")}, Key("SHAU", "03"),
         [](ScriptedPanel& p) { p.Form().spbAmount->setValue(1); }, ""},
    };
    for (const Case& c : cases) {
        auto panel = Open(c.chosen, c.select);
        c.form(*panel);
        OrderRequest order;
        // Filling and checking are called separately here, so a row that passes does not go on to
        // the questions or the send.
        panel->FillOrderFromForm(order);
        const bool passes = panel->CheckOrder(order);
        EXPECT_EQ(passes, std::string(c.box).empty()) << c.what;
        if (!passes) {
            ASSERT_EQ(panel->boxes.size(), 1u) << c.what;
            EXPECT_EQ(panel->boxes[0], QString::fromUtf8(c.box)) << c.what;
            // The record is emptied first, so the count of one below belongs to the button press
            // alone. A second entry would mean that a limit question or the confirmation followed
            // the refusal.
            panel->boxes.clear();
            panel->on_btnAsk_clicked();
            EXPECT_EQ(panel->boxes.size(), 1u) << c.what << ": the same box, no question";
        }
    }
    // The button was pressed only for rows that the checks refuse, so any request here would have
    // slipped past a refusal.
    EXPECT_TRUE(Sent().empty());

    // A direction the form cannot produce is refused before the kind.
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    OrderRequest order;
    panel->FillOrderFromForm(order);
    // The two radio buttons give buy or sell, so the value 0 has to be written into the order
    // after the form has filled it.
    order.tradeType.direction = 0;
    EXPECT_FALSE(panel->CheckOrder(order));
    EXPECT_EQ(panel->boxes.back(), "info:请选择买卖方向！");
}

// A tick of 0.001 needs three decimals. With two, 210.456 would become 210.46 in the box or in the
// request, so the test looks at the value in both places.
TEST_F(OrderSending, PriceIsSentWithTheTickDecimalsTheBoxShows)
{
    AddInst(Key("Pt(T+D)"), "02", 0.001);
    auto panel = Open({Key("Pt(T+D)")}, Key("Pt(T+D)"));
    panel->Form().dspbPrice->setValue(210.456);
    panel->Form().spbAmount->setValue(1);
    OrderRequest order;
    panel->FillOrderFromForm(order);
    EXPECT_DOUBLE_EQ(order.price, 210.456);
    panel->on_btnAsk_clicked();
    // Each entry of Sent is the trade code and the lots: 4041 opens a long position, here with one
    // lot.
    ASSERT_EQ(Sent(), std::vector<std::string>({"4041 x1"}));
    EXPECT_EQ(fake.Requests().back().fields.GetValue("entr_price"), "210.456");
}

// A price typed with a comma leaves only when the comma groups thousands:
// "210,45" is refused in the box and no order goes out (never 21045, never
// the box's last value); "1,210.456" is sent as 1210.456.
TEST_F(OrderSending, APriceWithACommaIsSentOnlyWhenTheCommaGroupsThousands)
{
    // The instrument and its tick are registered before the panel opens, so that the price box
    // accepts three decimals when the text is typed.
    AddInst(Key("Pt(T+D)"), "02", 0.001);
    auto panel = Open({Key("Pt(T+D)")}, Key("Pt(T+D)"));
    CusDoubleSpinBox* price = panel->Form().dspbPrice;
    // The editor inside the spin box is needed because setValue would skip the parsing of typed
    // text, which is what this test is about.
    QLineEdit* text = price->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    panel->Form().spbAmount->setValue(1);

    // Selecting the old text makes the typed characters replace it instead of being inserted into
    // it.
    text->selectAll();
    TypeText(price, QStringLiteral("210,45"));
    panel->on_btnAsk_clicked();
    EXPECT_TRUE(Sent().empty());
    // The refused text must stay visible. If the box fell back to its previous value, the next
    // press could send a price the user did not type.
    EXPECT_EQ(text->text(), QStringLiteral("210,45"));
    panel->on_btnPreOrder_clicked();
    EXPECT_TRUE(panel->boxes.empty()) << "no pre-order dialog either";

    // Typed into the same box right after the refusal, so this also shows that a refused text does
    // not block a later valid one.
    text->selectAll();
    TypeText(price, QStringLiteral("1,210.456"));
    panel->on_btnAsk_clicked();
    ASSERT_EQ(Sent(), std::vector<std::string>({"4041 x1"}));
    EXPECT_EQ(fake.Requests().back().fields.GetValue("entr_price"), "1210.456");
}

// Walks through the questions in their order: one box for the limits, then the over-close box,
// then the order confirmation. Answering no at any of them ends the send.
TEST_F(OrderSending, OneQuestionHoldsEveryLimitLineThenTheConfirmations)
{
    QuoteAuTD();
    config.m_MaxAmt = 10;
    config.m_MaxDeviateToLast = 5;
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    const TradeDlgForm& f = panel->Form();
    // Eleven lots exceed the maximum of 10, and 451.30 is 0.10 from the last price, which is 10
    // ticks of 0.01 against 5 permitted. Both limits are broken, so both lines have to appear.
    f.spbAmount->setValue(11);
    f.dspbPrice->setValue(451.30);  // 10 ticks above the last 451.20
    panel->askAnswer = false;
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 1u);
    EXPECT_EQ(panel->boxes[0], QStringLiteral("ask:") + kLimitLines + "是否继续？\r\n");
    EXPECT_TRUE(Sent().empty()) << "no sends after no";

    // Exactly five ticks away passes without a question.
    panel->boxes.clear();
    // Both values sit exactly on their limits: 10 lots of 10, and 0.05 or five ticks of 5. As
    // 451.20 has no exact binary form, a plain division may not give exactly five, yet the order
    // must count as within the limit.
    f.spbAmount->setValue(10);
    f.dspbPrice->setValue(451.25);
    panel->on_btnAsk_clicked();
    EXPECT_EQ(panel->Count("ask:"), 0);
    EXPECT_EQ(Sent(), std::vector<std::string>({"4041 x10"}));

    // Over-closing asks with the overflow box; the order confirmation comes last.
    fake.sent.clear();
    // Two usable lots on the short side. The buy below closes that side, so its three lots are one
    // too many.
    SetPositions(0, 2);
    config.m_ConfirmOverClose = true;
    config.m_ConfirmSendOrder = true;
    panel->boxes.clear();
    f.rdbOffsetFlagCov->setChecked(true);
    // The accepted order before this cleared the lots, so they are set again. Three lots at five
    // ticks keep the limit question away and leave the over-close box as the first one.
    f.spbAmount->setValue(3);
    f.dspbPrice->setValue(451.25);
    // With no as the answer the over-close box must be the last one: the order confirmation is not
    // reached, although its setting is on.
    panel->confirmAnswer = 0;
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 1u);
    EXPECT_TRUE(panel->boxes[0].startsWith("confirm:库存/持仓报单溢出提示|平仓/卖出库存超过当前可用量，继续报单？"));
    EXPECT_TRUE(Sent().empty());
    panel->boxes.clear();
    // The same answer now serves both boxes. Nothing was sent before, so the form still holds
    // three lots and needs no new input.
    panel->confirmAnswer = 1;
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 2u);
    EXPECT_TRUE(panel->boxes[1].startsWith("confirm:下单确认|"));
    EXPECT_EQ(Sent(), std::vector<std::string>({"4044 x3"}));
}

// The same order is tried with the setting on and the answer no, then with the setting off.
TEST_F(OrderSending, WithConfirmSendOrderNothingLeavesWithoutTheConfirmation)
{
    QuoteAuTD();
    config.m_ConfirmSendOrder = true;
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    panel->confirmAnswer = 0;
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 1u);
    EXPECT_TRUE(panel->boxes[0].startsWith("confirm:下单确认|"));
    EXPECT_TRUE(Sent().empty());

    // Without the setting and without limits the first press sends.
    config.m_ConfirmSendOrder = false;
    panel->boxes.clear();
    // Price and lots are the ones the panel filled in when the instrument was selected; one lot is
    // its fallback when no default row applies.
    panel->on_btnAsk_clicked();
    EXPECT_TRUE(panel->boxes.empty());
    EXPECT_EQ(Sent(), std::vector<std::string>({"4041 x1"}));
}

TEST_F(OrderSending, StandInAnswersDecideWhetherTheFormIsCleared)
{
    QuoteAuTD();
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    const TradeDlgForm& f = panel->Form();

    // The stand-in refuses with its own code and message: the form stays.
    const std::string refusedCode = StandInValue("order refused", "rsp_code");
    // An empty code would mean the lookup failed, and the expectations below would then rest on an
    // answer that the file does not contain.
    ASSERT_FALSE(refusedCode.empty());
    fake.answers["4041"] = {0, refusedCode, "#" + StandInValue("order refused", "body")};
    f.spbAmount->setValue(4);
    f.dspbPrice->setValue(451.30);
    panel->on_btnAsk_clicked();
    EXPECT_EQ(Sent(), std::vector<std::string>({"4041 x4"}));
    // The request did go out, so it is the answer and not the press that decides about clearing.
    // The user can correct the order and send it again.
    EXPECT_EQ(f.spbAmount->value(), 4);
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 451.30);

    // Accepted: the lots are cleared, the price stays (OrderClearInfo default).
    fake.answers["4041"] = {0, "00000000", "#" + StandInValue("4041", "body")};
    panel->on_btnAsk_clicked();
    EXPECT_EQ(f.spbAmount->value(), 0);
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 451.30);

    // The second flag clears the price too.
    config.m_OrderClearSecond = true;
    // The lots were cleared to 0 by the accepted order, and an order of 0 lots would be refused
    // before it reaches the handler.
    f.spbAmount->setValue(1);
    panel->on_btnAsk_clicked();
    EXPECT_DOUBLE_EQ(f.dspbPrice->value(), 0);
}

// Under the automatic choice a buy first closes usable short lots and opens a long position with
// what remains.
TEST_F(OrderSending, AutomaticChoiceClosesTheOppositePositionFirst)
{
    QuoteAuTD();
    config.m_ShowAutoKp = true;
    config.m_ConfirmSendOrder = true;  // close-then-open asks its own question only
    // yes is the answer to the question, closeRefused makes the handler reject the close, and
    // lotsAfter tells whether the form was cleared.
    struct Case
    {
        int usableShort;
        bool yes;
        bool closeRefused;
        const char* question;
        std::vector<std::string> sent;
        int lotsAfter;
    };
    // Buying 5 with 3 short lots closes 3 and opens 2. With 7 short lots the 5 are closed, nothing
    // is opened and the lots stay in the form. If the close is refused, the open must not follow,
    // because it would add a position while the opposite one is still there.
    const Case cases[] = {
        {3, true, false, "本次下单将平掉当前仓位：3，再开仓：2 ", {"4044 x3", "4041 x2"}, 0},
        {7, true, false, "当前可用仓位：7，大于开仓仓位：5，本次下单将从已有仓位中平掉当前开仓的手数", {"4044 x5"}, 5},
        {3, true, true, "本次下单将平掉当前仓位：3，再开仓：2 ", {"4044 x3"}, 5},
        {3, false, false, "本次下单将平掉当前仓位：3，再开仓：2 ", {}, 5},
    };
    for (const Case& c : cases) {
        // The handler is shared by all rows. Without clearing the answers, the refusal set for the
        // third row would still apply to the fourth.
        fake.sent.clear();
        fake.answers.clear();
        if (c.closeRefused)
            fake.answers["4044"] = {0, "HJ4044", "#rsp_msg=refused#"};
        SetPositions(0, c.usableShort);
        auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
        const TradeDlgForm& f = panel->Form();
        // The automatic choice is ticked before the lots are entered, because a change of that
        // choice can put its own default into the box.
        f.rdbOffsetFlagAutoKP->setChecked(true);
        f.spbAmount->setValue(5);
        panel->askAnswer = c.yes;
        panel->on_btnAsk_clicked();
        // One box in total shows that the order confirmation is skipped here, although its setting
        // is on.
        ASSERT_EQ(panel->boxes.size(), 1u) << c.question;
        EXPECT_EQ(panel->boxes[0], "ask:" + QString::fromUtf8(c.question));
        EXPECT_EQ(Sent(), c.sent) << c.question;
        EXPECT_EQ(f.spbAmount->value(), c.lotsAfter) << c.question;
    }

    // Without an opposite position the order takes the ordinary way.
    fake.sent.clear();
    // With no short lots there is nothing to close, so the order confirmation returns and a plain
    // open of one lot goes out.
    SetPositions(0, 0);
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    panel->Form().rdbOffsetFlagAutoKP->setChecked(true);
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 1u);
    EXPECT_TRUE(panel->boxes[0].startsWith("confirm:下单确认|"));
    EXPECT_EQ(Sent(), std::vector<std::string>({"4041 x1"}));
}

// The one question of the automatic way names the limits the whole order
// passes over, as the ordinary way's question does.
TEST_F(OrderSending, AutomaticChoiceAsksWithTheLimitLinesOfTheWholeOrder)
{
    QuoteAuTD();
    config.m_ShowAutoKp = true;
    config.m_MaxAmt = 10;
    config.m_MaxDeviateToLast = 5;
    SetPositions(0, 3);
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    const TradeDlgForm& f = panel->Form();
    f.rdbOffsetFlagAutoKP->setChecked(true);
    // The limits look at the 50 lots entered, not at the parts of 3 and 47. The price is 0.20 from
    // the last, 20 ticks against 5 permitted, so both limit lines stand before the question about
    // closing.
    f.spbAmount->setValue(50);
    f.dspbPrice->setValue(451.40);  // 20 ticks above the last 451.20
    panel->askAnswer = false;
    panel->on_btnAsk_clicked();
    ASSERT_EQ(panel->boxes.size(), 1u);
    EXPECT_EQ(panel->boxes[0],
              QStringLiteral("ask:") + kLimitLines + "本次下单将平掉当前仓位：3，再开仓：47 \r\n是否继续？\r\n");
    EXPECT_TRUE(Sent().empty());

    // Yes sends the close and the open, with no second question.
    panel->boxes.clear();
    panel->askAnswer = true;
    // The answer no left the form unchanged, so a second press repeats the same order.
    panel->on_btnAsk_clicked();
    EXPECT_EQ(panel->boxes.size(), 1u);
    EXPECT_EQ(Sent(), std::vector<std::string>({"4044 x3", "4041 x47"}));
}

// The over-close warning compares the lots with the closable amount of the
// side the order closes (the long one for a sell), or a spot sell's weight
// with the usable storage; exactly as much as is usable is no over-close.
TEST_F(OrderSending, OverCloseComparesTheClosedSideOrTheStorage)
{
    QuoteAuTD();
    StoreQuote("Au99.99", {{"last", "452.30"}, {"bid1", "452.28"}, {"ask1", "452.35"}, {"highLimit", "481.61"},
                           {"lowLimit", "418.59"}});
    config.m_ConfirmOverClose = true;
    // The two usable sides, the storage and whether the over-close box must appear for an order of
    // three lots.
    struct Case
    {
        const char* what;
        const char* inst;
        bool sell;
        int usableLong, usableShort;
        const char* storage;  // usable storage of Au99.99 in grams
        bool warned;
    };
    // The rows with 5 lots on the other side would pass without a warning if the wrong side were
    // compared. For spot gold the three lots weigh 3000 grams: a usable 3000 is enough and 2999 is
    // one gram short.
    const Case cases[] = {
        {"sell closes all of the long side", "Au(T+D)", true, 3, 0, "0", false},
        {"buy closes all of the short side", "Au(T+D)", false, 0, 3, "0", false},
        {"sell beyond the long side", "Au(T+D)", true, 2, 5, "0", true},
        {"buy beyond the short side", "Au(T+D)", false, 5, 2, "0", true},
        {"spot sell of all the usable storage", "Au99.99", true, 0, 0, "3000", false},
        {"spot sell beyond the usable storage", "Au99.99", true, 0, 0, "2999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.sent.clear();
        SetPositions(c.usableLong, c.usableShort);
        // The current amount stays at 3000 while the usable one changes, so a comparison with the
        // wrong column would miss the last row.
        CusInfoSge::Instance().Select("01").ReadStorage(
            Table({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {{"Au99.99", "3000", c.storage}}));
        auto panel = Open({Key("Au(T+D)"), Key("Au99.99")}, Key(c.inst));
        const TradeDlgForm& f = panel->Form();
        (c.sell ? f.rdbBuyFlagSell : f.rdbBuyFlagBuy)->setChecked(true);
        // A spot instrument has no open/close choice, so the close button is ticked for the
        // deferred contract alone.
        if (std::string(c.inst) == "Au(T+D)")
            f.rdbOffsetFlagCov->setChecked(true);
        // The lots come last, because a change of direction fills the box with the default lots
        // again.
        f.spbAmount->setValue(3);
        // Answering no makes the warning visible in the requests as well: a warned order sends
        // nothing, any other sends one.
        panel->confirmAnswer = 0;
        panel->on_btnAsk_clicked();
        EXPECT_EQ(panel->Count("confirm:库存/持仓报单溢出提示"), c.warned ? 1 : 0);
        EXPECT_EQ(Sent().size(), c.warned ? 0u : 1u);
    }
}

// The pre-order button runs the same checks as the send button and then also demands the ordinary
// order type. Its dialog is reached after both.
TEST_F(OrderSending, PreOrderButtonTakesOnlyOrdinaryLimitOrdersAfterTheChecks)
{
    QuoteAuTD();
    auto panel = Open({Key("Au(T+D)")}, Key("Au(T+D)"));
    const TradeDlgForm& f = panel->Form();
    f.spbAmount->setValue(0);
    panel->on_btnPreOrder_clicked();
    EXPECT_EQ(panel->boxes, std::vector<QString>({"info:报单手数不能为0！"}));

    panel->boxes.clear();
    f.spbAmount->setValue(2);
    // Type "1" can be sent as a normal order but not stored as a pre-order, so the box names the
    // order type and not the lots.
    f.cmbOrderType->SetCurrentByData("1");
    panel->on_btnPreOrder_clicked();
    EXPECT_EQ(panel->boxes, std::vector<QString>({"info:预埋单只支持普通下单指令！"}));

    panel->boxes.clear();
    f.cmbOrderType->SetCurrentByData("0");
    f.spbAmount->setValue(2);
    panel->on_btnPreOrder_clicked();
    EXPECT_EQ(panel->boxes, std::vector<QString>({"preorder:Au(T+D)x2"}));
    // Opening the pre-order dialog does not itself send anything to the handler.
    EXPECT_TRUE(Sent().empty());
}
