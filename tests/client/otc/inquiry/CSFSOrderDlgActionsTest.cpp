// The OTC spot/forward/swap order form's checks and actions: a new spot,
// forward or swap inquiry checked field by field and sent, the counterparty
// table of each view, replies checked and sent, acceptance, refusal, end,
// resend and withdrawal, and the buttons of each view.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/SfsFormTestSupport.h"

#include <functional>

namespace {

using inquirytest::kOwnSeat;
using inquirytest::SfsFixture;
using inquirytest::TypeCell;
using Form = CSFSOrderDlg::Form;

// Drives the order form through its button slots and checks what reaches the user and what goes
// out. A new inquiry starts from the good input set of Compose; the refusal tests then spoil one
// part of it and expect a single box and no sent message. The later tests store an order in the
// trade book, add replies, open it in a form of the matching page, and read the recorded requests
// by their codes. The request recorder belongs to the fixture and keeps growing during a test, so
// blocks that compare the whole list of codes clear it first.
class SfsActions : public SfsFixture
{
protected:
    // Every input of a good new inquiry: AU.F forward (or the given type and
    // contract), buying 5 lots (page "1") or at 452.3 with 1.5 points (page
    // "2"), settled in cash against the closing price of 2024-02-01 with an
    // adjustment, to seats typed in rows 1 and 3.
    static void Compose(CSFSOrderDlg& form, const char* type = "26", const char* contract = "AU.F")
    {
        Form& ui = form.Ui();
        // The order of these steps matters. A new trade type refills the contract list and drops
        // the chosen settlement, and the settlement opens or closes the reference inputs, so type,
        // contract and settlement are set in that sequence before anything that depends on them.
        ui.m_TradeType->SetCurrentByData(type);
        ui.m_TradeProd->SetCurrentByData(contract);
        ui.m_BS->SetCurrentByData("b");
        // Page "1" asks for a volume and page "2" names a price, so just the inputs of the page at
        // hand are filled. A quote composed here therefore has no lots and later goes out with
        // volume "0".
        if (form.PageMode() == "1") {
            ui.m_Volume->setText("5");
        } else {
            ui.m_SpotPrice->setText("452.3");
            // The blanks around 1.5 are deliberate: the spot quote test expects "1.5" in the
            // request, which proves that the form trims the text.
            ui.m_datepoint->setText(" 1.5 ");
            ui.m_RomotePoint->setText("2.5");
        }
        ui.m_AccoutsType->SetCurrentByData("2");
        ui.m_LiquType->SetCurrentByData("0");
        // A spot trade has the period "SPOT"; forwards and swaps take "1M", which the form turns
        // into the due date 20240205. The date cases further down are built around that day.
        ui.m_period->SetCurrentByData(std::string(type) == "25" ? "SPOT" : "1M");
        // The far leg exists for a swap alone. Its 3M period falls due on 20240405, and its
        // reference date 20240301 lies after the near one, 20240201, and before that due date, so
        // both far date rules are met.
        if (std::string(type) == "27") {
            ui.m_RemotePeriod->SetCurrentByData("3M");
            ui.cmb_ref_price_type_far->SetCurrentByData("1");
            ui.m_RemoteDate->SetDateText("20240301");
            ui.m_RemoteUpdown->setText("0.5");
        }
        // Choosing a reference type empties the texts that belong to it, so the date and the
        // adjustment have to be set after it.
        ui.cmb_ref_price_type->SetCurrentByData("1");
        ui.m_ref_price_date->SetDateText("20240201");
        ui.m_ref_price_updown->setText("-1.5");
        // Rows 0 and 2 stay empty on purpose, so that the sent counterparty list shows whether
        // gaps in the table are skipped.
        TypeCell(form, 1, "seatID", "001700");
        TypeCell(form, 3, "seatID", "002100");
        ui.m_ValidTime->setValue(30);
        ui.m_Remark->setText("附加");
    }
    // The captions of the shown buttons, left to right.
    static QStringList Shown(const Form& ui)
    {
        QStringList shown;
        // The list order fixes the order of the captions in the expected lists. isHidden() asks
        // whether a button was itself hidden; isVisible() would also be false for a button whose
        // window is not on screen.
        for (QPushButton* b : std::initializer_list<QPushButton*>{ui.btnEnd, ui.btnResend, ui.btnAccept, ui.btnRefuse,
                                                                  ui.btnReplytoSend, ui.btnReplytoCancel, ui.btnSend,
                                                                  ui.btnReset})
            if (!b->isHidden())
                shown << b->text();
        return shown;
    }
    // Gives the message texts in the order they were added. The tests look at the last one with
    // rfind(title, 0), which returns 0 exactly when the text begins with that title, so what
    // follows the title is left open.
    static std::vector<std::string> Contents(const MessageWatch& messages)
    {
        std::vector<std::string> contents;
        for (const SysMsgInfo& m : messages.Added())
            contents.push_back(m.content);
        return contents;
    }

    // One way to spoil a good inquiry, with the text of the box it must lead to.
    struct CheckCase
    {
        const char* what;
        // Runs after Compose, so it overrides a finished input set and can rely on the type,
        // contract and settlement being chosen.
        std::function<void(Form&)> change;
        const char* message;
    };
    // Composes, applies the change, sends: the one box expected, nothing sent.
    void ExpectRefused(const char* page, const char* type, const char* contract, const CheckCase& c)
    {
        SCOPED_TRACE(c.what);
        // Requests recorded for an earlier case would otherwise make the final check for an empty
        // list fail.
        comm.sent.clear();
        CSFSOrderDlg form(page);
        Compose(form, type, contract);
        c.change(form.Ui());
        // Created after the form is composed and changed, so that the boxes it holds come from the
        // send alone.
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        // The whole list is compared, so a second box would fail the case as well: the form has to
        // stop at its first failed check.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        // EXPECT_EQ lets the test go on after a mismatch, so the first box may be read only if
        // there is one.
        if (!boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes[0].title, "提示");
        }
        EXPECT_TRUE(comm.Codes().empty());
    }
};

// Spoils the inputs one after another in the order of the form's checks. A few changes may disturb
// later inputs too; the single expected box then shows that the earlier check speaks first.
TEST_F(SfsActions, AnInquiryIsCheckedFieldByFieldInOrder)
{
    // These cases run on a gold forward inquiry. Setting the lots by code gets round the typing
    // rule of the input, which is how "-5" and "x" reach the check; text that is no number is
    // answered like 0. The reference date 20240210 fails because the 1M period is due on 20240205.
    const CheckCase cases[] = {
        {"no trade type", [](Form& ui) { ui.m_TradeType->setCurrentIndex(-1); }, "请选择交易类型！"},
        {"no contract", [](Form& ui) { ui.m_TradeProd->setCurrentIndex(-1); }, "请选择交易合约！"},
        {"no direction", [](Form& ui) { ui.m_BS->setCurrentIndex(-1); }, "请选择买卖方向！"},
        {"0 lots", [](Form& ui) { ui.m_Volume->setText("0"); }, "数量不能为0或者是负数！"},
        {"-5 lots", [](Form& ui) { ui.m_Volume->setText("-5"); }, "数量不能为0或者是负数！"},
        {"no number", [](Form& ui) { ui.m_Volume->setText("x"); }, "数量不能为0或者是负数！"},
        {"no settlement", [](Form& ui) { ui.m_AccoutsType->setCurrentIndex(-1); }, "请选择结算方式！"},
        {"no clearing", [](Form& ui) { ui.m_LiquType->setCurrentIndex(-1); }, "请选择清算方式！"},
        {"no period", [](Form& ui) { ui.m_period->setCurrentIndex(-1); }, "请选择期限！"},
        {"no reference type", [](Form& ui) { ui.cmb_ref_price_type->setCurrentIndex(-1); }, "请选择参考价类型"},
        {"X without price", [](Form& ui) { ui.cmb_ref_price_type->SetCurrentByData("X"); }, "请填写参考价！"},
        {"Y without description",
         [](Form& ui) {
             // The type "Y" is accepted just with clearing "1". With the composed "0" the combo
             // would fall back to no choice, and the case would end at the missing type instead of
             // the missing description.
             ui.m_LiquType->SetCurrentByData("1");
             ui.cmb_ref_price_type->SetCurrentByData("Y");
         },
         "请填写其他参考价说明！"},
        {"reference date after the due date", [](Form& ui) { ui.m_ref_price_date->SetDateText("20240210"); },
         "参考价格日期不能大于近端到期日"},
        {"no adjustment", [](Form& ui) { ui.m_ref_price_updown->clear(); }, "请填写参考价格调整项！"},
        {"no seat",
         [](Form& ui) {
             // Compose typed two seats, and one that stayed would still give the inquiry a
             // counterparty, so both have to go.
             ui.tableWidget->SetCellText(1, "seatID", "");
             ui.tableWidget->SetCellText(3, "seatID", "");
         },
         "请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！"},
    };
    for (const CheckCase& c : cases)
        ExpectRefused("1", "26", "AU.F", c);

    // Settlement "1" on a silver contract requires a warehouse, and Compose picks none. Gold does
    // not need one, as the spot quote of AU.S further down shows by going out without it.
    const CheckCase silver{"silver without warehouse", [](Form& ui) { ui.m_AccoutsType->SetCurrentByData("1"); },
                           "未选择正确的白银仓库！"};
    ExpectRefused("1", "25", "AG.S", silver);
    // The quote page checks price and points where the inquiry page checks the lots. Points made
    // of two blanks count as missing, since the text is trimmed.
    const CheckCase quote[] = {
        {"spot price 0", [](Form& ui) { ui.m_SpotPrice->setText("0"); }, "Spot价格不能为0或者是负数！"},
        {"no points", [](Form& ui) { ui.m_datepoint->setText("  "); }, "请填写(远)掉期点！"},
    };
    for (const CheckCase& c : quote)
        ExpectRefused("2", "26", "AU.F", c);
}

// Covers the checks that a swap adds. The near leg is good in most cases, so that the send gets as
// far as the far leg's check under test.
TEST_F(SfsActions, ASwapsFarLegIsCheckedAfterItsNearLeg)
{
    // The box for missing near points puts its brackets elsewhere than the one for a forward in
    // the test above. The texts are compared exactly, so the two must not be merged.
    const CheckCase quote[] = {
        {"no near points", [](Form& ui) { ui.m_datepoint->clear(); }, "请填写远(掉)期点！"},
        {"no far points", [](Form& ui) { ui.m_RomotePoint->clear(); }, "请填写远端掉期点！"},
    };
    for (const CheckCase& c : quote)
        ExpectRefused("2", "27", "AG.W", c);
    const CheckCase cases[] = {
        {"a broken period on a standard date",
         [](Form& ui) {
             // "BROKEN" stands for a due date that no standard period has. 20240205 is the date of
             // 1M, so the pair contradicts itself; the passing inquiry at the end of this test
             // uses 20240207 instead.
             ui.m_period->SetCurrentByData("BROKEN");
             ui.m_duedate->SetDateText("20240205");
         },
         "到期日与期限不匹配"},
        {"no far period", [](Form& ui) { ui.m_RemotePeriod->setCurrentIndex(-1); }, "请选择正确的远端期限！"},
        {"a broken far period on a standard date",
         [](Form& ui) {
             // The same rule for the far leg: 20240405 is the date of 3M, so it may not be sent as
             // a broken period.
             ui.m_RemotePeriod->SetCurrentByData("BROKEN");
             ui.m_RemoteDueDate->SetDateText("20240405");
         },
         "远端到期日与远端期限不匹配"},
        {"a far leg due before the near one",
         [](Form& ui) {
             // Exchanges the two periods, so the near leg falls due on 20240405 and the far one on
             // 20240205. The box quotes both dates, which also checks that each leg takes the date
             // of its own period.
             ui.m_period->SetCurrentByData("3M");
             ui.m_RemotePeriod->SetCurrentByData("1M");
         },
         "远端到期日(20240205)不能早于近端到期日(20240405)！"},
        {"no far warehouse",
         [](Form& ui) {
             // Delivery of silver asks for a warehouse on both legs. The near one is chosen here
             // so that its check passes and the missing far one is reached.
             ui.m_AccoutsType->SetCurrentByData("1");
             ui.m_StorId->SetCurrentByData("S01");
         },
         "请选择正确的远端白银仓库！"},
        {"no far reference type", [](Form& ui) { ui.cmb_ref_price_type_far->setCurrentIndex(-1); },
         "请选择正确的远端参考价格类型！"},
        {"far X without price", [](Form& ui) { ui.cmb_ref_price_type_far->SetCurrentByData("X"); },
         "请填写正确的远端参考价！"},
        {"far date equal to the near one", [](Form& ui) { ui.m_RemoteDate->SetDateText("20240201"); },
         "远端参考价格日期必须大于近端参考价格日期"},
        {"far date after the far due date", [](Form& ui) { ui.m_RemoteDate->SetDateText("20240410"); },
         "远端参考价格日期不能大于远端到期日"},
        {"no far adjustment", [](Form& ui) { ui.m_RemoteUpdown->clear(); }, "请填写正确的远端参考价调整项！"},
    };
    for (const CheckCase& c : cases)
        ExpectRefused("1", "27", "AG.W", c);

    // With a near reference price given as such (no near date) the far date
    // is not compared with it; equal dates and a broken period on its own
    // date pass.
    CSFSOrderDlg form("1");
    Compose(form, "27", "AG.W");
    Form& ui = form.Ui();
    // Choosing "X" after Compose empties the near date and adjustment. That leaves no near date to
    // compare with, and the request carries an empty ref_price_date.
    ui.cmb_ref_price_type->SetCurrentByData("X");
    ui.m_RefPrice->setText("451.5");
    // This is the far due date itself. The rule refuses a later date, so the equal one marks the
    // limit that still passes.
    ui.m_RemoteDate->SetDateText("20240405");
    ui.m_period->SetCurrentByData("BROKEN");
    ui.m_duedate->SetDateText("20240207");
    RfqBoxAnswerer boxes;
    form.on_btnSend_clicked();
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    // The fatal check comes first because the next line reads element 0. A swap inquiry goes out
    // as I404, while spot and forward use I402.
    ASSERT_EQ(comm.Fields("I404").size(), 1u);
    const StrMap f = comm.Fields("I404")[0];
    EXPECT_EQ(f.at("ref_price"), "451.5");
    EXPECT_EQ(f.at("ref_price_date"), "");
    EXPECT_EQ(f.at("remote_ref_price_date"), "20240405");
    EXPECT_EQ(f.at("due_date"), "20240207");
    EXPECT_EQ(f.at("period"), "BROKEN");
}

// Reads the sent fields one by one for a forward inquiry, a spot quote and a swap quote, so that a
// renamed key or a value taken from the wrong input shows up here.
TEST_F(SfsActions, GoodInquiriesGoOutWithTheirFieldsAndTitles)
{
    {
        // A forward inquiry of 5 lots to the seats in rows 1 and 3.
        CSFSOrderDlg form("1");
        Compose(form);
        MessageWatch messages;
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        EXPECT_TRUE(boxes.boxes.empty());
        ASSERT_EQ(comm.Codes(), std::vector<std::string>{"I402"});
        const StrMap f = comm.Fields("I402")[0];
        // The seats are joined in table order with a comma after each, the last one included. The
        // empty rows between them leave no trace.
        EXPECT_EQ(f.at("list_counter_member_id"), "001700,002100,");
        EXPECT_EQ(f.at("otc_trade_type"), "26");
        EXPECT_EQ(f.at("trade_init_mode"), "1");
        EXPECT_EQ(f.at("prod_code"), "AU.F");
        EXPECT_EQ(f.at("bs"), "b");
        EXPECT_EQ(f.at("volume"), "5");
        // An inquiry asks for a price, so price and points go out as empty texts, not as 0. The
        // keys must still be present, because at() throws for a missing one.
        EXPECT_EQ(f.at("price"), "");
        EXPECT_EQ(f.at("forward_price"), "");
        EXPECT_EQ(f.at("period"), "1M");
        EXPECT_EQ(f.at("due_date"), "20240205");
        EXPECT_EQ(f.at("settle_accouts_type"), "2");
        EXPECT_EQ(f.at("liqu_type"), "0");
        EXPECT_EQ(f.at("ref_price_type"), "1");
        EXPECT_EQ(f.at("ref_price_date"), "20240201");
        EXPECT_EQ(f.at("ref_price_up_down"), "-1.5");
        EXPECT_EQ(f.at("valid_time"), "30");
        EXPECT_EQ(f.at("remark"), "附加");
        EXPECT_EQ(f.at("orignal_order_no"), "");
        // The title speaks of an inquiry (询价) on page "1"; the swap quote at the end of this test
        // gets 报价 on page "2".
        EXPECT_EQ(Contents(messages).back().rfind("发起方即远期询价", 0), 0u);
        EXPECT_EQ(form.Table()->GetCellText(1, "seatID"), "001700") << "the form stays as it was";
    }
    comm.sent.clear();
    {
        // A spot quote: the price and the points as typed (trimmed).
        CSFSOrderDlg form("2");
        Compose(form, "25", "AU.S");
        // Changes the composed cash settlement to delivery. For gold this needs neither a
        // warehouse nor a reference price, so nothing else has to be filled in.
        form.Ui().m_AccoutsType->SetCurrentByData("1");
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
        ASSERT_EQ(comm.Codes(), std::vector<std::string>{"I402"});
        const StrMap f = comm.Fields("I402")[0];
        EXPECT_EQ(f.at("price"), "452.3");
        EXPECT_EQ(f.at("forward_price"), "1.5");
        // No lots are typed on the quote page, and the request states that as "0", not as an empty
        // text.
        EXPECT_EQ(f.at("volume"), "0");
        EXPECT_EQ(f.at("trade_init_mode"), "2");
    }
    comm.sent.clear();
    {
        // A silver swap quote with its far leg and warehouses.
        CSFSOrderDlg form("2");
        Compose(form, "27", "AG.W");
        Form& ui = form.Ui();
        // Compose has already filled the reference inputs of both legs. Switching to delivery
        // afterwards must keep them out of the request, which the two empty types below confirm.
        ui.m_AccoutsType->SetCurrentByData("1");
        // The legs get different warehouses, so that a mix-up of the two keys would be noticed.
        ui.m_StorId->SetCurrentByData("S01");
        ui.m_RemoteStorId->SetCurrentByData("Z01");
        MessageWatch messages;
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
        ASSERT_EQ(comm.Codes(), std::vector<std::string>{"I404"});
        const StrMap f = comm.Fields("I404")[0];
        EXPECT_EQ(f.at("otc_trade_type"), "27");
        // The swap request names the near points forward_point, whereas the spot and forward
        // request uses forward_price for the same input.
        EXPECT_EQ(f.at("forward_point"), "1.5");
        EXPECT_EQ(f.at("remote_forward_point"), "2.5");
        EXPECT_EQ(f.at("remote_period"), "3M");
        EXPECT_EQ(f.at("remote_due_date"), "20240405");
        EXPECT_EQ(f.at("stor_id"), "S01");
        EXPECT_EQ(f.at("remote_stor_id"), "Z01");
        EXPECT_EQ(f.at("ref_price_type"), "") << "settled by delivery: no reference price";
        EXPECT_EQ(f.at("remote_ref_price_type"), "");
        EXPECT_EQ(Contents(messages).back().rfind("发起方掉期报价", 0), 0u);
    }
}

// Walks through composing, an own inquiry, a received quote and an ended order. For each it checks
// the rows, the keys behind them, which cells can be edited and which buttons are shown.
TEST_F(SfsActions, TheCounterpartyTableShowsEachView)
{
    // Composing: five rows, only the seat editable; one row on a one-row
    // table is emptied in place.
    {
        CSFSOrderDlg form("1");
        EXPECT_EQ(form.Table()->rowCount(), 5);
        EXPECT_TRUE(TypeCell(form, 4, "seatID", "001700"));
        EXPECT_FALSE(TypeCell(form, 0, "spot_price", "1"));
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"发送", "重置"}));
    }
    // An own swap inquiry: one row per counterparty keyed by its sequence
    // number, the reply of the seat with prices and points.
    {
        CSFSOrderDlg form("1");
        // This seat is left in row 0 so that opening the order has to replace it: the row must
        // then show 001700, and the five composing rows shrink to the order's two.
        TypeCell(form, 0, "seatID", "009900");
        const OtcSfsOrder order = StoreSfs("1", kOwnSeat, "27");
        // Just the second counterparty answers, which puts a row with a reply next to one without.
        PushSfsReply(order, "002100", "2");
        OpenSfs(order);
        const GtTableWidget* table = form.Table();
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(Cell(table, 0, "seatID"), "001700");
        EXPECT_EQ(Cell(table, 0, "seat_name"), "甲银行");
        EXPECT_EQ(Cell(table, 0, "state"), "");
        EXPECT_EQ(form.RowKey(0), "1") << "a row without reply keeps its key";
        EXPECT_EQ(Cell(table, 1, "cust_code"), "C002100");
        EXPECT_EQ(Cell(table, 1, "cust_name"), "客户002100");
        EXPECT_EQ(Cell(table, 1, "state"), "未处理");
        EXPECT_EQ(Cell(table, 1, "validity_min"), "300");
        EXPECT_EQ(Cell(table, 1, "spot_price"), "452.350");
        EXPECT_EQ(Cell(table, 1, "date_point"), "12.000");
        EXPECT_EQ(Cell(table, 1, "far_date_point"), "24.500");
        // Gold points count in hundredths: 452.35 + 12 / 100 = 452.470, and for the far leg 452.35
        // + 24.5 / 100 = 452.595.
        EXPECT_EQ(Cell(table, 1, "full_price"), "452.470");
        EXPECT_EQ(Cell(table, 1, "far_full_price"), "452.595");
        EXPECT_EQ(form.RowKey(1), "2");
        EXPECT_FALSE(TypeCell(form, 1, "spot_price", "1"));
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"终止", "重新发送", "接受", "拒绝", "重置"}));
    }
    // A quote of another member, not yet answered: one row naming the
    // initiator, with editors for the volume and the validity.
    {
        CSFSOrderDlg form("2");
        const OtcSfsOrder order = StoreSfs("2", "001700", "25");
        OpenSfs(order);
        const GtTableWidget* table = form.Table();
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(Cell(table, 0, "seatID"), "001700");
        EXPECT_EQ(Cell(table, 0, "cust_code"), "2000000017");
        EXPECT_EQ(Cell(table, 0, "cust_name"), "甲银行客户");
        // No reply of the own member exists yet, so the row has no key. Withdrawal depends on this
        // key, as a later test shows.
        EXPECT_EQ(form.RowKey(0), "");
        EXPECT_TRUE(TypeCell(form, 0, "number", "3"));
        EXPECT_TRUE(TypeCell(form, 0, "validity_min", "10"));
        EXPECT_FALSE(TypeCell(form, 0, "seatID", "1"));
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"应答发送", "应答撤销", "重置"}));
        // Answered: the answer shown with its key.
        PushSfsReply(order, kOwnSeat, "1", {{"tradeVolume1", "6"}});
        // The stored reply reaches the table by opening the order again. It replaces the 3 lots
        // typed above with 6, which weigh 6 x 1000 = 6000.
        OpenSfs(order);
        EXPECT_EQ(Cell(table, 0, "number"), "6");
        EXPECT_EQ(Cell(table, 0, "weight"), "6000");
        EXPECT_EQ(Cell(table, 0, "state"), "未处理");
        EXPECT_EQ(form.RowKey(0), "1");
    }
    // An ended own order offers only resend and reset; reset composes again.
    {
        CSFSOrderDlg form("2");
        const OtcSfsOrder order = StoreSfs("2", kOwnSeat, "25", "3");
        OpenSfs(order);
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"重新发送", "重置"}));
        form.on_btnReset_clicked();
        EXPECT_EQ(form.OrderKey(), "");
        EXPECT_EQ(Shown(form.Ui()), (QStringList{"发送", "重置"}));
        EXPECT_EQ(form.Table()->rowCount(), 5);
    }
}

// A reply to another member's order is read from row 0 of the table. On page "2" the number of
// lots is checked, on page "1" the price and the points, and on both the validity.
TEST_F(SfsActions, RepliesAreCheckedAndSentFromRowZero)
{
    struct Case
    {
        const char* page;
        const char* type;
        std::vector<std::pair<const char*, const char*>> cells;
        const char* message; // "" when it goes out
    };
    // Empty and zero differ by input. Points of "0" pass for a spot trade but not for a swap,
    // while empty points are refused. An empty validity is refused, yet "0" goes out, as the last
    // case shows.
    const Case cases[] = {
        {"2", "25", {{"number", ""}, {"validity_min", "5"}}, "手数不能为空或0！"},
        {"2", "25", {{"number", "0"}, {"validity_min", "5"}}, "手数不能为空或0！"},
        {"2", "25", {{"number", "3"}, {"validity_min", ""}}, "有效期不能为空！"},
        {"1", "25", {{"spot_price", "0"}, {"date_point", "1"}, {"validity_min", "5"}}, "Spot价格不能为空或0！"},
        {"1", "25", {{"spot_price", "452.3"}, {"date_point", ""}, {"validity_min", "5"}}, "远(掉)期点不能为空或0！"},
        {"1", "27", {{"spot_price", "452.3"}, {"date_point", "0"}, {"validity_min", "5"}}, "请在列表中填写远(掉)期点！"},
        {"1", "25", {{"spot_price", "452.3"}, {"date_point", "0"}, {"validity_min", "5"}}, ""},
        {"1", "27", {{"spot_price", "452.3"}, {"date_point", "1"}, {"far_date_point", "2"}, {"validity_min", "5"}}, ""},
        {"2", "27", {{"number", "3"}, {"validity_min", "0"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.type + " " + c.message);
        comm.sent.clear();
        CSFSOrderDlg form(c.page);
        OtcSfsOrder order = StoreSfs(c.page, "001700", c.type);
        // Moves the own seat to the second counterparty pair with the sequence number 7. The reply
        // must then look for the pair of the own seat; taking the first pair would send a wrong
        // number. The changed order is stored again before it is opened, since the form reads it
        // from the book.
        order.seatID1 = "002100";
        order.seatID2 = kOwnSeat;
        order.localSeqNo2 = "7";
        COtcTradeMgr::Instance().StoreSfsOrder(order, false);
        OpenSfs(order);
        for (const auto& [id, text] : c.cells)
            form.Table()->SetCellText(0, id, text);
        RfqBoxAnswerer boxes;
        MessageWatch messages;
        form.on_btnReplytoSend_clicked();
        // An empty expected message marks a case that goes out; the refused ones end here.
        if (*c.message) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(comm.Codes().empty());
            continue;
        }
        EXPECT_TRUE(boxes.boxes.empty());
        const bool swap = std::string(c.type) == "27";
        const char* code = swap ? "I405" : "I403";
        ASSERT_EQ(comm.Codes(), std::vector<std::string>{code});
        const StrMap f = comm.Fields(code)[0];
        EXPECT_EQ(f.at("local_seq_no"), "7") << "the pair of the own member";
        // For a reply the counterparty is the member who started the order, not one of the seats
        // it was sent to.
        EXPECT_EQ(f.at("counter_member_id"), "001700");
        EXPECT_EQ(f.at("counter_trader_id"), "T001700");
        EXPECT_EQ(f.at("counter_cust_id"), "2000000017");
        EXPECT_EQ(f.at("order_no"), order.orderNo);
        EXPECT_EQ(f.at("trade_init_mode"), c.page);
        EXPECT_EQ(f.at("otc_trade_type"), c.type);
        EXPECT_EQ(f.at("prod_code"), order.instID);
        EXPECT_EQ(f.at("valid_time"), std::string(c.page) == "1" ? "5" : "0");
        if (std::string(c.page) == "1") {
            EXPECT_EQ(f.at("price"), "452.3");
            if (swap) {
                EXPECT_EQ(f.at("remote_forward_point"), "2");
            }
        } else {
            EXPECT_EQ(f.at("volume"), "3");
        }
        const std::string title = swap ? "掉期响应发送" : "即远期响应发送";
        EXPECT_EQ(Contents(messages).back().rfind(title, 0), 0u);
    }
}

// Accept, refuse and withdraw act on a reply that is found through the key of its table row, while
// ending concerns the order as a whole.
TEST_F(SfsActions, AcceptRefuseEndAndWithdrawFindTheirRepliesByTheRowKey)
{
    CSFSOrderDlg form("1");
    const OtcSfsOrder order = StoreSfs("1", kOwnSeat, "27");
    // Two rows selected, only the second answered.
    PushSfsReply(order, "002100", "2");
    OpenSfs(order);
    GtTableWidget* table = form.Table();
    // In this mode a second selectRow adds to the selection instead of replacing it, so both rows
    // are selected at once.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(0);
    table->selectRow(1);
    MessageWatch messages;
    {
        RfqBoxAnswerer boxes;
        form.on_btnAccept_clicked();
        EXPECT_TRUE(boxes.boxes.empty());
        // Row 0 is selected too but has no reply, so it is passed over without a box and one
        // request goes out, for key 2.
        ASSERT_EQ(comm.Fields("I411").size(), 1u);
        const StrMap f = comm.Fields("I411")[0];
        EXPECT_EQ(f.at("local_seq_no"), "2");
        EXPECT_EQ(f.at("counter_member_id"), "002100");
        EXPECT_EQ(f.at("counter_trader_id"), "T002100");
        EXPECT_EQ(f.at("counter_cust_id"), "C002100");
        EXPECT_EQ(f.at("otc_port_operation_flag"), "1");
        EXPECT_EQ(f.at("otc_trade_type"), "27");
        EXPECT_EQ(Contents(messages).back().rfind("定向询价即远掉发起方接受", 0), 0u);
        form.on_btnRefuse_clicked();
        // The recorder was not cleared after the accept, so the refusal is the second I411. The
        // two differ in the operation flag: "1" accepts and "0" refuses.
        ASSERT_EQ(comm.Fields("I411").size(), 2u);
        EXPECT_EQ(comm.Fields("I411")[1].at("otc_port_operation_flag"), "0");
        EXPECT_EQ(Contents(messages).back().rfind("定向询价即远掉发起方拒绝", 0), 0u);
    }
    // Without this the answered row would stay selected and both clicks would find a reply.
    table->clearSelection();
    table->selectRow(0);
    {
        RfqBoxAnswerer boxes;
        form.on_btnAccept_clicked();
        form.on_btnRefuse_clicked();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"当前没有选择有响应的对手方！", "当前没有响应的对手方！"}));
    }
    form.on_btnEnd_clicked();
    ASSERT_EQ(comm.Fields("I410").size(), 1u);
    // The request to end names the order by its order number, not by the local number that the
    // form uses as its key.
    EXPECT_EQ(comm.Fields("I410")[0].at("cancel_order_no"), order.orderNo);
    EXPECT_EQ(comm.Fields("I410")[0].at("otc_trade_type"), "27");
    EXPECT_EQ(Contents(messages).back().rfind("发起方应答前终止询价", 0), 0u);

    // Withdrawing before answering is refused; after answering it goes out
    // with the own reply's key.
    CSFSOrderDlg quote("2");
    const OtcSfsOrder received = StoreSfs("2", "001700", "25");
    OpenSfs(received);
    {
        RfqBoxAnswerer boxes;
        quote.on_btnReplytoCancel_clicked();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"不允许操作"});
        EXPECT_TRUE(comm.Of("I426").empty());
    }
    // The own answer is stored and the order opened again, which gives the row the key 1 that the
    // withdrawal needs.
    PushSfsReply(received, kOwnSeat, "1");
    OpenSfs(received);
    quote.on_btnReplytoCancel_clicked();
    ASSERT_EQ(comm.Fields("I426").size(), 1u);
    EXPECT_EQ(comm.Fields("I426")[0].at("local_seq_no"), "1");
    EXPECT_EQ(comm.Fields("I426")[0].at("order_no"), received.orderNo);
    EXPECT_EQ(Contents(messages).back().rfind("即远掉应答撤销", 0), 0u);
}

// A resend asks first, then checks the inputs, then ends the old order, and sends the new inquiry
// last. The blocks stop it at one stage after another, so the old order is lost just when the new
// inquiry has passed its checks.
TEST_F(SfsActions, ResendChecksTheNewInquiryBeforeItEndsTheOldOne)
{
    CSFSOrderDlg form("1");
    OtcSfsOrder order = StoreSfs("1", kOwnSeat, "25");
    // Delivery of gold needs no reference price or warehouse. The opened order therefore passes
    // the checks of a new inquiry as it stands, and just the change made in a block can stop it.
    order.settleAccoutsType = "1";
    order.clearingType = "0";
    COtcTradeMgr::Instance().StoreSfsOrder(order, false);
    OpenSfs(order);
    {
        // Answers the question with no, after which neither the end nor the new inquiry may be
        // sent.
        RfqBoxAnswerer no(false);
        form.on_btnResend_clicked();
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].title, "确认");
        EXPECT_EQ(no.boxes[0].text, "确定要重新发起交易吗？前一笔交易将会被终止！");
        EXPECT_TRUE(comm.Codes().empty());
    }
    {
        // A check that fails shows its message and ends nothing.
        form.Ui().m_Volume->setText("0");
        RfqBoxAnswerer yes;
        form.on_btnResend_clicked();
        EXPECT_EQ(yes.Texts(), (std::vector<std::string>{"确定要重新发起交易吗？前一笔交易将会被终止！",
                                                         "数量不能为0或者是负数！"}));
        EXPECT_TRUE(comm.Codes().empty());
        form.Ui().m_Volume->setText("8");
    }
    {
        // A failed end stops silently.
        comm.Refuse("I410");
        RfqBoxAnswerer yes;
        form.on_btnResend_clicked();
        EXPECT_EQ(yes.boxes.size(), 1u);
        EXPECT_EQ(comm.Codes(), std::vector<std::string>{"I410"});
        comm.sent.clear();
        comm.Set("I410", "#rsp_msg=ok#");
    }
    RfqBoxAnswerer yes;
    form.on_btnResend_clicked();
    EXPECT_EQ(comm.Codes(), (std::vector<std::string>{"I410", "I402"}));
    const StrMap f = comm.Fields("I402").at(0);
    // The seats come from the table rows of the opened order, so the new inquiry goes to the same
    // counterparties as the old one.
    EXPECT_EQ(f.at("list_counter_member_id"), "001700,002100,");
    EXPECT_EQ(f.at("volume"), "8");
    EXPECT_EQ(f.at("prod_code"), "AU.S");
    EXPECT_EQ(f.at("period"), "SPOT");
    EXPECT_EQ(f.at("bs"), "s");
    EXPECT_EQ(form.OrderKey(), order.localOrderNo) << "the ended order stays shown";
}

} // namespace
