/*
 * Drives the default declaration page through its buttons and checks what it sends, shows and
 * reports. Query, submit and withdraw share the code R421 and differ in oper_flag: 1, 2 and 4. The
 * fixture fills the code table, instruments and session before building the page, then a fake
 * handler plays the server with one stored answer for R421. Because that answer serves whichever
 * R421 request comes next, tests that need the reload to differ from the first query replace it in
 * between. A declaration needs a selected row, and a successful one is followed by a reload that
 * clears the selection.
 */
#include <gtest/gtest.h>

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/rfq/RfqDemoSections.h"
#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/CRFQDafultDlg.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CmbData.h"
#include "client/ui/GtTableWidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <memory>

namespace {

const char* const kCustomer = "1001000001";

// Builds a successful R421 body with the rows as a table inside htm_break_msg. Each row must give
// its seven values in the column order below, and no rows at all stands for a query that finds
// nothing.
std::string BreakAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#htm_break_msg=" +
           rfqtest::TableText({"serial_no", "applystate", "acct_no", "instid", "longposi", "bpvolume", "duedate"},
                              rows) +
           "#";
}

// B1 leaves the state and declared volume empty to exercise the defaults 未申报 and 0, while B2 has
// both filled. Only B1's instrument is loaded by the fixture, so B1 is the record used where an
// instrument number is expected.
const std::vector<std::vector<std::string>> kRecords = {
    {"B1", "", kCustomer, "Au99.99_RFQ", "5", "", "20261217"},
    {"B2", "1", kCustomer, "Ag99.99_RFQ", "8", "3", "20261216"},
};

// Holds the page and the fake handler it talks to. The singletons are filled before the page is
// built, because the state list is expected to be complete without a request.
class CRFQDafultDlgTest : public GuiTest
{
protected:
    CRFQDafultDlgTest()
    {
        CSysConfig::Instance().Load();
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        CGlobalMgr::Instance().SetExchDate("20261217");
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("b_applystate", CodeItem{"0", "未申报"});
        codes.AddCode("b_applystate", CodeItem{"1", "已申报"});
        CAlmRecordSet insts;
        // Links Au99.99_RFQ to the number 1001, which a submitted declaration must carry as
        // instno.
        insts.Parse(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}}));
        InstMgrRfq::Instance().Fill(insts);
        comm.answers["R421"] = {0, "00000000", BreakAnswer(kRecords)};
        page = std::make_unique<CRFQDafultDlg>();
    }
    ~CRFQDafultDlgTest() override
    {
        // The page is destroyed first, while the session and the handler it uses still exist.
        page.reset();
        CGlobalMgr::Instance().Clear();
    }

    // Returns the R421 requests in sending order. Tests index into it, so after one query number 0
    // is the query, 1 the declaration and 2 the reload.
    std::vector<FakeCommHandler::Sent> Sent()
    {
        std::vector<FakeCommHandler::Sent> out;
        for (const auto& s : comm.Requests())
            if (s.code == "R421")
                out.push_back(s);
        return out;
    }
    // Widgets are found by object name, so the names in these tests must match those the page
    // sets, including the spelling btnCancle.
    QLineEdit* Edit(const char* name) { return page->findChild<QLineEdit*>(name); }
    void Press(const char* name) { page->findChild<QPushButton*>(name)->click(); }
    void SelectRow(int row) { page->Table()->selectRow(row); }

    FakeCommHandler comm;
    std::unique_ptr<CRFQDafultDlg> page;
};

TEST_F(CRFQDafultDlgTest, QueryAsksForAllAndShowsEmptyStateAndVolumeAsNotDeclaredAndZero)
{
    EXPECT_TRUE(comm.Requests().empty());  // nothing sent at construction
    auto* state = page->findChild<CmbData*>("cmbState");
    // The two codes from the fixture plus a blank first entry, whose empty data makes the query
    // ask for both states.
    ASSERT_EQ(state->count(), 3);
    const char* texts[] = {"", "未申报", "已申报"};
    const char* data[] = {"", "0", "1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state->itemText(i), texts[i]);
        EXPECT_EQ(state->ItemDataText(i), data[i]);
    }
    EXPECT_EQ(page->findChild<CmbData*>("cmbProCode")->ItemDataText(0), "");
    for (const char* name : {"edtProCode", "edtState", "edtLongNum", "edtOrderNum"})
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;

    Press("btnQuery");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.at("oper_flag"), "1");
    EXPECT_EQ(sent[0].fields.at("acct_no"), kCustomer);
    EXPECT_EQ(sent[0].fields.at("instid"), "");
    EXPECT_EQ(sent[0].fields.at("applystate"), "");
    EXPECT_EQ(sent[0].fields.at("bpvolume"), "0");

    GtTableWidget* table = page->Table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->GetCellText(0, "applystate"), "未申报");
    EXPECT_EQ(table->GetCellText(0, "bpvolume"), "0");
    EXPECT_EQ(table->GetCellText(1, "applystate"), "已申报");
    EXPECT_EQ(table->GetCellText(1, "bpvolume"), "3");
    EXPECT_EQ(table->GetCellText(1, "serial_no"), "B2");
    EXPECT_EQ(table->GetCellText(1, "duedate"), "20261216");
    // Loading must leave no row current, because submitting relies on this to tell that nothing
    // was chosen.
    EXPECT_EQ(table->CurrentRow(), -1);
}

TEST_F(CRFQDafultDlgTest, OnlyAnExplicitQueryReportsAnEmptyResult)
{
    comm.answers["R421"] = {0, "00000000", BreakAnswer({})};
    {
        RfqBoxAnswerer boxes;
        // False marks a query the user did not ask for, which stays silent when empty. The wait
        // gives a late box time to appear before the check.
        page->QueryData(false);
        WaitMs(30);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    RfqBoxAnswerer boxes;
    Press("btnQuery");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "查询无数据");
    EXPECT_EQ(boxes.boxes[0].title, "违约单查询");
}

TEST_F(CRFQDafultDlgTest, SelectingFillsTheEditsAndUnlocksOnlyTheQuantity)
{
    Press("btnQuery");
    SelectRow(1);
    EXPECT_EQ(Edit("edtProCode")->text(), "Ag99.99_RFQ");
    EXPECT_EQ(Edit("edtState")->text(), "已申报");
    EXPECT_EQ(Edit("edtLongNum")->text(), "8");
    EXPECT_EQ(Edit("edtOrderNum")->text(), "3");
    EXPECT_TRUE(Edit("edtOrderNum")->isEnabled());
    for (const char* name : {"edtProCode", "edtState", "edtLongNum"})
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
    // The limit is seven digits: 9999999 is accepted and 12345678 is not. Invalid, unlike
    // Intermediate, makes the edit refuse the input while it is being typed.
    const QValidator* validator = Edit("edtOrderNum")->validator();
    ASSERT_NE(validator, nullptr);
    const struct
    {
        const char* text;
        QValidator::State state;
    } cases[] = {{"1", QValidator::Acceptable}, {"9999999", QValidator::Acceptable}, {"12345678", QValidator::Invalid},
                 {"1.5", QValidator::Invalid},  {"abc", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos), c.state) << c.text;
    }
}

TEST_F(CRFQDafultDlgTest, SubmitAndWithdrawSendTheRecordAndReload)
{
    // Submitting sends flag 2 with the instrument number and reloads silently, while withdrawing
    // sends flag 4 with an empty number and reports an empty reload.
    const struct
    {
        const char* button;
        const char* flag;
        const char* instno;
        const char* notice;
        const char* title;
        bool reportsEmpty;
    } cases[] = {{"btnCommit", "2", "1001", "违约单提交成功！", "违约单提交", false},
                 {"btnCancle", "4", "", "违约单撤销成功！", "违约单撤销", true}};
    for (const auto& c : cases) {
        // The previous round left the empty answer in place, so the records must be restored
        // before a row can be selected.
        comm.answers["R421"] = {0, "00000000", BreakAnswer(kRecords)};
        Press("btnQuery");
        SelectRow(0);
        Edit("edtOrderNum")->setText("4");
        comm.answers["R421"] = {0, "00000000", BreakAnswer({})};  // nothing left after it
        const size_t before = Sent().size();
        RfqBoxAnswerer boxes;
        Press(c.button);

        const auto sent = Sent();
        // Counting from before leaves out this round's query and anything sent in the round before
        // it.
        ASSERT_EQ(sent.size(), before + 2) << c.button;  // the declaration, then the reload
        const StrMap& f = sent[before].fields;
        EXPECT_EQ(f.at("oper_flag"), c.flag);
        EXPECT_EQ(f.at("acct_no"), kCustomer);
        EXPECT_EQ(f.at("exch_date"), "20261217");
        EXPECT_EQ(f.at("serial_no"), "B1");
        EXPECT_EQ(f.at("due_date"), "20261217");
        EXPECT_EQ(f.at("instid"), "Au99.99_RFQ");
        EXPECT_EQ(f.at("instno"), c.instno);
        // B1 arrived with an empty state, which goes out as the code 0 that belongs to 未申报.
        EXPECT_EQ(f.at("applystate"), "0");
        EXPECT_EQ(f.at("bpvolume"), "4");
        EXPECT_EQ(f.at("clientid"), "");
        EXPECT_EQ(f.at("bourse_id"), "");
        EXPECT_EQ(sent[before + 1].fields.at("oper_flag"), "1");

        std::vector<std::string> expected = {c.notice};
        if (c.reportsEmpty)
            expected.push_back("查询无数据");
        EXPECT_EQ(boxes.Texts(), expected) << c.button;
        EXPECT_EQ(boxes.boxes[0].title, c.title);
    }
}

TEST_F(CRFQDafultDlgTest, AfterAReloadNoRowIsCurrentAndAnEmptyQuantityGoesAsZero)
{
    Press("btnQuery");
    SelectRow(0);
    Edit("edtOrderNum")->setText("");
    {
        RfqBoxAnswerer boxes;
        Press("btnCommit");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"违约单提交成功！"});
    }
    // Number 1 is the declaration, and the emptied quantity must go out as 0, not as an empty
    // field.
    EXPECT_EQ(Sent()[1].fields.at("bpvolume"), "0");
    EXPECT_EQ(page->Table()->rowCount(), 2);

    // The reload brought back both rows but none is current, so a second submit has to stop at the
    // hint without sending anything, although the edits are still filled.
    const size_t before = Sent().size();
    RfqBoxAnswerer boxes;
    Press("btnCommit");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "当前没有选中项！");
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    EXPECT_EQ(Sent().size(), before);
    EXPECT_EQ(Edit("edtProCode")->text(), "Au99.99_RFQ");  // the edits keep the last row
}

TEST_F(CRFQDafultDlgTest, AFailedDeclarationShowsNoBoxAndDoesNotReload)
{
    Press("btnQuery");
    SelectRow(0);
    // The first value stays 0 as in the good answers, so the response code alone marks the
    // failure.
    comm.answers["R421"] = {0, "RSP421001", ""};
    MessageWatch watch;
    RfqBoxAnswerer boxes;
    Press("btnCommit");
    WaitMs(30);
    EXPECT_TRUE(boxes.boxes.empty());
    // The query and the refused declaration: a third request would mean that the page reloaded.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(page->Table()->rowCount(), 2);
    // A failure goes to the message list and not to a box, so the watch has to exist before the
    // button is pressed.
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "违约单提交失败"));
}

TEST_F(CRFQDafultDlgTest, TheDemoDataHoldsRecordsOfBothStates)
{
    // The section names join the code and oper_flag, so R421_1 is the query, and R421_2 and R421_4
    // below answer submit and withdraw.
    comm.answers["R421"] = {0, "00000000", DemoAnswerBody("R421_1")};
    Press("btnQuery");
    GtTableWidget* table = page->Table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->GetCellText(0, "applystate"), "未申报");
    EXPECT_EQ(table->GetCellText(1, "applystate"), "已申报");
    EXPECT_EQ(table->GetCellText(2, "applystate"), "未申报");
    EXPECT_EQ(table->GetCellText(2, "bpvolume"), "0");
    for (const char* section : {"R421_2", "R421_4"})
        EXPECT_NE(DemoAnswerBody(section).find("rsp_msg="), std::string::npos) << section;
}

}  // namespace
