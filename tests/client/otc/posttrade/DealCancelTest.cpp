// The deal cancellation window: its two pages, their queries and cell
// rewrites, the buttons a row click enables, the questions, what
// "申请撤销" and "取消撤销" send, and what an answer, a refusal and another
// customer's deal leave.

#include <gtest/gtest.h>

#include "tests/client/otc/posttrade/PostTradeTestSupport.h"
#include "tests/client/ui/XlsxProbe.h"

#include "client/otc/posttrade/CSubsistQpCancelDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/ui/CusDateEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace posttradetest;

struct Page
{
    bool lend;
    const char* tradeType;
    const char* queryTitle;
    const char* operFlag;
};
const Page kPages[] = {{false, "25", "询价即远掉交易查询", "1"}, {true, "28", "询价拆借交易查询", "2"}};

class DealCancel : public PostTradeFixture
{
protected:
    DealCancel()
    {
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == "OtcCancle")
                dialog = dynamic_cast<CSubsistQpCancelDlg*>(window.second(nullptr));
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    }
    ~DealCancel() override { delete dialog.data(); }

    CPostTradeCancelPage* PageOf(const Page& page) const
    {
        return page.lend ? static_cast<CPostTradeCancelPage*>(dialog->LendPage()) : dialog->SfsPage();
    }
    // The page after "查询" answered with these deals; no row is current.
    CPostTradeCancelPage* Shown(const Page& page, const std::vector<std::string>& names,
                                const std::vector<std::vector<std::string>>& rows)
    {
        CPostTradeCancelPage* p = PageOf(page);
        comm.answers["I427"] = {0, "00000000", DealAnswer(names, rows)};
        Button(p, "m_btnFind")->click();
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        comm.sent.clear();
        boxes.boxes.clear();
        return p;
    }
    static void Click(CPostTradeCancelPage* page, int row)
    {
        page->Table()->setCurrentCell(row, 0);
        page->on_tableWidget_clicked(page->Table()->model()->index(row, 0));
    }
    static QPushButton* Button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static std::pair<bool, bool> Buttons(CPostTradeCancelPage* page)
    {
        return {Button(page, "m_btnApplyCancel")->isEnabled(), Button(page, "m_btnCancelCancel")->isEnabled()};
    }

    QPointer<CSubsistQpCancelDlg> dialog;
};

// The SFS tab comes first; nothing is sent on opening; "查询" sends kind 1
// with the page's trade type, the filters as typed and the state's code,
// and an empty answer shows "查询无数据" under the page's title.
TEST_F(DealCancel, PagesOpenSilentlyAndQueryTheirTradeType)
{
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "询价交易撤销");
    EXPECT_EQ(dialog->Tabs()->count(), 2);
    EXPECT_EQ(dialog->Tabs()->tabText(0), "即远掉交易撤销");
    EXPECT_EQ(dialog->Tabs()->tabText(1), "拆借交易撤销");
    EXPECT_EQ(dialog->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(comm.sent.empty());
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.tradeType);
        CPostTradeCancelPage* p = PageOf(page);
        EXPECT_EQ(p->Table()->rowCount(), 0);
        EXPECT_GT(p->Table()->columnCount(), 10);
        auto* state = p->findChild<QComboBox*>("m_cmbLocalDeclareState");
        ASSERT_EQ(state->count(), 4);
        EXPECT_EQ(state->currentText(), "");
        p->findChild<QLineEdit*>("m_editMatchNo")->setText(" M1");
        p->findChild<CusDateEdit*>("m_timeTradeDateStart")->SetDateText("20261217");
        p->findChild<CusDateEdit*>("m_timeTradeDateEnd")->SetDateText("20261201");
        state->setCurrentIndex(state->findText("取消申请"));
        Button(p, "m_btnFind")->click();
        ASSERT_EQ(comm.Of("I427").size(), 1u);
        const StrMap q = comm.Of("I427")[0];
        EXPECT_EQ(q.GetValue("oper_flag"), "1");
        EXPECT_EQ(q.GetValue("otc_trade_type"), page.tradeType);
        EXPECT_EQ(q.GetValue("match_no"), " M1");
        EXPECT_EQ(q.GetValue("start_date"), "20261217");
        EXPECT_EQ(q.GetValue("end_date"), "20261201");
        EXPECT_EQ(q.GetValue("entr_state"), "2");
        EXPECT_EQ(q.GetValue("cust_id"), kCustCode);
        EXPECT_EQ(q.GetValue("prod_code"), "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "查询无数据");
        EXPECT_EQ(boxes.boxes[0].title, page.queryTitle);
        boxes.boxes.clear();
        comm.sent.clear();
    }
}

// Lending: a rate (the deal's fraction) shows as percent to its last digit,
// the interest as money. SFS: warehouses show "[id]name". Both: an empty
// state shows "未申请".
TEST_F(DealCancel, CellsAreRewrittenByPage)
{
    const struct
    {
        const char* rate;
        const char* rateShown;
        const char* interest;
        const char* interestShown;
    } lend[] = {{"0.03125", "3.125", "1234.5", "1,234.50"},
                {"0.0355", "3.55", ".5", "0.50"},
                {".035", "3.50", "", ""}};
    std::vector<std::vector<std::string>> rows;
    for (const auto& l : lend)
        rows.push_back({l.rate, l.interest, ""});
    CPostTradeCancelPage* page = Shown(kPages[1], {"annualrate", "interest", "entr_stat"}, rows);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(page->Table()->CellText(row, "annualrate"), lend[row].rateShown);
        EXPECT_EQ(page->Table()->CellText(row, "interest"), lend[row].interestShown);
        EXPECT_EQ(page->Table()->CellText(row, "entr_stat"), "未申请");
    }
    page = Shown(kPages[0], {"stor_id", "remote_stor_id", "entr_stat", "otc_trade_type"},
                 {{"S01", "X09", "1", "27"}, {"", "B01", "", "25"}});
    EXPECT_EQ(page->Table()->CellText(0, "stor_id"), "[S01]上海一号库");
    EXPECT_EQ(page->Table()->CellText(0, "remote_stor_id"), "[X09]");
    EXPECT_EQ(page->Table()->CellText(1, "stor_id"), "");
    EXPECT_EQ(page->Table()->CellText(1, "remote_stor_id"), "[B01]北京库");
    EXPECT_EQ(page->Table()->CellText(0, "entr_stat"), "申请");
    EXPECT_EQ(page->Table()->CellText(1, "entr_stat"), "未申请");
    EXPECT_EQ(page->Table()->CellText(0, "otc_trade_type"), "掉期");
}

// A row click enables the button its state allows and leaves both for an
// unknown state; with no current row (also right after a query) a button
// says "没有选择行" and sends nothing.
TEST_F(DealCancel, RowClickSetsTheButtons)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.tradeType);
        CPostTradeCancelPage* p =
            Shown(page, {"match_no", "cust_id", "entr_stat"},
                  {{"M1", kCustCode, "0"}, {"M2", kCustCode, "1"}, {"M3", kCustCode, "2"}, {"M4", kCustCode, "9"}});
        EXPECT_EQ(p->Table()->currentRow(), -1);
        Button(p, "m_btnApplyCancel")->click();
        Button(p, "m_btnCancelCancel")->click();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"没有选择行", "没有选择行"}));
        EXPECT_TRUE(comm.sent.empty());
        Click(p, 1);
        EXPECT_EQ(Buttons(p), std::make_pair(false, true));
        Click(p, 3);
        EXPECT_EQ(Buttons(p), std::make_pair(false, true)) << "an unknown state leaves the buttons";
        Click(p, 0);
        EXPECT_EQ(Buttons(p), std::make_pair(true, false));
        Click(p, 1);
        Click(p, 2);
        EXPECT_EQ(Buttons(p), std::make_pair(true, false));
    }
}

// The questions name the row's customer and deal; declined, nothing goes
// out. "I418" carries the flag, the deal and the session's customer, the
// page's oper_flag and trade type ("28", or the SFS row's code). Success
// ("000000" too): the answer's text, both buttons off, a silent query; a
// refusal changes nothing; another customer's deal is refused before the
// question.
TEST_F(DealCancel, CancellationAsksThenSendsForTheSessionsCustomer)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.tradeType);
        CPostTradeCancelPage* p =
            Shown(page, {"match_no", "cust_id", "entr_stat", "otc_trade_type"},
                  {{"M1", kCustCode, "0", "26"}, {"M2", kCustCode, "1", "27"}, {"M3", kOtherCustomer, "0", "25"}});
        const std::string withdrawQuestion = page.lend ? "确定要取消撤销客户【1081000001】的成交单【M2】吗？"
                                                       : "取消 撤销客户【1081000001】的成交单【M2】？";
        boxes.yes = false;
        Click(p, 0);
        Button(p, "m_btnApplyCancel")->click();
        Click(p, 1);
        Button(p, "m_btnCancelCancel")->click();
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"确定要申请撤销客户【1081000001】的成交单【M1】吗？", withdrawQuestion}));
        EXPECT_EQ(boxes.boxes[0].title, "确认");
        EXPECT_TRUE(comm.sent.empty());

        boxes.yes = true;
        boxes.boxes.clear();
        Click(p, 2);
        Button(p, "m_btnApplyCancel")->click();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"该成交单不属于当前客户，不能操作！"}));
        EXPECT_TRUE(comm.sent.empty());

        const struct
        {
            int row;
            const char* button;
            const char* flag;
            const char* code;
            const char* sfsTradeType;
        } actions[] = {{0, "m_btnApplyCancel", "1", "000000", "26"}, {1, "m_btnCancelCancel", "2", "00000000", "27"}};
        for (const auto& a : actions) {
            comm.byOperation[std::string("I418_") + page.operFlag] = {0, a.code, "#rsp_msg=撤销申请已受理#"};
            boxes.boxes.clear();
            comm.sent.clear();
            Shown(page, {"match_no", "cust_id", "entr_stat", "otc_trade_type"},
                  {{"M1", kCustCode, "0", "26"}, {"M2", kCustCode, "1", "27"}});
            Click(p, a.row);
            Button(p, a.button)->click();
            ASSERT_EQ(comm.Of("I418").size(), 1u);
            const StrMap sent = comm.Of("I418")[0];
            EXPECT_EQ(sent.GetValue("oper_flag"), page.operFlag);
            EXPECT_EQ(sent.GetValue("cancel_flag"), a.flag);
            EXPECT_EQ(sent.GetValue("match_no"), a.row == 0 ? "M1" : "M2");
            EXPECT_EQ(sent.GetValue("cust_id"), kCustCode);
            EXPECT_EQ(sent.GetValue("otc_trade_type"), page.lend ? "28" : a.sfsTradeType);
            EXPECT_EQ(sent.GetValue("member_id"), "");
            ASSERT_EQ(boxes.boxes.size(), 2u);
            EXPECT_EQ(boxes.boxes[1].text, "撤销申请已受理");
            EXPECT_EQ(boxes.boxes[1].title, "提示");
            EXPECT_EQ(Buttons(p), std::make_pair(false, false));
            EXPECT_EQ(comm.Of("I427").size(), 1u);
        }

        comm.byOperation[std::string("I418_") + page.operFlag] = {0, "ERR4180", ""};
        Shown(page, {"match_no", "cust_id", "entr_stat"}, {{"M1", kCustCode, "0"}});
        Click(p, 0);
        Button(p, "m_btnApplyCancel")->click();
        EXPECT_EQ(comm.Of("I418").size(), 1u);
        EXPECT_TRUE(comm.Of("I427").empty());
        EXPECT_EQ(Buttons(p), std::make_pair(true, false));
        EXPECT_EQ(p->Table()->rowCount(), 1);
    }
}

// Both pages export under their own title, "Dialog".
TEST_F(DealCancel, ExportsAreNamedDialog)
{
    for (const Page& page : kPages) {
        TempDir dir;
        const QString before = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.Dir()));
        Button(PageOf(page), "m_btnExcel")->click();
        QDir::setCurrent(before);
        const QStringList written = QDir(QString::fromStdString(dir.Dir())).entryList({"*.xlsx"}, QDir::Files);
        ASSERT_EQ(written.size(), 1);
        EXPECT_TRUE(written[0].endsWith("_Dialog.xlsx")) << written[0].toStdString();
    }
}

} // namespace
