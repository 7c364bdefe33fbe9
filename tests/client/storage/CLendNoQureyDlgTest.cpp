// The lend-number picker: the date check, the customer's pickable lends
// ("5107") and the varieties of the selected one ("5037"), the boxes of a
// failed or empty answer, and the lend number published once on OK.

#include <gtest/gtest.h>

#include "tests/client/storage/PickupTestSupport.h"

#include "client/storage/CLendNoQureyDlg.h"
#include "client/ui/GtTableWidget.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

using storagetest::ExpectFields;
using storagetest::LendNoRecorder;

// Drives the lend-number dialog the way a user would, pressing its buttons and selecting rows,
// against canned answers keyed by request code. The fixture builds the dialog, stores the answers
// and sets a five-day range. Query() then fills the lend list, selecting a row there requests its
// varieties, and OK publishes the row's lend_check_no on the message bus. An answer must be in
// place before the click or selection that asks for it. Boxes() runs a step and returns the texts
// of the message boxes it raised.
const std::string kLends = "#rsp_msg=ok#oper_flag=1#htm_lend_flow_detail=" +
                           TableText({"lend_check_no", "local_lend_no", "lend_no", "lend_std_amt"},
                                     {{"LC1", "L1", "LN1", "6000"}, {"", "L2", "LN2", "7000"}}) +
                           "#";
const std::string kVarieties = "#rsp_msg=ok#oper_flag=1#htm_lend_flow_detail=" +
                               TableText({"stor_id", "variety_id", "acct_no", "lend_std_amt"},
                                         {{"S01", "Au99.99", "1000000001", "2000"},
                                          {"B01", "Au50g", "1000000001", "150"}}) +
                               "#";

class LendNoPicker : public storagetest::PickupFixture
{
protected:
    LendNoPicker() : dialog(new CLendNoQureyDlg)
    {
        comm.answers["5107"] = {0, "00000000", kLends};
        comm.answers["5037"] = {0, "00000000", kVarieties};
        dialog->StartEdit()->setDate(QDate(2024, 1, 1));
        dialog->EndEdit()->setDate(QDate(2024, 1, 5));
    }
    // The dialog deletes itself when OK or "取消" closes it. The QPointer then reads null and this
    // delete does nothing, while a dialog left open by a test is still freed here.
    ~LendNoPicker() override { delete dialog.data(); }

    void Click(const char* button)
    {
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    }
    void Query()
    {
        Click("btnQuery");
        // An ASSERT in a helper returns from the helper only, so after a failure here the calling
        // test still runs on.
        ASSERT_EQ(dialog->LendTable()->rowCount(), 2);
    }

    QPointer<CLendNoQureyDlg> dialog;
};

TEST_F(LendNoPicker, QueriesTheCustomersLendsBetweenTheDates)
{
    EXPECT_EQ(dialog->windowTitle(), "租借编号查询");
    EXPECT_EQ(dialog->size(), QSize(CLendNoQureyDlg::kWidth, CLendNoQureyDlg::kHeight));
    EXPECT_EQ(dialog->StartEdit()->displayFormat(), "yyyy-MM-dd");

    // The end is moved one day before the start of 2024-01-01, the smallest range that must be
    // refused.
    dialog->EndEdit()->setDate(QDate(2023, 12, 31));
    EXPECT_EQ(Boxes([&] { Click("btnQuery"); }), std::vector<std::string>{"结束日期不能小于开始日期！"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_TRUE(SentOf("5107").empty());

    // One day is a range; the customer is the session's.
    dialog->EndEdit()->setDate(QDate(2024, 1, 1));
    EXPECT_TRUE(Boxes([&] { Click("btnQuery"); }).empty());
    const std::vector<StrMap> sent = SentOf("5107");
    ASSERT_EQ(sent.size(), 1u);
    // The dates go out as yyyyMMdd although the editors show yyyy-MM-dd. The lend_no filter is
    // sent empty rather than left out.
    ExpectFields(sent[0], {{"oper_flag", "1"},
                           {"start_date", "20240101"},
                           {"end_date", "20240101"},
                           {"in_cust_id", "C0016001"},
                           {"lend_no", ""}});
    EXPECT_EQ(dialog->LendTable()->GetCellText(0, "lend_check_no"), "LC1");
    EXPECT_TRUE(SentOf("5037").empty()) << "nothing is selected by a query";
}

TEST_F(LendNoPicker, FailedAndEmptyQueries)
{
    Query();
    comm.answers["5107"] = {0, "HJ510701", ""};
    EXPECT_EQ(Boxes([&] { Click("btnQuery"); }),
              std::vector<std::string>{"可租借提货流水信息查询失败，失败信息：refused"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_EQ(dialog->LendTable()->rowCount(), 2) << "a failed query keeps the list";

    dialog->LendTable()->selectRow(0);
    // Counted after selectRow(0), which has itself sent a "5037". The later comparison therefore
    // covers just what clearing the selected row might trigger.
    const size_t varietyQueries = SentOf("5037").size();
    comm.answers["5107"] = {0, "00000000", "#rsp_msg=ok#htm_lend_flow_detail=#"};
    EXPECT_EQ(Boxes([&] { Click("btnQuery"); }), std::vector<std::string>{"当前无记录"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_EQ(dialog->LendTable()->rowCount(), 0);
    EXPECT_EQ(SentOf("5037").size(), varietyQueries) << "emptying the list selects nothing";
}

TEST_F(LendNoPicker, SelectingALendShowsItsVarieties)
{
    Query();
    dialog->LendTable()->selectRow(1);
    std::vector<StrMap> sent = SentOf("5037");
    ASSERT_EQ(sent.size(), 1u);
    ExpectFields(sent[0], {{"oper_flag", "1"}, {"local_lend_no", "L2"}, {"lend_no", "LN2"}});
    GtTableWidget* varieties = dialog->VarietyTable();
    ASSERT_EQ(varieties->rowCount(), 2);
    // The cells hold display text, not the codes of the answer: "Au50g" reads as "黄金50g" and "B01"
    // as "北京库".
    EXPECT_EQ(varieties->GetCellText(1, "variety_id"), "黄金50g");
    EXPECT_EQ(varieties->GetCellText(1, "stor_id"), "北京库");

    // A failed variety query says so and shows what its answer carried: none.
    comm.answers["5037"] = {0, "HJ503799", ""};
    // Row 0 is chosen because row 1 is already selected, and the variety query follows a change of
    // selection. The two varieties shown before must go.
    EXPECT_EQ(Boxes([&] { dialog->LendTable()->selectRow(0); }),
              std::vector<std::string>{"查询可租借提货流水品种信息失败，失败信息：refused"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_EQ(varieties->rowCount(), 0);
}

TEST_F(LendNoPicker, OkPublishesTheChosenLendOnceAndCloses)
{
    // The recorder has to exist before OK is pressed, or the published number would go unnoticed.
    LendNoRecorder bus;
    Query();
    dialog->show();
    EXPECT_EQ(Boxes([&] { Click("btnOK"); }), std::vector<std::string>{"请选择一条租借流水"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_TRUE(bus.published.empty());
    EXPECT_TRUE(dialog->isVisible());

    dialog->LendTable()->selectRow(0);
    Click("btnOK");
    EXPECT_EQ(bus.published, std::vector<std::string>{"LC1"});
    // No event loop runs in the test, so a pending deleteLater() has to be carried out by hand
    // before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "closed and deleted";

    // A lend without a registration number is published all the same, empty;
    // "取消" publishes nothing.
    for (const bool ok : {true, false}) {
        // The previous dialog is gone by now. The new one keeps the dates it opens with, so
        // Query() also shows that this range passes the date check.
        dialog = new CLendNoQureyDlg;
        dialog->show();
        Query();
        dialog->LendTable()->selectRow(1);
        bus.published.clear();
        Click(ok ? "btnOK" : "btnCancle");
        // One empty string and no string at all are different results: {""} means a publication
        // took place, {} that none did.
        EXPECT_EQ(bus.published, ok ? std::vector<std::string>{""} : std::vector<std::string>{});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

}  // namespace
