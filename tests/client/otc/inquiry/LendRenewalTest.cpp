// Lending renewal: the deal query lists deals by match number, a double click
// on a borrowing deal fills the renewal form (bus 141), and the renewal form
// sends the deal again as a lending inquiry with its match number; it follows
// no orders or reply states. Deal rows carry rates as fractions; the list and
// the form show them as percent and the inquiry carries the percent.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/LoanFormTestSupport.h"

#include "client/otc/inquiry/CLendRenewOrderDlg.h"
#include "client/otc/inquiry/COtcReLendDlg.h"

#include <QHeaderView>

namespace {

using inquirytest::kOwnSeat;
using inquirytest::TypeCell;
using Form = CLoanOrderDlg::Form;

// Drives the query dialog and the renewal form end to end against canned server answers. The
// constructor sets three deals as the answer to I427_10, and a test may replace them with SetDeals
// before it queries. A query fills the table, DoubleClick runs the table's handler for one row,
// and a renewal form that already exists takes the deal over, so the form has to be constructed
// before the double click. The tests then read the form's inputs, its counterparty table and the
// requests that comm recorded under I406.
class LendRenewal : public inquirytest::LoanFixture
{
protected:
    LendRenewal()
    {
        // Two deals the customer borrowed in, one he lent out.
        SetDeals({{"M28001", "OTC28001", "AU.L", "b", "1M", "2", "20240112", "S01", "0", "到期续借", "5", "452.30",
                   "0.035", "001700", "2000000017", "甲银行客户"},
                  {"M28002", "OTC28002", "AU.L", "s", "3M", "1", "20240112", "B01", "1", "", "8", "450.00", "0.025",
                   "002100", "2000000021", "乙银行客户"},
                  {"M28003", "OTC28003", "AG.L", "b", "3M", "1", "20240115", "Z01", "1", "", "12", "5.80", ".03125",
                   "002100", "2000000021", "乙银行客户"}});
    }
    // Replaces the answer to the deal query; it takes effect at the next query, not in a table
    // already filled. Each row needs 16 values in the order of the column names below, with empty
    // strings for what a deal lacks.
    void SetDeals(const std::vector<std::vector<std::string>>& rows)
    {
        comm.Set("I427_10", "#rsp_msg=ok#oper_flag=10#htm_match_flow=" +
                                TableText({"match_no", "order_no", "prod_code", "bs", "period", "interest_type",
                                           "pay_date", "ware_stor_id", "liqu_type", "remark", "match_amount",
                                           "base_price", "annualrate", "counter_member_id", "counter_cust_id",
                                           "counter_acct_abbr"},
                                          rows) +
                                "#");
    }
    // Finds the row by its match number, so a test keeps hitting the intended deal after the table
    // has been sorted.
    static int Row(const COtcReLendDlg& query, const std::string& matchNo)
    {
        return query.Ui().tableView->FindRow(0, "match_no", matchNo);
    }
    // Calls the handler directly with an index of the table's own model, so the row is the one
    // currently shown, not the position in the answer.
    static void DoubleClick(COtcReLendDlg& query, int row)
    {
        query.on_tableView_doubleClicked(query.Ui().tableView->model()->index(row, 0));
    }
};

TEST_F(LendRenewal, TheQueryListsTheDealsOfAMatchNumberAndFailuresLeaveItEmpty)
{
    COtcReLendDlg query;
    EXPECT_EQ(query.windowTitle(), "续借");
    query.Ui().m_MatchNo->setText("M28");
    query.Ui().m_BtnQuery->click();
    const auto sent = comm.Fields("I427");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("oper_flag"), "10");
    EXPECT_EQ(sent[0].at("match_no"), "M28");
    EXPECT_EQ(sent[0].at("cust_id"), "1000000001");
    // The field is sent although nothing was chosen for it; empty means no contract was given.
    EXPECT_EQ(sent[0].at("prod_code"), "");
    GtTableWidget* table = query.Ui().tableView;
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->GetCellText(1, "match_no"), "M28002");
    EXPECT_EQ(table->GetCellText(1, "counter_acct_abbr"), "乙银行客户");
    // 0.035 becomes 3.50, padded to two decimals, while .03125 becomes 3.125, so two decimals are
    // a minimum and not a rounding.
    EXPECT_EQ(table->GetCellText(0, "annualrate"), "3.50") << "the fraction as percent";
    EXPECT_EQ(table->GetCellText(2, "annualrate"), "3.125") << "to its last digit";
    EXPECT_EQ(table->GetCellText(1, "pay_date"), "2024-01-12") << "as the page's date inputs show dates";

    // An empty match number is sent as it stands; a refusal or an answer
    // without rows leaves the table empty and says nothing.
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse);
        if (refuse)
            comm.Refuse("I427_10");
        else
            comm.Set("I427_10", "#rsp_msg=ok#oper_flag=10#htm_match_flow=#");
        query.Ui().m_MatchNo->clear();
        RfqBoxAnswerer boxes;
        query.on_m_BtnQuery_clicked();
        EXPECT_EQ(comm.Fields("I427").back().at("match_no"), "");
        // In the first pass the table still holds the three deals of the query above, so a refusal
        // has to remove old rows and not just add none.
        EXPECT_EQ(table->rowCount(), 0);
        EXPECT_EQ(query.Deals().RowCount(), 0u);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST_F(LendRenewal, ADoubleClickOnABorrowingDealFillsTheRenewalForm)
{
    COtcReLendDlg query;
    CLendRenewOrderDlg form;
    const Form& ui = form.Ui();
    query.on_m_BtnQuery_clicked();
    // Sorted by the match number, highest first: rows no longer follow the answer.
    query.Ui().tableView->sortByColumn(query.Ui().tableView->ColumnIndex("match_no"), Qt::DescendingOrder);
    QCoreApplication::processEvents();
    // M28003 came last in the answer and is now first, which puts M28001 in row 2. A handler that
    // used the shown row as a position in the answer would pick M28003 for it.
    ASSERT_EQ(Row(query, "M28003"), 0);

    // M28002 has bs "s", so the form must stay as it was constructed, with no contract selected
    // and no match number.
    DoubleClick(query, Row(query, "M28002"));
    EXPECT_EQ(ui.m_ProdCode->currentIndex(), -1) << "a lent deal cannot be renewed";
    EXPECT_EQ(ui.m_Pre_MatchNo->text(), "");

    DoubleClick(query, Row(query, "M28001"));
    EXPECT_EQ(ComboCurrentData(ui.m_ProdCode), "AU.L");
    EXPECT_EQ(ComboCurrentData(ui.m_LendType), "2");
    EXPECT_EQ(ComboCurrentData(ui.m_LoanBs), "b");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "1M");
    // The answer has no due date column; the form works out 20240205 from the period 1M.
    EXPECT_EQ(ui.m_DueDate->DateText("yyyyMMdd"), "20240205") << "from the period, not the deal";
    EXPECT_EQ(ComboCurrentData(ui.m_InterestType), "2");
    EXPECT_EQ(ui.m_PayDate->DateText("yyyyMMdd"), "20240112");
    EXPECT_EQ(ComboCurrentData(ui.m_StorId), "S01");
    EXPECT_EQ(ComboCurrentData(ui.m_LiquType), "0");
    EXPECT_EQ(ui.m_Pre_MatchNo->text(), "M28001");
    EXPECT_EQ(ui.m_StaticOrderNo->text(), "OTC28001");
    EXPECT_EQ(ui.m_Volume->text(), "5");
    // The weight follows from the volume and the contract's unit: 5 lots of 1000 grams each.
    EXPECT_EQ(ui.m_Weight->text(), "5000克");
    EXPECT_EQ(ui.m_AnnualRate->text(), "3.50") << "the deal's fraction as percent";
    EXPECT_EQ(ui.m_BasePrice->text(), "452.30");
    // A deal carries no validity time, so the input stands at 0, and the inquiry sends that 0.
    EXPECT_EQ(ui.m_ValidTime->value(), 0);
    EXPECT_EQ(ui.m_Remark->text(), "到期续借");
    // The contract, direction, volume, rate and price stay those of the old deal; the period
    // remains open because a renewal may run for a different time.
    for (QWidget* locked : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_Volume, ui.m_AnnualRate,
                                                           ui.m_BasePrice})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(ui.m_period->isEnabled());
    GtTableWidget* table = form.Table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(Cell(table, 0, "seatID"), "001700");
    // The deal row holds only the member number 001700 and the customer's short name, so the seat
    // name has to be looked up from the number.
    EXPECT_EQ(Cell(table, 0, "seat_name"), "甲银行");
    EXPECT_EQ(Cell(table, 0, "cust_code"), "2000000017");
    EXPECT_EQ(Cell(table, 0, "cust_name"), "甲银行客户");
    EXPECT_TRUE(TypeCell(form, 0, "seatID", "002100")) << "the counterparty may still be changed";
    // Typing another seat number refreshes the name beside it, as in a row entered by hand.
    EXPECT_EQ(Cell(table, 0, "seat_name"), "乙银行");

    // A second deal replaces the first.
    DoubleClick(query, Row(query, "M28003"));
    EXPECT_EQ(ComboCurrentData(ui.m_ProdCode), "AG.L");
    EXPECT_EQ(ui.m_Pre_MatchNo->text(), "M28003");
    EXPECT_EQ(ui.m_Volume->text(), "12");
    EXPECT_EQ(ui.m_AnnualRate->text(), "3.125");
    // The counterparty edited above is replaced along with the inputs; a second row would send the
    // renewal to the earlier counterparty too.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(Cell(table, 0, "seatID"), "002100");
    EXPECT_EQ(Cell(table, 0, "cust_name"), "乙银行客户");
}

TEST_F(LendRenewal, TheRenewalSendsTheDealWithItsMatchNumberAndFollowsNothingElse)
{
    CLendRenewOrderDlg form;
    const Form& ui = form.Ui();
    QStringList shown;
    // isHidden reports only buttons hidden explicitly. isVisible would be false for each of them
    // as long as the dialog itself is not shown.
    for (QPushButton* b : std::initializer_list<QPushButton*>{ui.btnEnd, ui.btnResend, ui.btnAccept, ui.btnRefuse,
                                                              ui.btnReplyToSend, ui.btnReplyToCancel, ui.btnSend,
                                                              ui.btnReset})
        if (!b->isHidden())
            shown << b->text();
    EXPECT_EQ(shown, QStringList{"发送"});
    {
        // No deal has been taken over yet, so the send stops at the contract check and no request
        // goes out.
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请选择交易合约！"});
        EXPECT_TRUE(comm.Of("I406").empty());
    }

    COtcReLendDlg query;
    query.on_m_BtnQuery_clicked();
    DoubleClick(query, Row(query, "M28001"));
    form.Ui().m_LiquType->SetCurrentByData("0");

    // Orders and reply states of the lending pages do not reach it.
    const OtcLendOrder order = StoreLend("1", kOwnSeat);
    // Opens a stored order over the bus as the lending pages receive it. The form must keep its
    // empty order key and the deal already filled in.
    OpenLend(order);
    EXPECT_EQ(form.OrderKey(), "");
    EXPECT_EQ(ui.m_Pre_MatchNo->text(), "M28001");
    EXPECT_EQ(shown.size(), 1);

    MessageWatch messages;
    form.on_btnSend_clicked();
    const auto sent = comm.Fields("I406");
    ASSERT_EQ(sent.size(), 1u);
    const StrMap& f = sent[0];
    EXPECT_EQ(f.at("oper_flag"), "1");
    // Type 2 marks the renewal; the ordinary lending order built by StoreLend has type 1.
    EXPECT_EQ(f.at("lend_type"), "2");
    // The number shown in m_Pre_MatchNo travels here and ties the inquiry to the old deal.
    EXPECT_EQ(f.at("bef_match_no"), "M28001");
    EXPECT_EQ(f.at("bs"), "b");
    EXPECT_EQ(f.at("stor_id"), "S01") << "the deal's warehouse, also when borrowing";
    EXPECT_EQ(f.at("base_price"), "452.30");
    // The input shows 3.50 but the request drops the trailing zero.
    EXPECT_EQ(f.at("annualrate"), "3.5") << "percent, as every lending inquiry carries it";
    EXPECT_EQ(f.at("volume"), "5");
    EXPECT_EQ(f.at("valid_time"), "0");
    // Each seat number is followed by a comma, even when there is only one.
    EXPECT_EQ(f.at("list_counter_member_id"), "001700,");
    EXPECT_EQ(f.at("trade_init_mode"), "1");
    ASSERT_FALSE(messages.Added().empty());
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(messages.Added().back().content.rfind("续借交易请求", 0), 0u);
}

// A deal whose contract or period no combo offers leaves that input empty,
// never the previous deal's: the send stops at its check instead of renewing
// the previous deal's contract or period under this deal's match number.
TEST_F(LendRenewal, ADealNeverKeepsThePreviousDealsTerms)
{
    // M1 can be filled in completely. M2 has the contract AU.Q, which is not offered, and several
    // empty fields; M3 has an offered contract but the period 6M, which is not.
    SetDeals({{"M1", "O1", "AU.L", "b", "1M", "2", "20240112", "S01", "0", "一号", "5", "452.30", "0.035", "001700",
               "2000000017", "甲银行客户"},
              {"M2", "O2", "AU.Q", "b", "6M", "", "", "", "", "", "12", "", "", "002100", "2000000021", "乙银行客户"},
              {"M3", "O3", "AU.L", "b", "6M", "1", "20240115", "B01", "1", "", "7", "451.00", "0.03", "002100",
               "2000000021", "乙银行客户"}});
    COtcReLendDlg query;
    CLendRenewOrderDlg form;
    const Form& ui = form.Ui();
    query.on_m_BtnQuery_clicked();

    const struct
    {
        const char* previous;
        const char* deal;
        // The contract is checked before the period: M2 lacks both and gets the contract message,
        // while M3 gets past that check and stops at the period.
        const char* refusal;
    } cases[] = {{"M1", "M2", "请选择交易合约！"}, {"M1", "M3", "请选择期限！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deal);
        DoubleClick(query, Row(query, c.previous));
        // The previous deal must really be in the form first, otherwise there would be no old
        // values that could remain.
        ASSERT_EQ(ui.m_Pre_MatchNo->text(), c.previous);
        DoubleClick(query, Row(query, c.deal));
        EXPECT_EQ(ui.m_Pre_MatchNo->text(), c.deal);
        EXPECT_EQ(ComboCurrentData(ui.m_period), "") << "no period of the previous deal";
        // Only M2 leaves these fields empty in its row; M3 brings values of its own for them.
        if (std::string(c.deal) == "M2") {
            EXPECT_EQ(ComboCurrentData(ui.m_ProdCode), "");
            EXPECT_EQ(ComboCurrentData(ui.m_InterestType), "");
            EXPECT_EQ(ComboCurrentData(ui.m_StorId), "");
            EXPECT_EQ(ComboCurrentData(ui.m_LiquType), "");
            EXPECT_EQ(ui.m_BasePrice->text(), "");
            EXPECT_EQ(ui.m_AnnualRate->text(), "");
            EXPECT_EQ(ui.m_Remark->text(), "");
        }
        RfqBoxAnswerer boxes;
        form.on_btnSend_clicked();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        // The recorded requests add up over the loop, so this covers the earlier case as well.
        EXPECT_TRUE(comm.Of("I406").empty());
    }
}

} // namespace
