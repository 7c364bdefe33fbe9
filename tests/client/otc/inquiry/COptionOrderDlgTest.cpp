// The OTC option order form and its trade-form object: contract, settlement,
// period and settlement-date rules (silver settled physically), a new inquiry
// on both pages with its checks and request, an own order accepted, refused,
// ended and sent again, a received order answered and withdrawn; and the
// faults it does not have (a resend whose new inquiry fails its checks ends
// nothing; a click queued during a request sends nothing).

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/LoanFormTestSupport.h"

#include "client/otc/inquiry/COptionOrderDlg.h"
#include "client/otc/inquiry/COptionOrderDlgForm.h"
#include "client/refdata/CSpecDateMgr.h"

namespace {

using inquirytest::kOwnSeat;
using inquirytest::NextKey;
using inquirytest::TypeCell;
using Form = COptionOrderDlg::Form;

// Fixture for the option form tests. It loads the holiday calendar the date rules read, and gives
// the tests helpers that fill a new inquiry, put an order and a reply in the book, and open an
// order through the message bus.
class OptionForm : public inquirytest::FormFixture
{
protected:
    // The calendar answer has to be set before Load() runs. Doing both in the constructor means a
    // test body can build a form at once and already get holiday-aware dates.
    OptionForm()
    {
        // 3 and 4 February are holidays: silver settled on the 5th exercises
        // on the 1st.
        comm.Set("9016", "#rsp_msg=ok#oper_flag=1#year=2024#htm_spec_date=" +
                             TableText({"spec_date", "date_type"}, {{"20240203", "1"}, {"20240204", "1"}}) + "#");
        CSpecDateMgr::GetInstance().Load();
    }

    // Returns the captions of the buttons not hidden, in the order of the list below, so an
    // expected list must follow that order and not the screen layout. isHidden() is used because
    // it reports a widget's own flag, while isVisible() is false for a child whose window has not
    // been shown.
    static QStringList Shown(const Form& ui)
    {
        QStringList shown;
        for (QPushButton* b : std::initializer_list<QPushButton*>{ui.btnEnd, ui.btnResend, ui.btnAccept, ui.btnRefuse,
                                                                  ui.btnReplyToSend, ui.btnReplyToCancel, ui.btnSend,
                                                                  ui.btnReset})
            if (!b->isHidden())
                shown << b->text();
        return shown;
    }
    // The column is found by its id, so the checks survive a change of column order.
    static bool Hidden(const COptionOrderDlg& form, const char* id)
    {
        return form.Table()->isColumnHidden(form.Table()->ColumnIndex(id));
    }
    // Every input of a new gold inquiry, cash settled, seats in rows 0 and 2.
    static void Compose(COptionOrderDlg& form)
    {
        Form& ui = form.Ui();
        // The contract comes first because choosing a new one clears the period and refills the
        // reference price types. Set later, it would undo inputs made below.
        ui.m_ProdCode->SetCurrentByData("AU.O");
        ui.m_OptionBs->SetCurrentByData("b");
        // The page decides which amount is asked for: lots on page "1", the premium on page "2".
        // The blanks around 3.5 are deliberate, as the request is expected to carry "3.5" without
        // them.
        if (form.PageMode() == "1")
            ui.m_Volume->setText("5");
        else
            ui.m_OptionMoney->setText(" 3.5 ");
        ui.m_ExeType->SetCurrentByData("1");
        ui.m_Optiontype->SetCurrentByData("C");
        ui.m_OptionPrice->setText("460");
        // Cash settlement is chosen before the two reference price inputs, since physical
        // settlement disables them and empties the adjustment.
        ui.m_SetttleAccountType->SetCurrentByData("2");
        ui.m_RefPriceType->SetCurrentByData("1");
        ui.m_RefPriceUpDown->setText("-5");
        ui.m_period->SetCurrentByData("1M");
        // Row 1 is left blank between the two seats, so the request must skip the gap: the
        // expected seat list is "001700,002100," with no empty entry.
        TypeCell(form, 0, "seatID", "001700");
        TypeCell(form, 2, "seatID", "002100");
        ui.m_ValidTime->setValue(30);
        ui.m_Remark->setText("按月结算");
    }
    // An option order in the book: AU.O, 5 lots bought, sent by `initiator`
    // to 001700 and 002100 (or to the customer's seat and 002100).
    static OtcOptionOrder StoreOption(const std::string& mode, const std::string& initiator,
                                      const std::string& state = "1")
    {
        OtcOptionOrder o;
        // Fresh keys let one test store several orders without one replacing another.
        o.localOrderNo = NextKey("LO");
        o.orderNo = NextKey("OTC29");
        o.MsgType = "D181";
        o.tradeInitMode = mode;
        o.otcTradeType = "29";
        o.seatID = initiator;
        // The client follows the initiator: the customer's own account when the own seat sends the
        // order, another bank's client otherwise.
        o.clientID = initiator == kOwnSeat ? "1000000001" : "2000000017";
        o.clientAbbr = initiator == kOwnSeat ? "金穗贵金属" : "甲银行客户";
        o.instID = "AU.O";
        o.buyOrSell = "b";
        o.period = "1M";
        o.tradeVolume = "5";
        o.bidValidTime = "30";
        o.state = state;
        o.optionType = "C";
        o.exeType = "1";
        o.price = "460";
        o.settleAccountsDate = "20240205";
        o.exeDate = "20240205";
        o.settleAccoutsType = "2";
        o.refPriceType = "1";
        o.refPriceUpDown = "-5";
        // The order carries a premium only on page "2". On page "1" the premium is what the other
        // side answers, so it stays empty.
        o.optionMoney = mode == "2" ? "3.5" : "";
        o.remark = "按月结算";
        // An order cannot name its sender as counterparty. Sent by 001700, it names the customer's
        // own seat first, with sequence number 1; sent by the own seat, it names 001700 there
        // instead.
        o.seatID1 = initiator == "001700" ? kOwnSeat : "001700";
        o.localSeqNo1 = "1";
        o.seatID2 = "002100";
        o.localSeqNo2 = "2";
        // The same two seats and numbers again as table text. It reads o.seatID1, so it must be
        // built after that field is set.
        o.tradeBothSideInfoData = Table({"seatID", "localSeqNo"}, {{o.seatID1, "1"}, {"002100", "2"}});
        // The order is stored and then tracked under its message type before any test opens it by
        // its local order number.
        COtcTradeMgr::Instance().StoreOptionOrder(o, false);
        COtcTradeMgr::Instance().SetTrack(o, "D181");
        return o;
    }
    // Pushes one counterparty's reply to an order. The seat and seqNo must be a pair the order
    // names, for example 002100 with "2". The reply has 4 lots and a premium of 3.2 where the
    // order has 5 and 3.5, so a cell shows which of the two it was filled from.
    static void PushOptionReply(const OtcOptionOrder& o, const std::string& seat, const std::string& seqNo,
                                const std::string& money = "3.2")
    {
        PushReply("onOtcBroadcastReplyOption",
                  {{"orderNo", o.orderNo}, {"localOrderNo", o.localOrderNo}, {"localSeqNo", seqNo},
                   {"seatID", seat}, {"traderID", "T" + seat}, {"clientID", "C" + seat},
                   {"clientAbbr", "客户" + seat}, {"tradeVolume", "4"}, {"replyValidTime", "300"},
                   {"bidState", "0"}, {"optionMoney", money}});
    }
    // Opens the order by a bus message, so a form must exist before this call. The message carries
    // the order's trade mode, and a form of the other page ignores it.
    static void OpenOption(const OtcOptionOrder& o, LPARAM lparam = 2)
    {
        Open(InquiryBusMsg::kOpenOptionOrder, o.localOrderNo, o.tradeInitMode, "29", lparam);
    }
};

TEST_F(OptionForm, EachPageHidesWhatTheOtherSideAnswers)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        COptionOrderDlg form(mode);
        const Form& ui = form.Ui();
        // Page "1" asks for a premium on given lots, page "2" for lots at a given premium. What
        // the other side is to answer is hidden as an input and shown as a table column, so the
        // expectations below mirror each other.
        const bool inquiry = std::string(mode) == "1";
        EXPECT_EQ(ui.lbe_OptionMoney->isHidden(), inquiry);
        EXPECT_EQ(ui.m_OptionMoney->isHidden(), inquiry);
        EXPECT_EQ(Hidden(form, "number"), inquiry);
        EXPECT_EQ(Hidden(form, "weight"), inquiry);
        for (QWidget* w : std::initializer_list<QWidget*>{ui.lbe_Volume, ui.m_Volume, ui.lbe_Weight, ui.m_Weight})
            EXPECT_EQ(w->isHidden(), !inquiry);
        EXPECT_EQ(Hidden(form, "optionMoney"), !inquiry);
        EXPECT_EQ(ComboCurrentData(ui.m_TradeInitMode), mode);
        EXPECT_FALSE(ui.m_TradeInitMode->isEnabled());
        EXPECT_EQ(ui.m_ProdCode->count(), 2) << "the option contracts";
        // No contract is preselected, so the user has to choose one; the first send check relies
        // on this.
        EXPECT_EQ(ui.m_ProdCode->currentIndex(), -1);
        EXPECT_FALSE(ui.m_ExeDate->isEnabled());
        EXPECT_EQ(Shown(ui), (QStringList{"发送", "重置"}));
        EXPECT_EQ(ui.label_15->text(), "买卖方向：");
        EXPECT_EQ(ui.m_ValidTime->maximum(), 99999);
        // A new inquiry starts with five rows for typing seats. Opening an own order later cuts
        // the table to the seats that order names.
        EXPECT_EQ(form.Table()->rowCount(), 5);
    }
}

TEST_F(OptionForm, AContractCaptionsItsUnitOffersItsReferenceTypesAndWeighsTheUnderlying)
{
    COptionOrderDlg form("1");
    Form& ui = form.Ui();
    // The lots are typed before a contract exists, so the weight below can only be right if
    // choosing the contract computes it as well: 3 lots x 1000 g = 3000.
    ui.m_Volume->setText("3");
    ui.m_ProdCode->SetCurrentByData("AU.O");
    EXPECT_EQ(ui.lbe_OptionMoney->text(), "权利金(元/克)：");
    EXPECT_EQ(ui.label_OptionPrice->text(), "行权价(元/克)：");
    EXPECT_EQ(ui.label_RefPriceUpDown->text(), "参考价格调整项(元/克)：");
    ASSERT_EQ(ui.m_RefPriceType->count(), 2);
    EXPECT_EQ(ui.m_RefPriceType->itemText(0), "上金所收盘价");
    EXPECT_EQ(ui.m_RefPriceType->itemData(1).toString(), "2");
    EXPECT_EQ(ui.m_RefPriceType->currentIndex(), -1);
    EXPECT_EQ(ui.m_Weight->text(), "3000克") << "lots x the underlying AU.S's inst_unit";
    EXPECT_EQ(form.Table()->horizontalHeaderItem(form.Table()->ColumnIndex("weight"))->text(), "标准重量(克)");
    EXPECT_EQ(ui.m_StorId->count(), 0) << "gold names no warehouse";
    // The other direction: with the contract held, a change of lots alone updates the weight, 4 x
    // 1000 = 4000.
    ui.m_Volume->setText("4");
    EXPECT_EQ(ui.m_Weight->text(), "4000克");

    // Choosing the held contract again changes nothing.
    ui.m_period->SetCurrentByData("1M");
    ui.m_RefPriceType->setCurrentIndex(1);
    // Deselecting first makes the next choice of AU.O a real change, which clears the period. The
    // second choice, made while AU.O is still held, must leave 1M in place.
    ui.m_ProdCode->setCurrentIndex(-1);
    ui.m_ProdCode->SetCurrentByData("AU.O");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "");
    ui.m_period->SetCurrentByData("1M");
    ui.m_ProdCode->SetCurrentByData("AU.O");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "1M");

    ui.m_ProdCode->SetCurrentByData("AG.O");
    EXPECT_EQ(ui.lbe_OptionMoney->text(), "权利金(元/千克)：");
    // The 4 lots typed earlier stay and are weighed anew by silver's underlying: 4 x 15 kg = 60.
    EXPECT_EQ(ui.m_Weight->text(), "60千克");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "") << "a new contract clears the period";
    ASSERT_EQ(ui.m_StorId->count(), 2) << "silver: the warehouses storing Ag99.99";
    EXPECT_EQ(ui.m_StorId->itemText(0), "[S01]上海一号库");
    EXPECT_EQ(ui.m_StorId->itemText(1), "[Z01]深圳库");
}

// An option without a unit of its own weighs its lots by its underlying's in
// the weight field and in every row of the table: replies and typed lots.
TEST_F(OptionForm, AnOptionWithoutAUnitOfItsOwnWeighsEveryLotByItsUnderlying)
{
    // Replaces the contract answer with an option whose own unit is "0" and whose underlying AU.S
    // has 1000. If the option's own unit were used, the weights below would come out as 0.
    comm.Set("I101_1", otctest::FormInstAnswer({{"AU.OT", "29", "1", "Au99.99", "0", "g", "1", "1,2", "AU.S"},
                                                {"AU.S", "25", "1", "Au99.99", "1000", "g", "", "", ""}}));
    // The contract list is loaded again so that forms built from here on offer AU.OT.
    ASSERT_TRUE(OtcInstList::Instance().Load());
    // Takes a gold order by value, moves it to AU.OT and stores it under a new local number, so
    // the order it was copied from stays in the book unchanged.
    auto unitless = [](OtcOptionOrder o) {
        o.localOrderNo = NextKey("LO");
        o.instID = "AU.OT";
        COtcTradeMgr::Instance().StoreOptionOrder(o, false);
        COtcTradeMgr::Instance().SetTrack(o, "D181");
        return o;
    };

    COptionOrderDlg inquiry("1");
    inquiry.Ui().m_ProdCode->SetCurrentByData("AU.OT");
    inquiry.Ui().m_Volume->setText("2");
    EXPECT_EQ(inquiry.Ui().m_Weight->text(), "2000克");
    EXPECT_EQ(inquiry.Table()->horizontalHeaderItem(inquiry.Table()->ColumnIndex("weight"))->text(), "标准重量(克)");

    // Page "2" is needed here because only it shows the number and weight columns. The form is
    // built before the orders are opened, as the opening message reaches only forms that exist.
    COptionOrderDlg quote("2");
    const OtcOptionOrder own = unitless(StoreOption("2", kOwnSeat));
    PushOptionReply(own, "001700", "1");
    OpenOption(own);
    ASSERT_EQ(quote.CurrentView(), OtcOrderForm::View::OwnOrder);
    EXPECT_EQ(Cell(quote.Table(), 0, "number"), "4");
    // The row weighs the 4 lots of the reply, not the order's 5: 4 x 1000.
    EXPECT_EQ(Cell(quote.Table(), 0, "weight"), "4000");

    const OtcOptionOrder received = unitless(StoreOption("2", "001700"));
    OpenOption(received);
    ASSERT_EQ(quote.CurrentView(), OtcOrderForm::View::ReceivedOrder);
    // On a received order the lots are typed by the user, and the weight cell of that row must
    // follow: 2 x 1000.
    ASSERT_TRUE(TypeCell(quote, 0, "number", "2"));
    EXPECT_EQ(Cell(quote.Table(), 0, "weight"), "2000");
}

TEST_F(OptionForm, SilverSettledPhysicallyTakesAWarehouseRefusesShortPeriodsAndExercisesTwoTradingDaysEarly)
{
    COptionOrderDlg form("1");
    Form& ui = form.Ui();
    ui.m_ProdCode->SetCurrentByData("AG.O");
    // Cash settlement first, so that the adjustment can be filled. The switch to physical
    // settlement then has a value to clear.
    ui.m_SetttleAccountType->SetCurrentByData("2");
    ui.m_RefPriceUpDown->setText("5");
    ui.m_SetttleAccountType->SetCurrentByData("1");
    EXPECT_TRUE(ui.m_StorId->isEnabled());
    EXPECT_FALSE(ui.m_RefPriceType->isEnabled());
    EXPECT_FALSE(ui.m_RefPriceUpDown->isEnabled());
    EXPECT_EQ(ui.m_RefPriceUpDown->text(), "");

    for (const char* period : {"TODAY", "SPOT"}) {
        // A new answerer for each period keeps the boxes of the two rounds apart. The refused
        // period is also reset to none, so it cannot stay selected after the message.
        RfqBoxAnswerer boxes;
        ui.m_period->SetCurrentByData(period);
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"合约为白银则期限不能选择TODAY、TOM和SPOT"}) << period;
        EXPECT_EQ(ComboCurrentData(ui.m_period), "");
    }
    ui.m_period->SetCurrentByData("1M");
    // 1M settles on 5 February. Counting back two trading days skips the 4th and 3rd, takes the
    // 2nd as the first day and the 1st as the second, which gives the exercise date.
    EXPECT_EQ(ui.m_DueDate->DateText("yyyyMMdd"), "20240205");
    EXPECT_EQ(ui.m_ExeDate->DateText("yyyyMMdd"), "20240201") << "the 3rd and 4th are holidays";

    // Cash settlement or gold: the exercise date is the settlement date.
    ui.m_SetttleAccountType->SetCurrentByData("2");
    // The change of settlement type alone recomputes the exercise date; the period is not chosen
    // again.
    EXPECT_EQ(ui.m_ExeDate->DateText("yyyyMMdd"), "20240205");
    EXPECT_FALSE(ui.m_StorId->isEnabled());
    EXPECT_TRUE(ui.m_RefPriceType->isEnabled());
    {
        RfqBoxAnswerer boxes;
        ui.m_period->SetCurrentByData("SPOT");
        EXPECT_TRUE(boxes.boxes.empty()) << "cash-settled silver may take SPOT";
        EXPECT_EQ(ComboCurrentData(ui.m_period), "SPOT");
    }
    ui.m_ProdCode->SetCurrentByData("AU.O");
    ui.m_SetttleAccountType->SetCurrentByData("1");
    // The new contract has cleared the period, so it is chosen again. Gold settled physically
    // keeps the exercise date on the settlement date, which shows that the two-day rule needs both
    // silver and physical settlement.
    ui.m_period->SetCurrentByData("1M");
    EXPECT_EQ(ui.m_ExeDate->DateText("yyyyMMdd"), "20240205");
    EXPECT_FALSE(ui.m_StorId->isEnabled());
}

TEST_F(OptionForm, SendChecksItsInputsInOrderAndSendsNothingUntilAllPass)
{
    // One path through the checks: the page, the settlement type and the contract, which together
    // decide which inputs are asked for.
    struct Case
    {
        const char* mode;
        const char* settle;
        const char* contract;
    };
    // Cash settlement asks for the reference price; silver settled
    // physically for a warehouse; gold settled physically for neither.
    for (const Case& c : {Case{"1", "2", "AU.O"}, Case{"2", "1", "AG.O"}, Case{"1", "1", "AU.O"}}) {
        SCOPED_TRACE(std::string(c.mode) + c.settle + c.contract);
        COptionOrderDlg form(c.mode);
        Form& ui = form.Ui();
        // A step pairs the message expected at this point with the input that gets past it. The
        // order of the steps is the order of the checks, so a check moved in the form has to be
        // moved here too.
        std::vector<inquirytest::CheckStep> steps = {
            {"请输入合约代码！", [&] { ui.m_ProdCode->SetCurrentByData(c.contract); }},
            {"请选择买卖方向！", [&] { ui.m_OptionBs->SetCurrentByData("s"); }},
        };
        if (std::string(c.mode) == "1") {
            // Empty lots and 0 lots give the same message, so the first fix types 0 to reach the
            // check a second time before 2 passes.
            steps.push_back({"数量不能为空或者小于0！", [&] { ui.m_Volume->setText("0"); }});
            steps.push_back({"数量不能为空或者小于0！", [&] { ui.m_Volume->setText("2"); }});
        } else {
            // For the premium, empty and zero have messages of their own: typing 0 moves on from
            // the first to the second, and 3.5 passes both. The strike price below works the same
            // way.
            steps.push_back({"请输入权利金！", [&] { ui.m_OptionMoney->setText("0"); }});
            steps.push_back({"权利金不能为0或者是负数！", [&] { ui.m_OptionMoney->setText("3.5"); }});
        }
        steps.push_back({"请选行权方式！", [&] { ui.m_ExeType->SetCurrentByData("1"); }});
        steps.push_back({"请选择期权类型！", [&] { ui.m_Optiontype->SetCurrentByData("P"); }});
        steps.push_back({"请输入行权价格！", [&] { ui.m_OptionPrice->setText("0"); }});
        steps.push_back({"行权价格不能为0或者是负数！", [&] { ui.m_OptionPrice->setText("460"); }});
        steps.push_back({"请输入结算方式！", [&] { ui.m_SetttleAccountType->SetCurrentByData(c.settle); }});
        if (std::string(c.settle) == "2") {
            steps.push_back({"参考价格类型！", [&] { ui.m_RefPriceType->SetCurrentByData("1"); }});
            steps.push_back({"请输入参考价格调整项！", [&] { ui.m_RefPriceUpDown->setText("-5"); }});
        } else if (std::string(c.contract) == "AG.O") {
            steps.push_back({"请选择指定仓库！", [&] { ui.m_StorId->SetCurrentByData("Z01"); }});
        }
        // A seat in row 2 alone is enough; the rows above it may stay blank.
        steps.push_back({"请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！",
                         [&] { TypeCell(form, 2, "seatID", "001700"); }});
        steps.push_back({"附加条款过长！", [&] { ui.m_Remark->setText(QString(500, 'x')); }});
        // The remark starts at 499 + 1 + 1 = 501 characters and the last step replaces it with
        // 500, so the pair pins the limit: 501 is refused and 500 goes out. It is set up front
        // because the length is the last thing checked.
        ui.m_Remark->setText(QString(499, 'x') + "y" + "z");
        inquirytest::ExpectChecksInOrder(comm, "I408", [&] { form.on_btnSend_clicked(); }, steps);
        comm.sent.clear();
    }
}

TEST_F(OptionForm, AGoodInquiryGoesOutAsI408)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        COptionOrderDlg form(mode);
        Compose(form);
        // Gold names no warehouse, so the request must carry an empty stor_id instead of failing a
        // check.
        form.Ui().m_StorId->setCurrentIndex(-1);
        MessageWatch messages;
        form.on_btnSend_clicked();
        const auto sent = comm.Fields("I408");
        ASSERT_EQ(sent.size(), 1u);
        const StrMap& f = sent[0];
        const bool inquiry = std::string(mode) == "1";
        EXPECT_EQ(f.at("oper_flag"), "1");
        EXPECT_EQ(f.at("otc_trade_type"), "29");
        EXPECT_EQ(f.at("trade_init_mode"), mode);
        EXPECT_EQ(f.at("prod_code"), "AU.O");
        EXPECT_EQ(f.at("bs"), "b");
        // The amount the other side answers is still sent, but differently for the two fields: the
        // lots go out as "0" on page "2", the premium as an empty text on page "1".
        EXPECT_EQ(f.at("volume"), inquiry ? "5" : "0");
        EXPECT_EQ(f.at("option_money"), inquiry ? "" : "3.5");
        EXPECT_EQ(f.at("exe_type"), "1");
        EXPECT_EQ(f.at("option_type"), "C");
        EXPECT_EQ(f.at("price"), "460");
        EXPECT_EQ(f.at("settle_accouts_type"), "2");
        EXPECT_EQ(f.at("ref_price_type"), "1");
        EXPECT_EQ(f.at("ref_price_up_down"), "-5");
        EXPECT_EQ(f.at("stor_id"), "");
        EXPECT_EQ(f.at("list_counter_member_id"), "001700,002100,");
        EXPECT_EQ(f.at("period"), "1M");
        EXPECT_EQ(f.at("settle_accouts_date"), "20240205");
        EXPECT_EQ(f.at("exe_date"), "20240205");
        EXPECT_EQ(f.at("valid_time"), "30");
        EXPECT_EQ(f.at("remark"), "按月结算");
        EXPECT_EQ(f.at("acct_no"), "1000000001");
        // Stops the test here if no message was added, since back() on an empty list is undefined.
        // The rfind(text, 0) == 0 below is a starts-with test, leaving the rest of the message
        // free.
        ASSERT_FALSE(messages.Added().empty());
        EXPECT_EQ(messages.Added().back().content.rfind("期权交易请求", 0), 0u);
        comm.sent.clear();
    }
}

TEST_F(OptionForm, AnOwnOrderIsAcceptedRefusedEndedAndSentAgainFromTheInputs)
{
    // A page "2" form is alive when the page "1" order is opened, to show that it does not take
    // the order.
    COptionOrderDlg other("2");
    COptionOrderDlg form("1");
    const OtcOptionOrder order = StoreOption("1", kOwnSeat);
    // Only 002100 replies, so row 0 has no reply and row 1 has one. The accept and refuse steps
    // below depend on this difference.
    PushOptionReply(order, "002100", "2");
    OpenOption(order);
    EXPECT_EQ(other.OrderKey(), "") << "only the form of the order's page opens it";
    ASSERT_EQ(form.CurrentView(), OtcOrderForm::View::OwnOrder);
    const Form& ui = form.Ui();
    EXPECT_EQ(ui.label_15->text(), "买卖方向：");
    EXPECT_EQ(Shown(ui), (QStringList{"终止", "重新发起", "接受", "拒绝", "重置"}));
    EXPECT_FALSE(ui.m_ProdCode->isEnabled());
    EXPECT_EQ(form.Table()->rowCount(), 2);
    EXPECT_EQ(Cell(form.Table(), 1, "optionMoney"), "3.2");
    EXPECT_EQ(form.RowKey(0), "") << "no reply, no key";
    EXPECT_EQ(form.RowKey(1), "2");

    {
        RfqBoxAnswerer boxes;
        form.on_btnAccept_clicked();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"当前没有选中项"});
    }
    // Both rows are selected, yet only row 1 holds a reply. One I411 and no box shows that rows
    // without a reply are passed over when another selected row has one.
    form.Table()->selectAll();
    {
        RfqBoxAnswerer boxes;
        MessageWatch messages;
        form.on_btnAccept_clicked();
        EXPECT_TRUE(boxes.boxes.empty());
        ASSERT_EQ(comm.Fields("I411").size(), 1u);
        EXPECT_EQ(messages.Added().back().content.rfind("期权接受", 0), 0u);
    }
    // The earlier selection is dropped so that row 0 stands alone. With no reply in the whole
    // selection, refusing reports that instead of sending.
    form.Table()->clearSelection();
    form.Table()->selectRow(0);
    {
        RfqBoxAnswerer boxes;
        form.on_btnRefuse_clicked();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"当前没有响应的对手方！"});
    }
    {
        MessageWatch messages;
        form.on_btnEnd_clicked();
        ASSERT_EQ(comm.Of("I410").size(), 1u);
        EXPECT_EQ(messages.Added().back().content.rfind("期权单终止", 0), 0u);
    }
    // Empties the record, so that the codes checked after the resend are its own and not the I410
    // just sent.
    comm.sent.clear();

    {
        RfqBoxAnswerer boxes;
        form.on_btnResend_clicked();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "确定要重新发起交易吗？该笔交易将会被终止！");
        EXPECT_EQ(boxes.boxes[0].title, "确认");
        const auto sent = comm.Fields("I408");
        ASSERT_EQ(sent.size(), 1u);
        // The old order is ended before the new inquiry goes out; the other way round, both would
        // be live for a while.
        EXPECT_EQ(comm.Codes(), (std::vector<std::string>{"I410", "I408"}));
        EXPECT_EQ(sent[0].at("list_counter_member_id"), "001700,002100,") << "the seats the form shows";
        EXPECT_EQ(sent[0].at("volume"), "5");
        EXPECT_EQ(sent[0].at("ref_price_up_down"), "-5");
    }
    comm.sent.clear();
    // With the ending refused, the resend must stop after I410. Sending I408 anyway would leave
    // two live inquiries for one trade.
    comm.Refuse("I410");
    {
        RfqBoxAnswerer boxes;
        form.on_btnResend_clicked();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"确定要重新发起交易吗？该笔交易将会被终止！",
                                                           "终止失败，重新发起失败！"}));
        EXPECT_EQ(comm.Codes(), std::vector<std::string>{"I410"});
    }

    // An order stored in state "3" leaves nothing to end, accept or refuse, so only sending again
    // and resetting remain.
    const OtcOptionOrder ended = StoreOption("1", kOwnSeat, "3");
    OpenOption(ended);
    EXPECT_EQ(Shown(ui), (QStringList{"重新发起", "重置"}));
}

// Ending first and checking afterwards left no live inquiry when a check
// failed: the new inquiry is checked before anything is ended.
TEST_F(OptionForm, AResendWhoseNewInquiryFailsItsChecksEndsNothing)
{
    COptionOrderDlg form("1");
    OtcOptionOrder order = StoreOption("1", kOwnSeat);
    // The copy gets a new local number and loses its option type, which makes it an order that
    // opens normally but cannot pass the send checks.
    order.localOrderNo = NextKey("LO");
    order.optionType = "";
    COtcTradeMgr::Instance().StoreOptionOrder(order, false);
    COtcTradeMgr::Instance().SetTrack(order, "D181");
    OpenOption(order);
    // Makes sure the faulty copy is the order held by the form; otherwise the empty list of codes
    // at the end would prove nothing.
    ASSERT_EQ(form.OrderKey(), order.localOrderNo);
    RfqBoxAnswerer boxes;
    form.on_btnResend_clicked();
    // The confirmation comes first and the failed check second, with no request between or after
    // them.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"确定要重新发起交易吗？该笔交易将会被终止！",
                                                       "请选择期权类型！"}));
    EXPECT_TRUE(comm.Codes().empty()) << "nothing ended, nothing sent";
}

TEST_F(OptionForm, AReceivedOrderIsAnsweredAndItsAnswerWithdrawn)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        const bool inquiry = std::string(mode) == "1";
        COptionOrderDlg form(mode);
        const OtcOptionOrder order = StoreOption(mode, "001700");
        OpenOption(order);
        ASSERT_EQ(form.CurrentView(), OtcOrderForm::View::ReceivedOrder);
        EXPECT_EQ(form.Ui().label_15->text(), "对方买卖方向：");
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"应答发送", "应答撤销", "重置"}));
        EXPECT_EQ(Cell(form.Table(), 0, "seatID"), "001700");
        // The key is the sequence number the order gives the customer's own seat. StoreOption puts
        // that seat first for an order from 001700, hence "1", although the row shows the sender's
        // seat.
        EXPECT_EQ(form.RowKey(0), "1");
        // The cell to answer in is the one the sender left open: the premium on page "1", the lots
        // on page "2".
        const char* answer = inquiry ? "optionMoney" : "number";
        const std::vector<inquirytest::CheckStep> steps = {
            {inquiry ? "请在列表中输入权利金！" : "请在列表中输入数量！",
             [&] { ASSERT_TRUE(TypeCell(form, 0, answer, "0")); }},
            {inquiry ? "权利金不能为0或者是负数！" : "数量不能为0或者是负数！",
             [&] { ASSERT_TRUE(TypeCell(form, 0, answer, "3")); }},
            {"有效期不能为空！", [&] { ASSERT_TRUE(TypeCell(form, 0, "bidValidTime", "15")); }},
        };
        // Pressing the button must show the message first; only then is the cell filled. The
        // amount goes from empty to 0 to 3, and the validity comes last.
        for (const auto& [message, fill] : steps) {
            RfqBoxAnswerer boxes;
            form.on_btnReplyToSend_clicked();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{message});
            fill();
        }
        // None of the three refused attempts may have sent an answer; checked before the good one,
        // whose count would hide it.
        EXPECT_TRUE(comm.Of("I409").empty());
        MessageWatch messages;
        form.on_btnReplyToSend_clicked();
        const auto sent = comm.Fields("I409");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].at("oper_flag"), "1");
        EXPECT_EQ(sent[0].at("acct_no"), "1000000001");
        EXPECT_EQ(sent[0].at("order_no"), order.orderNo);
        EXPECT_EQ(sent[0].at("local_seq_no"), "1");
        EXPECT_EQ(sent[0].at(inquiry ? "option_money" : "volume"), "3");
        EXPECT_EQ(sent[0].at("valid_time"), "15");
        EXPECT_EQ(sent[0].at("bourse_id"), "01");
        EXPECT_EQ(messages.Added().back().content.rfind(inquiry ? "信用询价期权交易" : "信用报价期权交易", 0), 0u);

        // Withdrawing names the answer by the same sequence number it was sent with.
        form.on_btnReplyToCancel_clicked();
        ASSERT_EQ(comm.Fields("I426").size(), 1u);
        EXPECT_EQ(comm.Fields("I426")[0].at("local_seq_no"), "1");
        comm.sent.clear();
    }

    // An order that does not name the customer's seat has no key to withdraw.
    COptionOrderDlg form("1");
    OtcOptionOrder order = StoreOption("1", "001700");
    order.localOrderNo = NextKey("LO");
    // This was the customer's own seat. With 002200 here and 002100 in seatID2, no numbered seat
    // field matches it, so the order gives the row no key and the withdrawal is refused before a
    // request is made.
    order.seatID1 = "002200";
    COtcTradeMgr::Instance().StoreOptionOrder(order, false);
    COtcTradeMgr::Instance().SetTrack(order, "D181");
    OpenOption(order);
    RfqBoxAnswerer boxes;
    form.on_btnReplyToCancel_clicked();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"不允许操作"});
    EXPECT_TRUE(comm.Of("I426").empty());
}

TEST_F(OptionForm, AClickQueuedWhileARequestIsOutSendsNothing)
{
    COptionOrderDlg form("1");
    Compose(form);
    DebouncedButton* send = form.Ui().btnSend;
    int queued = 0;
    // Runs while a request is out. The test for the code comes first, so other requests do not
    // count; queued++ lets only the first I408 pass and still counts a later one, which would fail
    // the check for 1 below.
    comm.during = [&](const std::string& code) {
        if (code != "I408" || queued++)
            return;
        // click() does nothing on a disabled button. Enabling it here makes sure that the click
        // gets through to the form, whose own guard has to stop it.
        send->setEnabled(true);
        // Queued, so the click is not made inside this callback but by the next event loop that
        // runs, during the request or in processEvents() below.
        QMetaObject::invokeMethod(send, [send] { send->click(); }, Qt::QueuedConnection);
    };
    // Goes through the button and not the slot, so the path is the one a user's click takes.
    send->click();
    // Delivers the click if it is still waiting; without this the count of one I408 could pass
    // merely because the click had not happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(comm.Of("I408").size(), 1u);
    EXPECT_FALSE(form.IsSending());
    // The callback refers to locals of this test, while comm belongs to the fixture and outlives
    // them, so it is removed before they go.
    comm.during = nullptr;
}

} // namespace
