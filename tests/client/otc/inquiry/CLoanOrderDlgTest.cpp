// The OTC lending order form: a new inquiry on both pages with its checks and
// its request, an own order with its replies, accepted, refused, ended and
// resent, a received order answered and withdrawn, reply states from the
// broadcast thread, and the two faults it no longer has (an unknown order
// leaves the old one's actions in place; a click queued during a request
// sends again).

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/LoanFormTestSupport.h"

#include <QHeaderView>

#include <thread>

namespace {

using inquirytest::kOwnSeat;
using inquirytest::LoanFixture;
using inquirytest::TypeCell;
using Form = CLoanOrderDlg::Form;

// Reads the form as a user would (buttons, columns, system messages) and fills in a complete new
// inquiry. The tests create their own dialogs and call the slots directly or click the buttons;
// the requests that go out are then read from the fixture's comm, which outlives the dialogs, so
// tests that send in several steps clear or count what was sent before.
class LoanForm : public LoanFixture
{
protected:
    // The captions of the shown buttons, left to right.
    static QStringList Shown(const Form& ui)
    {
        QStringList shown;
        // The casts give the braced list a single element type, since the buttons are not all
        // declared as QPushButton. The test is isHidden() and not isVisible(), because the dialog
        // itself is not shown here and isVisible() would be false for every button.
        for (QPushButton* b : {static_cast<QPushButton*>(ui.btnEnd), static_cast<QPushButton*>(ui.btnResend),
                               static_cast<QPushButton*>(ui.btnAccept), static_cast<QPushButton*>(ui.btnRefuse),
                               static_cast<QPushButton*>(ui.btnReplyToSend),
                               static_cast<QPushButton*>(ui.btnReplyToCancel), static_cast<QPushButton*>(ui.btnSend),
                               static_cast<QPushButton*>(ui.btnReset)})
            if (!b->isHidden())
                shown << b->text();
        return shown;
    }
    static bool Hidden(const CLoanOrderDlg& form, const char* id)
    {
        return form.Table()->isColumnHidden(form.Table()->ColumnIndex(id));
    }
    // Fills every input of a new inquiry on its page, seats in rows 1 and 3.
    static void Compose(CLoanOrderDlg& form, const char* bs)
    {
        Form& ui = form.Ui();
        // The contract has to come first: choosing one empties the lots and refills the warehouse
        // list, so a volume or warehouse set earlier would be lost.
        ui.m_ProdCode->SetCurrentByData("AU.L");
        ui.m_LoanBs->SetCurrentByData(bs);
        // Page "1" asks for a price and gives the lots; page "2" gives base price and rate
        // instead. The blanks around 452.30 let the request test see that they are trimmed.
        if (form.PageMode() == "1") {
            ui.m_Volume->setText("5");
        } else {
            ui.m_BasePrice->setText(" 452.30 ");
            ui.m_AnnualRate->setText("3.5");
        }
        ui.m_StorId->SetCurrentByData("S01");
        // Rows 0 and 2 stay empty, so the seat list of the request shows that gaps between typed
        // seats are skipped.
        TypeCell(form, 1, "seatID", "001700");
        TypeCell(form, 3, "seatID", "002100");
        ui.m_ValidTime->setValue(30);
        ui.m_InterestType->SetCurrentByData("1");
        ui.m_LiquType->SetCurrentByData("0");
        ui.m_period->SetCurrentByData("1M");
        ui.m_PayDate->SetDateText("20240110");
        ui.m_Remark->setText("按月付息");
    }
    static std::vector<std::string> Contents(const MessageWatch& messages)
    {
        std::vector<std::string> contents;
        for (const SysMsgInfo& m : messages.Added())
            contents.push_back(m.content);
        return contents;
    }
};

TEST_F(LoanForm, ANewInquiryOffersEachPageItsInputsAndOnlySendAndReset)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        CLoanOrderDlg form(mode);
        const Form& ui = form.Ui();
        const bool inquiry = std::string(mode) == "1";
        // The table holds what the counterparty supplies. On page "1" the lots are typed above the
        // table, so number and weight are hidden while rate, interest and base price show; page
        // "2" is the reverse.
        EXPECT_EQ(Hidden(form, "number"), inquiry);
        EXPECT_EQ(Hidden(form, "weight"), inquiry);
        EXPECT_EQ(Hidden(form, "annualrate"), !inquiry);
        EXPECT_EQ(Hidden(form, "interest"), !inquiry);
        EXPECT_EQ(Hidden(form, "basePrice"), !inquiry);
        EXPECT_FALSE(Hidden(form, "seatID"));
        EXPECT_EQ(ui.m_BasePrice->isEnabled(), !inquiry);
        EXPECT_EQ(ui.m_AnnualRate->isEnabled(), !inquiry);
        EXPECT_EQ(ui.m_Volume->isEnabled(), inquiry);
        EXPECT_FALSE(ui.m_Weight->isEnabled());
        // Lend type and initiation mode are preset and locked, whereas contract and direction
        // start without a choice, so that the user has to make one.
        EXPECT_EQ(ComboCurrentData(ui.m_LendType), "1");
        EXPECT_FALSE(ui.m_LendType->isEnabled());
        EXPECT_EQ(ComboCurrentData(ui.m_TradeInitMode), mode);
        EXPECT_FALSE(ui.m_TradeInitMode->isEnabled());
        EXPECT_EQ(ui.m_ProdCode->count(), 2) << "the lending contracts";
        EXPECT_EQ(ui.m_ProdCode->currentIndex(), -1);
        EXPECT_EQ(ui.m_LoanBs->currentIndex(), -1);
        EXPECT_EQ(Shown(ui), (QStringList{"发送", "重置"}));
        EXPECT_EQ(form.Table()->rowCount(), 5);
        EXPECT_EQ(ui.label_12->text(), "拆借方向：");
        EXPECT_EQ(ui.m_ValidTime->suffix(), " 分钟");
        EXPECT_EQ(ui.m_ValidTime->maximum(), 999999);
        EXPECT_EQ(form.Table()->editTriggers(), QAbstractItemView::DoubleClicked);
        EXPECT_FALSE(form.Table()->isSortingEnabled());
        // TypeCell returns whether the cell took the edit, which makes it a test of which columns
        // are editable as well as a way to fill them.
        EXPECT_TRUE(TypeCell(form, 0, "seatID", "001700"));
        EXPECT_FALSE(TypeCell(form, 0, "number", "5")) << "only the seat is typed in a new inquiry";
    }
}

// Choosing a contract drives three things at once: the warehouse list, the unit in the weight
// column's header and the weight worked out from the lots. The second contract shows that each is
// replaced, not added to.
TEST_F(LoanForm, AContractListsItsWarehousesWeighsTheLotsAndATypedSeatIsNamed)
{
    CLoanOrderDlg form("1");
    Form& ui = form.Ui();
    ui.m_ProdCode->SetCurrentByData("AU.L");
    ASSERT_EQ(ui.m_StorId->count(), 3);
    EXPECT_EQ(ui.m_StorId->itemText(0), "");
    EXPECT_EQ(ui.m_StorId->itemText(1), "[B01]北京库");
    EXPECT_EQ(ui.m_StorId->itemData(1).toString(), "B01");
    EXPECT_EQ(ui.m_StorId->itemText(2), "[S01]上海一号库");
    // The table's cell editor gets the same warehouses as the combo box. Texts and values are
    // parallel lists, so index 1 must be "[B01]北京库" in one and "B01" in the other.
    EXPECT_EQ(form.Delegate()->m_comboTexts, (QStringList{"", "[B01]北京库", "[S01]上海一号库"}));
    EXPECT_EQ(form.Delegate()->m_comboValues, (QStringList{"", "B01", "S01"}));
    const int weight = form.Table()->ColumnIndex("weight");
    EXPECT_EQ(form.Table()->horizontalHeaderItem(weight)->text(), "标准重量(克)");

    ui.m_Volume->setText("5");
    // One lot of AU.L weighs 1000 g, so 5 lots give 5000克. For AG.L below, 4 lots give 60千克, which
    // is 15 kg a lot.
    EXPECT_EQ(ui.m_Weight->text(), "5000克");
    ui.m_ProdCode->SetCurrentByData("AG.L");
    EXPECT_EQ(ui.m_Volume->text(), "") << "a new contract empties lots and weight";
    EXPECT_EQ(ui.m_Weight->text(), "");
    EXPECT_EQ(ui.m_StorId->count(), 3);
    EXPECT_EQ(ui.m_StorId->itemText(1), "[S01]上海一号库");
    EXPECT_EQ(ui.m_StorId->itemText(2), "[Z01]深圳库");
    EXPECT_EQ(form.Table()->horizontalHeaderItem(weight)->text(), "标准重量(千克)");
    ui.m_Volume->setText("4");
    EXPECT_EQ(ui.m_Weight->text(), "60千克");

    // Only the lending side ("s") picks a warehouse; turning to "b" locks the box again.
    ui.m_LoanBs->SetCurrentByData("s");
    EXPECT_TRUE(ui.m_StorId->isEnabled());
    ui.m_LoanBs->SetCurrentByData("b");
    EXPECT_FALSE(ui.m_StorId->isEnabled());

    TypeCell(form, 2, "seatID", "002100");
    EXPECT_EQ(form.Table()->GetCellText(2, "seat_name"), "乙银行");
}

// Each check in turn, everything before it filled; the box says why and nothing goes out.
TEST_F(LoanForm, SendChecksItsInputsInOrderAndSendsNothingUntilAllPass)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        CLoanOrderDlg form(mode);
        Form& ui = form.Ui();
        // The constructor presets and locks these two boxes, so they are emptied by hand;
        // otherwise the checks for a missing mode and a missing lend type could not be reached.
        ui.m_TradeInitMode->setCurrentIndex(-1);
        ui.m_LendType->setCurrentIndex(-1);
        const bool inquiry = std::string(mode) == "1";
        // Each step pairs the text of the box expected while an input is missing with the action
        // that then supplies it. The order of the steps is therefore the order of the form's
        // checks, and a check moved in the form has to move here too.
        std::vector<inquirytest::CheckStep> steps = {
            {"请选择交易合约！", [&] { ui.m_ProdCode->SetCurrentByData("AU.L"); }},
            {"请选择报价类型！", [&] { ui.m_TradeInitMode->SetCurrentByData(mode); }},
            {"请选择拆借方向！", [&] { ui.m_LoanBs->SetCurrentByData("s"); }},
        };
        if (inquiry) {
            // The lots are set to "0" and not left blank, so the check is tried with a typed
            // number that is out of range.
            ui.m_Volume->setText("0");
            steps.push_back({"数量不能为0或者是负数！", [&] { ui.m_Volume->setText("5"); }});
        } else {
            steps.push_back({"请输入计息基准价！", [&] { ui.m_BasePrice->setText("452.30"); }});
            steps.push_back({"请输入年利率！", [&] { ui.m_AnnualRate->setText("3.5"); }});
        }
        // The direction chosen above is "s", the side for which the warehouse box is enabled.
        steps.push_back({"请选择借金仓库！", [&] { ui.m_StorId->SetCurrentByData("S01"); }});
        steps.push_back({"请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！",
                         [&] { TypeCell(form, 1, "seatID", "001700"); }});
        steps.push_back({"请选择利息计算方式！", [&] { ui.m_InterestType->SetCurrentByData("1"); }});
        steps.push_back({"请选择是否交易所清算！", [&] { ui.m_LiquType->SetCurrentByData("0"); }});
        steps.push_back({"请选择期限！", [&] { ui.m_period->SetCurrentByData("1M"); }});
        // Lend type is asked for last, although it was emptied together with the initiation mode,
        // which is checked second.
        steps.push_back({"请选择借金类型！", [&] { ui.m_LendType->SetCurrentByData("1"); }});
        inquirytest::ExpectChecksInOrder(comm, "I406", [&] { form.on_btnSend_clicked(); }, steps);
        // Both passes share comm, so requests of page "1" must not be counted for page "2".
        comm.sent.clear();
    }
}

// The first block sends an inquiry that gives the lots, the second a quote that gives base price
// and rate. Fields that do not belong to a page are still present in its request, empty or "0",
// and at() would throw if one were left out.
TEST_F(LoanForm, AGoodInquiryGoesOutAsI406WithTheTypedTerms)
{
    {
        CLoanOrderDlg form("1");
        Compose(form, "s");
        MessageWatch messages;
        form.on_btnSend_clicked();
        const auto sent = comm.Fields("I406");
        ASSERT_EQ(sent.size(), 1u);
        const StrMap& f = sent[0];
        EXPECT_EQ(f.at("oper_flag"), "1");
        EXPECT_EQ(f.at("otc_trade_type"), "28");
        EXPECT_EQ(f.at("lend_type"), "1");
        EXPECT_EQ(f.at("trade_init_mode"), "1");
        EXPECT_EQ(f.at("prod_code"), "AU.L");
        EXPECT_EQ(f.at("bs"), "s");
        EXPECT_EQ(f.at("volume"), "5");
        EXPECT_EQ(f.at("base_price"), "");
        EXPECT_EQ(f.at("annualrate"), "");
        EXPECT_EQ(f.at("stor_id"), "S01");
        // Each filled row adds its seat and a comma, so the list ends in a comma. Rows 1 and 3
        // give two entries and the empty rows none; a resend builds this field differently.
        EXPECT_EQ(f.at("list_counter_member_id"), "001700,002100,");
        EXPECT_EQ(f.at("valid_time"), "30");
        EXPECT_EQ(f.at("interest_type"), "1");
        EXPECT_EQ(f.at("liqu_type"), "0");
        EXPECT_EQ(f.at("period"), "1M");
        EXPECT_EQ(f.at("due_date"), "20240205") << "the period's date";
        EXPECT_EQ(f.at("pay_date"), "20240110");
        EXPECT_EQ(f.at("remark"), "按月付息");
        EXPECT_EQ(f.at("acct_no"), "1000000001");
        EXPECT_EQ(f.at("bourse_id"), "01");
        EXPECT_FALSE(f.at("client_serial_no").empty());
        ASSERT_FALSE(Contents(messages).empty());
        // rfind with position 0 tests whether the text starts with the action's name; what follows
        // it in the message is left open.
        EXPECT_EQ(Contents(messages).back().rfind("拆借发送", 0), 0u);
        EXPECT_EQ(form.OrderKey(), "") << "the form keeps composing";
        EXPECT_EQ(form.Ui().m_Volume->text(), "5");
    }
    comm.sent.clear();
    {
        CLoanOrderDlg form("2");
        Compose(form, "s");
        // The warehouse was chosen while the direction was still "s", and the switch to "b" comes
        // after it. The request must drop that leftover choice.
        form.Ui().m_LoanBs->SetCurrentByData("b");
        form.on_btnSend_clicked();
        const auto sent = comm.Fields("I406");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].at("volume"), "0");
        EXPECT_EQ(sent[0].at("base_price"), "452.30");
        EXPECT_EQ(sent[0].at("annualrate"), "3.5");
        EXPECT_EQ(sent[0].at("bs"), "b");
        EXPECT_EQ(sent[0].at("stor_id"), "") << "a borrower names no warehouse, even one chosen before";
        EXPECT_EQ(sent[0].at("trade_init_mode"), "2");
    }
}

// Both pages exist at the same time and both could react to the message. The order has mode "2",
// so the form of page "2" must load it while the other stays empty.
TEST_F(LoanForm, TheOpenMessageReachesOnlyTheFormOfItsPage)
{
    CLoanOrderDlg inquiry("1");
    CLoanOrderDlg quote("2");
    const OtcLendOrder order = StoreLend("2", kOwnSeat);
    OpenLend(order);
    EXPECT_EQ(inquiry.OrderKey(), "");
    EXPECT_EQ(quote.OrderKey(), order.localOrderNo);
    EXPECT_EQ(quote.Ui().m_StaticOrderNo->text(), QString::fromStdString(order.orderNo));
    EXPECT_EQ(quote.Ui().m_AnnualRate->text(), "4.25") << "a fraction shown as percent";
    EXPECT_EQ(quote.Ui().m_BasePrice->text(), "452.30");
    // The view follows from the initiator's seat: an order of the customer's own seat is an own
    // order, one from another seat a received order.
    EXPECT_EQ(quote.CurrentView(), OtcOrderForm::View::OwnOrder);
}

// The same form shows one order after another and is then reset, so the checks on later orders
// also prove that nothing of the earlier ones remains in buttons, cells or row count.
TEST_F(LoanForm, AnOwnOrderShowsItsRepliesReadOnlyWithTheInitiatorsButtons)
{
    CLoanOrderDlg form("1");
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    // Rate and interest are stored in other units than those shown: 0.0425 becomes 4.25 percent,
    // and 1234.5 is divided by 100 and rounded to two decimals, giving 12.35.
    PushLendReply(order, "001700", "1", {{"annualrate", "0.0425"}, {"interest", "1234.5"}});
    OpenLend(order);
    const Form& ui = form.Ui();
    EXPECT_EQ(ui.label_12->text(), "拆借方向：");
    EXPECT_EQ(ComboCurrentData(ui.m_ProdCode), "AU.L");
    EXPECT_EQ(ComboCurrentData(ui.m_LoanBs), "b");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "1M");
    EXPECT_EQ(ComboCurrentData(ui.m_InterestType), "2");
    EXPECT_EQ(ComboCurrentData(ui.m_StorId), "S01");
    EXPECT_EQ(ui.m_Volume->text(), "5");
    EXPECT_EQ(ui.m_Weight->text(), "5000克");
    EXPECT_EQ(ui.m_ValidTime->value(), 30);
    EXPECT_EQ(ui.m_PayDate->DateText("yyyyMMdd"), "20240110");
    // The element type is spelled out because the inputs are of different widget classes. Each one
    // must be locked, since a shown order cannot be edited.
    for (QWidget* input : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_Volume, ui.m_period,
                                                          ui.m_DueDate, ui.m_InterestType, ui.m_PayDate, ui.m_StorId,
                                                          ui.m_LiquType, ui.m_Remark, ui.m_ValidTime})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_EQ(Shown(ui), (QStringList{"终止", "重新发起", "接受", "拒绝", "重置"}));

    const GtTableWidget* table = form.Table();
    // There is one row for each counterparty seat, whether it has replied or not: 001700 has a
    // reply, 002100 has none yet.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, "seatID"), "001700");
    EXPECT_EQ(Cell(table, 0, "seat_name"), "甲银行");
    EXPECT_EQ(Cell(table, 0, "cust_code"), "C001700");
    EXPECT_EQ(Cell(table, 0, "state"), "未处理");
    EXPECT_EQ(Cell(table, 0, "annualrate"), "4.25");
    EXPECT_EQ(Cell(table, 0, "interest"), "12.35");
    EXPECT_EQ(Cell(table, 0, "warehouseID"), "北京库");
    EXPECT_EQ(Cell(table, 0, "weight"), "5000");
    // The row key is the sequence number of the row's reply, and it is what accept and refuse send
    // as local_seq_no. An empty key marks a row without a reply.
    EXPECT_EQ(form.RowKey(0), "1");
    EXPECT_EQ(Cell(table, 1, "seatID"), "002100");
    EXPECT_EQ(Cell(table, 1, "state"), "") << "no reply yet";
    EXPECT_EQ(form.RowKey(1), "");
    EXPECT_FALSE(TypeCell(form, 0, "seatID", "002100")) << "the seats of a shown order stay as they are";

    const OtcLendOrder noInterest = StoreLend("1", kOwnSeat);
    // Only the second seat replies, and its answer must land in row 1: rows belong to seats, not
    // to the order in which replies arrive.
    PushLendReply(noInterest, "002100", "2");
    OpenLend(noInterest);
    EXPECT_EQ(Cell(table, 1, "interest"), "0.00");

    // State "3" is an ended order. There is nothing left to end, accept or refuse, but it can
    // still be sent again.
    const OtcLendOrder ended = StoreLend("1", kOwnSeat, "3");
    OpenLend(ended);
    EXPECT_EQ(Shown(ui), (QStringList{"重新发起", "重置"}));

    // Reset goes from a shown order back to composing: the key is dropped, the inputs are unlocked
    // and the table has its five seat rows again.
    form.on_btnReset_clicked();
    EXPECT_EQ(form.OrderKey(), "");
    EXPECT_EQ(Shown(ui), (QStringList{"发送", "重置"}));
    EXPECT_TRUE(ui.m_ProdCode->isEnabled());
    EXPECT_TRUE(ui.m_PayDate->isEnabled());
    EXPECT_EQ(table->rowCount(), 5);
}

// Three selections are tried in turn: none, a row with a reply together with one without, and only
// the row without a reply.
TEST_F(LoanForm, AcceptAndRefuseActOnTheSelectedRowsWithReplies)
{
    CLoanOrderDlg form("1");
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    // Just the seat of row 1 replies, so row 0 stays without a key for the whole test.
    PushLendReply(order, "002100", "2");
    OpenLend(order);
    GtTableWidget* table = form.Table();
    {
        RfqBoxAnswerer boxes;
        form.on_btnAccept_clicked();
        form.on_btnRefuse_clicked();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"当前没有选中项", "当前没有选中项"}));
    }
    // Multi-selection is needed so that the second selectRow adds to the first; in a mode that
    // replaces the selection only row 1 would stay selected.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(0);
    table->selectRow(1);
    {
        RfqBoxAnswerer boxes;
        MessageWatch messages;
        form.on_btnAccept_clicked();
        EXPECT_TRUE(boxes.boxes.empty());
        const auto sent = comm.Fields("I411");
        // Two rows are selected but one request goes out: the row without a reply is passed over
        // without a box, and the counterparty's fields come from the reply.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].at("otc_port_operation_flag"), "1");
        EXPECT_EQ(sent[0].at("counter_member_id"), "002100");
        EXPECT_EQ(sent[0].at("counter_trader_id"), "T002100");
        EXPECT_EQ(sent[0].at("counter_cust_id"), "C002100");
        EXPECT_EQ(sent[0].at("order_no"), order.orderNo);
        EXPECT_EQ(sent[0].at("local_seq_no"), "2");
        EXPECT_EQ(sent[0].at("otc_trade_type"), "28");
        EXPECT_EQ(Contents(messages).back().rfind("拆借接受", 0), 0u);
        // Refusing sends the same request code with flag "0" instead of "1". The accept is still
        // recorded in comm, hence the count of two.
        form.on_btnRefuse_clicked();
        ASSERT_EQ(comm.Fields("I411").size(), 2u);
        EXPECT_EQ(comm.Fields("I411")[1].at("otc_port_operation_flag"), "0");
        EXPECT_EQ(Contents(messages).back().rfind("拆借拒绝", 0), 0u);
    }
    // In multi-selection mode the earlier rows would stay selected, so they are cleared first to
    // leave row 0 alone.
    table->clearSelection();
    table->selectRow(0);
    RfqBoxAnswerer boxes;
    form.on_btnAccept_clicked();
    form.on_btnRefuse_clicked();
    // With only unanswered rows selected, each button shows its own text and the number of
    // requests stays at two.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"当前没有选择有响应的对手方！", "当前没有响应的对手方！"}));
    EXPECT_EQ(comm.Fields("I411").size(), 2u);
}

// Resending is an end followed by a new inquiry built from the stored order. The test goes through
// a declined question, a refused end and a success, clearing comm where an earlier request would
// blur the order of the codes.
TEST_F(LoanForm, EndAndResendEndTheOrderAndSendItAgainFromTheBook)
{
    CLoanOrderDlg form("1");
    OtcLendOrder order = StoreLend("1", kOwnSeat);
    // The stored rate is a fraction, while the resent request carries percent: 0.035 goes out as
    // "3.5". The last three seats are emptied to show how unused slots appear in the seat list.
    order.annualrate = "0.035";
    order.seatID3 = order.seatID4 = order.seatID5 = "";
    COtcTradeMgr::Instance().StoreLendOrder(order, false);
    OpenLend(order);
    MessageWatch messages;
    form.on_btnEnd_clicked();
    ASSERT_EQ(comm.Fields("I410").size(), 1u);
    EXPECT_EQ(comm.Fields("I410")[0].at("cancel_order_no"), order.orderNo);
    EXPECT_EQ(comm.Fields("I410")[0].at("otc_trade_type"), "28");
    EXPECT_EQ(Contents(messages).back().rfind("拆借终止", 0), 0u);
    comm.sent.clear();

    {
        RfqBoxAnswerer no(false);
        form.on_btnResend_clicked();
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].title, "确认");
        EXPECT_EQ(no.boxes[0].text, "确定要重新发起交易吗？前一笔交易将会被终止！");
        // Answering no must leave the old order untouched, so not even the end request is sent.
        EXPECT_TRUE(comm.Codes().empty());
    }
    {
        // When the end is refused, the new inquiry must not go out, or the old order and its
        // replacement would both be open. Only I410 is recorded.
        comm.Refuse("I410");
        RfqBoxAnswerer yes;
        form.on_btnResend_clicked();
        EXPECT_EQ(yes.Texts().back(), "终止失败，重新发起失败！");
        EXPECT_EQ(comm.Codes(), (std::vector<std::string>{"I410"}));
        EXPECT_EQ(Contents(messages).back().rfind("拆借单终止", 0), 0u);
        comm.sent.clear();
        // Gives I410 a good answer again, so that the next attempt gets past the end.
        comm.Set("I410", "#rsp_msg=ok#");
    }
    RfqBoxAnswerer yes;
    form.on_btnResend_clicked();
    // The order of the codes matters: the old order is ended before the new inquiry is sent.
    EXPECT_EQ(comm.Codes(), (std::vector<std::string>{"I410", "I406"}));
    const StrMap f = comm.Fields("I406").at(0);
    // Here the five stored slots are joined by four commas, so the three empty ones leave ",,,". A
    // newly typed inquiry skips empty rows and would give "001700,002100,".
    EXPECT_EQ(f.at("list_counter_member_id"), "001700,002100,,,");
    EXPECT_EQ(f.at("annualrate"), "3.5");
    // The new inquiry refers to the ended order by its orderNo in this field, while the field
    // checked next stays empty.
    EXPECT_EQ(f.at("local_order_no2"), order.orderNo);
    EXPECT_EQ(f.at("orignal_order_no"), "");
    EXPECT_EQ(f.at("volume"), "5");
    EXPECT_EQ(f.at("valid_time"), "30");
    EXPECT_EQ(f.at("stor_id"), "S01");
    EXPECT_EQ(f.at("liqu_type"), "0");
    EXPECT_EQ(f.at("due_date"), "20240205");
    EXPECT_EQ(f.at("prod_code"), "AU.L");
    EXPECT_EQ(Contents(messages).back().rfind("拆借重新发送", 0), 0u);
    EXPECT_EQ(form.OrderKey(), order.localOrderNo) << "the ended order stays shown";
}

// A received order has one row, that of the initiator, and the customer types the answer into it.
// Which cells have to be filled depends on the page, so both modes are run.
TEST_F(LoanForm, AReceivedOrderIsAnsweredFromRowZeroAndItsAnswerWithdrawn)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        comm.sent.clear();
        CLoanOrderDlg form(mode);
        // The initiator's seat is 001700 and not the own one, which turns the form to the
        // answering side.
        const OtcLendOrder order = StoreLend(mode, "001700");
        OpenLend(order);
        const Form& ui = form.Ui();
        EXPECT_EQ(ui.label_12->text(), "对方拆借方向：");
        EXPECT_EQ(Shown(ui), (QStringList{"应答发送", "应答撤销", "重置"}));
        GtTableWidget* table = form.Table();
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(Cell(table, 0, "seatID"), "001700");
        EXPECT_EQ(Cell(table, 0, "seat_name"), "甲银行");
        EXPECT_EQ(Cell(table, 0, "cust_name"), "甲银行客户");
        EXPECT_EQ(form.RowKey(0), "1") << "the sequence number the order gave the own seat";
        EXPECT_FALSE(TypeCell(form, 0, "seatID", "002100"));

        const bool inquiry = std::string(mode) == "1";
        std::vector<inquirytest::CheckStep> steps;
        // The answer supplies what the initiator left open: base price and rate when the order
        // gave the lots, the lots when it gave base price and rate.
        if (inquiry) {
            steps.push_back({"请在列表中输入计息基准价！", [&] { TypeCell(form, 0, "basePrice", "452.5"); }});
            steps.push_back({"请在列表中输入年利率", [&] { TypeCell(form, 0, "annualrate", "2.45"); }});
        } else {
            steps.push_back({"请在列表中输入数量!", [&] { TypeCell(form, 0, "number", "3"); }});
        }
        // The cell holds the text of the warehouse list, code in brackets and name; the request
        // below must carry the code alone, "B01".
        steps.push_back({"请选择仓库!", [&] { TypeCell(form, 0, "warehouseID", "[B01]北京库"); }});
        steps.push_back({"有效期不能为空！", [&] { TypeCell(form, 0, "bidValidTime", "15"); }});
        // Each round sends before filling, so it meets exactly one missing value and expects a
        // single box. The last value is filled after the last click, which is why nothing has gone
        // out when the loop ends.
        for (const auto& [message, fill] : steps) {
            RfqBoxAnswerer boxes;
            form.on_btnReplyToSend_clicked();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{message});
            fill();
        }
        EXPECT_TRUE(comm.Of("I407").empty());
        MessageWatch messages;
        form.on_btnReplyToSend_clicked();
        const auto sent = comm.Fields("I407");
        ASSERT_EQ(sent.size(), 1u);
        const StrMap& f = sent[0];
        EXPECT_EQ(f.at("order_no"), order.orderNo);
        EXPECT_EQ(f.at("local_seq_no"), "1");
        EXPECT_EQ(f.at("bs"), "b");
        EXPECT_EQ(f.at("prod_code"), "AU.L");
        EXPECT_EQ(f.at("trade_init_mode"), mode);
        EXPECT_EQ(f.at("otc_trade_type"), "28");
        EXPECT_EQ(f.at("stor_id"), "B01");
        EXPECT_EQ(f.at("valid_time"), "15");
        // The rate's field is "annual_rate" in a reply but "annualrate" in an inquiry. The values
        // the initiator already gave are sent empty instead of being repeated.
        EXPECT_EQ(f.at("annual_rate"), inquiry ? "2.45" : "");
        EXPECT_EQ(f.at("base_price"), inquiry ? "452.5" : "");
        EXPECT_EQ(f.at("volume"), inquiry ? "" : "3");
        EXPECT_EQ(Contents(messages).back().rfind("拆借应答发送", 0), 0u);

        // The withdrawal names the answer by order number and sequence number. Both come from the
        // shown order, so it works although no reply record has been stored for it.
        form.on_btnReplyToCancel_clicked();
        ASSERT_EQ(comm.Fields("I426").size(), 1u);
        EXPECT_EQ(comm.Fields("I426")[0].at("order_no"), order.orderNo);
        EXPECT_EQ(comm.Fields("I426")[0].at("local_seq_no"), "1");
        EXPECT_EQ(comm.Fields("I426")[0].at("otc_trade_type"), "28");
        EXPECT_EQ(Contents(messages).back().rfind("拆借应答撤销", 0), 0u);
    }
}

// The reply and its withdrawal carry the sequence number of the slot that
// names the customer's seat, wherever it stands among the five.
TEST_F(LoanForm, AReplyCarriesTheSequenceNumberOfTheCustomersOwnSlot)
{
    CLoanOrderDlg form("2");
    OtcLendOrder order = StoreLend("2", "001700");
    order.localOrderNo = inquirytest::NextKey("LL");
    // Slots 1 and 2 go to other seats with numbers of their own, and the own seat stands in slot
    // 4. A form that simply took the first slot would send "1" instead of "4".
    order.seatID1 = "002100";
    order.localSeqNo1 = "1";
    order.seatID2 = "002200";
    order.localSeqNo2 = "2";
    order.seatID4 = kOwnSeat;
    order.localSeqNo4 = "4";
    COtcTradeMgr::Instance().StoreLendOrder(order, false);
    COtcTradeMgr::Instance().SetTrack(order, "D151");
    OpenLend(order);
    // An assertion, because the cells typed below can be edited only in the view of a received
    // order.
    ASSERT_EQ(form.CurrentView(), OtcOrderForm::View::ReceivedOrder);
    EXPECT_EQ(form.RowKey(0), "4");
    ASSERT_TRUE(TypeCell(form, 0, "number", "3"));
    ASSERT_TRUE(TypeCell(form, 0, "warehouseID", "[B01]北京库"));
    ASSERT_TRUE(TypeCell(form, 0, "bidValidTime", "15"));
    RfqBoxAnswerer boxes;
    form.on_btnReplyToSend_clicked();
    form.on_btnReplyToCancel_clicked();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(comm.Fields("I407").size(), 1u);
    EXPECT_EQ(comm.Fields("I407")[0].at("local_seq_no"), "4");
    ASSERT_EQ(comm.Fields("I426").size(), 1u);
    EXPECT_EQ(comm.Fields("I426")[0].at("local_seq_no"), "4");
}

// Covers a table cell that does not exist at all, as opposed to one that is empty. The number is
// typed first so that the check before the warehouse passes.
TEST_F(LoanForm, AReplyNeedsAWarehouseCellForABorrowingInquiry)
{
    CLoanOrderDlg form("2");
    const OtcLendOrder order = StoreLend("2", "001700");
    OpenLend(order);
    TypeCell(form, 0, "number", "3");
    // takeItem removes the item from the table and hands it to the caller, who has to delete it.
    delete form.Table()->takeItem(0, form.Table()->ColumnIndex("warehouseID"));
    RfqBoxAnswerer boxes;
    form.on_btnReplyToSend_clicked();
    // This text ends in a full-width "！", while the box for an empty warehouse cell ends in "!",
    // so the two cases can be told apart.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请选择仓库！"});
    EXPECT_TRUE(comm.Of("I407").empty());
}

// Once the own seat has a reply in the book, the row shows that reply and can no longer be edited.
TEST_F(LoanForm, AnAnsweredReceivedOrderShowsTheAnswer)
{
    CLoanOrderDlg form("1");
    OtcLendOrder order = StoreLend("1", "001700");
    // The first seat slot names another seat, and the table of both sides lists that seat first as
    // well, with "4". The key must therefore be found by the own seat, which gives "7".
    order.seatID1 = "002100";
    order.tradeBothSideInfoData = Table({"seatID", "localSeqNo"}, {{"002100", "4"}, {kOwnSeat, "7"}});
    COtcTradeMgr::Instance().StoreLendOrder(order, false);
    PushLendReply(order, kOwnSeat, "7", {{"bidState", "1"}, {"interest", "250"}});
    OpenLend(order);
    const GtTableWidget* table = form.Table();
    EXPECT_EQ(Cell(table, 0, "state"), "已接受");
    EXPECT_EQ(Cell(table, 0, "annualrate"), "2.45");
    // The interest is again divided by 100: 250 is shown as 2.50.
    EXPECT_EQ(Cell(table, 0, "interest"), "2.50");
    EXPECT_EQ(Cell(table, 0, "warehouseID"), "北京库");
    EXPECT_EQ(form.RowKey(0), "7") << "the own seat's row of the counterparties";
    EXPECT_FALSE(TypeCell(form, 0, "annualrate", "3"));
}

// A state notice carries only keys and the new state. The row is found through its sequence number
// and everything else in it must stay as it was.
TEST_F(LoanForm, AReplyStateFromTheBroadcastThreadChangesOnlyItsRowsState)
{
    CLoanOrderDlg form("1");
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    PushLendReply(order, "001700", "1");
    PushLendReply(order, "002100", "2");
    OpenLend(order);
    const GtTableWidget* table = form.Table();
    const std::string before = Cell(table, 1, "annualrate");
    const auto notify = [](const std::string& localOrderNo, const char* seqNo, const char* state) {
        CBroadcastPacket packet;
        packet.SetString("orderNo", "x");
        packet.SetString("localOrderNo", localOrderNo);
        packet.SetString("localSeqNo", seqNo);
        packet.SetString("bidState", state);
        // The notice is delivered on a second thread, as a broadcast would be. The join means
        // OnReplyState has returned before the cells are read, so an unchanged cell proves that
        // the update is still waiting for the GUI thread; it also keeps the packet alive while the
        // thread uses it.
        std::thread receiver([&] { COtcTradeMgr::Instance().OnReplyState(packet); });
        receiver.join();
    };
    const OtcLendOrder other = StoreLend("1", kOwnSeat);
    notify(other.localOrderNo, "2", "2");
    notify(order.localOrderNo, "2", "1");
    EXPECT_EQ(Cell(table, 1, "state"), "未处理") << "applied through a queued call, not on the receiver thread";
    // Waits up to 2000 ms for the queued update to reach the table.
    ASSERT_TRUE(WaitUntil([&] { return Cell(table, 1, "state") == "已接受"; }, 2000));
    EXPECT_EQ(Cell(table, 0, "state"), "未处理");
    EXPECT_EQ(Cell(table, 1, "annualrate"), before);
    EXPECT_EQ(form.RowKey(1), "2") << "the key stays with its row";
}

// A known order is shown first so that there is a key, a reply and a set of buttons that could be
// left behind.
TEST_F(LoanForm, AnOrderTheBookDoesNotKnowReturnsTheFormToANewInquiry)
{
    CLoanOrderDlg form("1");
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    PushLendReply(order, "001700", "1");
    OpenLend(order);
    ASSERT_EQ(form.OrderKey(), order.localOrderNo);
    // The message names this form's own page, mode "1", so the form does react to it; it is the
    // lookup of the key that fails.
    inquirytest::FormFixture::Open(InquiryBusMsg::kOpenLendOrder, "NOT-IN-THE-BOOK", "1", "28");
    EXPECT_EQ(form.OrderKey(), "");
    EXPECT_EQ(form.CurrentView(), OtcOrderForm::View::NewInquiry);
    EXPECT_EQ(Shown(form.Ui()), (QStringList{"发送", "重置"}));
    EXPECT_EQ(form.Table()->rowCount(), 5);
    EXPECT_EQ(form.Table()->GetCellText(0, "seatID"), "");
    EXPECT_TRUE(form.Ui().m_ProdCode->isEnabled());
    // Selects a row so that accepting does not stop merely because nothing is selected.
    form.Table()->selectRow(0);
    RfqBoxAnswerer boxes;
    form.on_btnEnd_clicked();
    form.on_btnAccept_clicked();
    EXPECT_TRUE(comm.Of("I410").empty()) << "nothing reaches the order no longer shown";
    EXPECT_TRUE(comm.Of("I411").empty());
}

// The request holds the GUI thread past the button's 1000 ms: the button is
// enabled again and a click waits in the queue. It must not send again.
TEST_F(LoanForm, AClickQueuedWhileARequestIsOutSendsNothing)
{
    CLoanOrderDlg form("1");
    Compose(form, "s");
    DebouncedButton* send = form.Ui().btnSend;
    // Counts the inquiries that reach the hook. Only the first posts another click, so if the form
    // did send again the count would rise to 2 without starting an endless chain.
    int queued = 0;
    comm.during = [&](const std::string& code) {
        if (code != "I406" || queued++)
            return;
        // Stands in for the button's own timer, which would enable it again during a request that
        // takes longer.
        send->setEnabled(true);
        // A queued call runs when the event loop next handles events, not inside the request, just
        // like a real click that had to wait.
        QMetaObject::invokeMethod(send, [send] { send->click(); }, Qt::QueuedConnection);
    };
    send->click();
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(comm.Of("I406").size(), 1u);
    // Delivers the waiting click if it has not run yet. The count is taken before and after, so a
    // second request is noticed in either place.
    QCoreApplication::processEvents();
    EXPECT_EQ(comm.Of("I406").size(), 1u);
    EXPECT_FALSE(form.IsSending());

    // Every sending action is guarded alike: an end whose request queues a resend.
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    OpenLend(order);
    DebouncedButton* resend = form.Ui().btnResend;
    comm.during = [&](const std::string& code) {
        // Ending an order does not disable the resend button, so a click on it can be waiting when
        // the end returns.
        if (code == "I410" && resend->isEnabled())
            QMetaObject::invokeMethod(resend, [resend] { resend->click(); }, Qt::QueuedConnection);
    };
    RfqBoxAnswerer boxes;
    form.Ui().btnEnd->click();
    QCoreApplication::processEvents();
    // I406 is left from the first part and I410 is the end. A resend that got through would first
    // have asked its question and then added another I410 and I406.
    EXPECT_EQ(comm.Codes(), (std::vector<std::string>{"I406", "I410"}));
    EXPECT_TRUE(boxes.boxes.empty()) << "the queued resend asked nothing";

    // Once the request has returned, the next click sends.
    comm.during = nullptr;
    // The button may still be disabled from its last click, so it is enabled by hand instead of
    // waiting. The hook was removed above, or it would interfere with this request too.
    send->setEnabled(true);
    // The form still shows the stored order, so it must return to composing before a new inquiry
    // can be filled in.
    form.on_btnReset_clicked();
    Compose(form, "s");
    send->click();
    // Two in all: the first click of this test and this one. The guard ends with the request and
    // does not block later clicks.
    EXPECT_EQ(comm.Of("I406").size(), 2u);
}

} // namespace
