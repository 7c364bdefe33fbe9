/*
 * Drives the registration confirmation dialog through its buttons and checks what it shows, asks
 * and sends. The fixture installs the code look-up, session, instruments and scripted answers
 * before it creates the page. A test then queries with R411, selects rows and confirms or refuses
 * with R413 or cancels with R412, while a box answerer replies to the message boxes and records
 * them. Requests are read back from the fake handler, so their number and order show when the
 * dialog queries again.
 */
#include <gtest/gtest.h>

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/rfq/RfqDemoSections.h"
#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqRegConfirmDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TableRefDataLookup.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

// The login id. In most tests it is also the client id in the rows, which is how the dialog tells
// whether the customer buys or sells.
const char* const kCustomer = "1001000001";

// A registration: own number, exchange number, instrument, buyer, seller,
// "regsubmit", far price, "confirmstate".
std::vector<std::string> Reg(const std::string& no, const std::string& buyer, const std::string& seller,
                             const std::string& regsubmit, const std::string& far = "", const std::string& state = "0")
{
    // Reg("1", ...) gives the numbers L1 and S1, so a test can derive one number from the other.
    return {"L" + no, "S" + no, "Au99.99_RFQ", buyer, seller, regsubmit, far, state, "20261221"};
}

// The column names must stay in the order in which Reg lists its values, as the cells are matched
// to them by position.
std::string RegAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#htm_agreement_mag=" +
           rfqtest::TableText({"localunchmatchno", "unchmatchno", "instid", "clientid", "opclientid", "regsubmit",
                               "farprice", "confirmstate", "duedate"},
                              rows) +
           "#";
}

// Expected box texts are written with \r\n and compared without the \r: "L1\r\n" becomes "L1\n".
std::string Strip(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

class RfqRegConfirmDlgTest : public GuiTest
{
protected:
    RfqRegConfirmDlgTest()
    {
        // The code tables reach the confirmation-state filter and the
        // column formats through the program's look-up.
        RefDataLookup::Install(&m_lookup);
        CSysConfig::Instance().Load();
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        CGlobalMgr::Instance().SetSeatId("001600");
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("b_buyorsell", CodeItem{"b", "买"});
        codes.AddCode("b_buyorsell", CodeItem{"s", "卖"});
        codes.AddCode("b_confirmstate", CodeItem{"0", "未确认"});
        codes.AddCode("b_confirmstate", CodeItem{"1", "确认通过"});
        CAlmRecordSet insts;
        insts.Parse(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}}));
        InstMgrRfq::Instance().Fill(insts);
        // The customer buys in rows 0 and 3 and sells in rows 1 and 2; row 2 is already confirmed.
        // The row numbers in the tests below refer to this order.
        comm.answers["R411"] = {0, "00000000",
                                RegAnswer({Reg("1", kCustomer, "2100000007", "2", "1.25"),
                                           Reg("2", "1700000003", kCustomer, "1"),
                                           Reg("3", "1700000003", kCustomer, "2", "", "1"),
                                           Reg("4", kCustomer, "2100000008", "1")})};
        // Created last, because the filters are filled from code tables and instruments while the
        // page is being built.
        page = std::make_unique<RfqRegConfirmDlg>();
    }
    ~RfqRegConfirmDlgTest() override
    {
        // The page goes first, while the look-up and the session it uses are still in place.
        page.reset();
        CGlobalMgr::Instance().Clear();
        RefDataLookup::Install(nullptr);
    }

    // Filters by request code and keeps the sending order, so index i is the i-th request of that
    // kind.
    std::vector<FakeCommHandler::Sent> Sent(const std::string& code)
    {
        std::vector<FakeCommHandler::Sent> out;
        for (const auto& s : comm.Requests())
            if (s.code == code)
                out.push_back(s);
        return out;
    }
    // The name must be that of an existing button, since the result of findChild is used
    // unchecked.
    void Press(const char* name) { page->findChild<QPushButton*>(name)->click(); }
    // Adds whole rows to the current selection and does not clear what was selected before.
    void Select(std::initializer_list<int> rows)
    {
        GtTableWidget* table = page->Table();
        for (int r : rows)
            table->selectionModel()->select(table->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TableRefDataLookup m_lookup;
    FakeCommHandler comm;
    std::unique_ptr<RfqRegConfirmDlg> page;
};

TEST_F(RfqRegConfirmDlgTest, FiltersStartEmptyAndTheQueryWritesDirectionAndPurposeLock)
{
    // Must come before the first press: the list is filled on request, not on opening.
    EXPECT_TRUE(comm.Requests().empty());  // no query at construction
    // More than one entry proves that the filter was filled; the blank entry in front, with empty
    // data, stands for no restriction.
    for (const char* name : {"cmbProcode", "cmbTradeType", "cmbConfState"}) {
        auto* combo = page->findChild<CmbData*>(name);
        ASSERT_NE(combo, nullptr) << name;
        ASSERT_GT(combo->count(), 1) << name;
        EXPECT_EQ(combo->currentIndex(), 0) << name;
        EXPECT_EQ(combo->itemText(0), "") << name;
        EXPECT_EQ(combo->ItemDataText(0), "") << name;
    }
    // Index 0 is the blank entry and index 1 is code "0", so code "1" sits at index 2.
    EXPECT_EQ(page->findChild<CmbData*>("cmbConfState")->ItemDataText(2), "1");

    Press("btnQuery1");
    const auto sent = Sent("R411");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.at("oper_flag"), "5");
    // Untouched filters are still sent, as empty fields.
    for (const char* field : {"instid", "rfqtradetype", "confirmstate", "localunchmatchno"})
        EXPECT_EQ(sent[0].fields.at(field), "") << field;

    GtTableWidget* table = page->Table();
    ASSERT_EQ(table->rowCount(), 4);
    auto* delegate = qobject_cast<EditTableDelegate*>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const int purpose = table->ColumnIndex("trade_purpose_no");
    ASSERT_GE(purpose, 0);
    // The purpose can be edited where the customer is the side still to answer: as buyer with
    // regsubmit "2" (row 0) or as seller with "1" (row 1). Row 3 has the customer as buyer with
    // "1" and stays locked, as does row 2, which is also confirmed already.
    const struct
    {
        int row;
        const char* way;
        const char* direction;
        bool editable;
    } rows[] = {{0, "买", "b", true}, {1, "卖", "s", true}, {2, "卖", "s", false}, {3, "买", "b", false}};
    for (const auto& r : rows) {
        EXPECT_EQ(table->GetCellText(r.row, "tradeway"), r.way) << r.row;
        // The cell shows the text, while the direction code is kept beside it under Qt::UserRole.
        EXPECT_EQ(table->ItemByKey(r.row, "tradeway")->data(Qt::UserRole).toString().toStdString(), r.direction)
            << r.row;
        // A null editor is how the delegate locks a cell. The test owns the editor it gets and
        // deletes it at the end of each round.
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(table->viewport(), QStyleOptionViewItem(), table->model()->index(r.row, purpose)));
        EXPECT_EQ(editor != nullptr, r.editable) << r.row;
        if (editor)
            EXPECT_NE(qobject_cast<CmbTradePurpose*>(editor.get()), nullptr);
        // Only the purpose column takes an editor.
        std::unique_ptr<QWidget> other(delegate->createEditor(table->viewport(), QStyleOptionViewItem(),
                                                              table->model()->index(r.row, table->ColumnIndex("price"))));
        EXPECT_TRUE(other == nullptr);
    }
    // The price 1.25 is shown with three decimals, while a missing far price stays blank and does
    // not become zero.
    EXPECT_EQ(table->GetCellText(0, "farprice"), "1.250");
    EXPECT_EQ(table->GetCellText(1, "farprice"), "");
    EXPECT_EQ(table->GetCellText(1, "clientid"), "1700000003");
    EXPECT_EQ(table->GetCellText(0, "localunchmatchno"), "L1");
    EXPECT_EQ(table->GetCellText(0, "unchmatchno"), "S1");
}

TEST_F(RfqRegConfirmDlgTest, ConfirmingThreeRowsSendsOneRequestEachThenTellsOnceAndQueries)
{
    Press("btnQuery1");
    // Leaves out row 2, so the numbers that follow are L1, L2 and L4 and a mix-up of row and
    // position would show.
    Select({0, 1, 3});
    RfqBoxAnswerer boxes;
    Press("btnOk");

    // One question before sending and one notice after all three requests, not a notice for each
    // row.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "确认");
    EXPECT_EQ(boxes.boxes[0].text, Strip("确认通过以下登记流水：\r\nL1\r\nL2\r\nL4\r\n"));
    EXPECT_EQ(boxes.boxes[1].text, RfqRegConfirmDlg::kSentNotice);
    EXPECT_EQ(boxes.boxes[1].title, "提示");

    const auto confirms = Sent("R413");
    ASSERT_EQ(confirms.size(), 3u);
    const char* expectedFlag[] = {"0", "1", "0"};  // the customer buys in rows 0 and 3
    const char* expectedNo[] = {"L1", "L2", "L4"};
    for (size_t i = 0; i < confirms.size(); ++i) {
        const StrMap& f = confirms[i].fields;
        EXPECT_EQ(f.at("oper_flag"), expectedFlag[i]) << i;
        EXPECT_EQ(f.at("localunchmatchno"), expectedNo[i]) << i;
        // The expected number is rebuilt from the local one: "L4" loses its first letter and
        // becomes "S4".
        EXPECT_EQ(f.at("unchmatchno"), "S" + std::string(expectedNo[i]).substr(1)) << i;
        // Despite its name the field carries the instrument id, not the number 1001.
        EXPECT_EQ(f.at("instno"), "Au99.99_RFQ") << i;
        EXPECT_EQ(f.at("seatid"), "001600") << i;
        EXPECT_EQ(f.at("clientid"), kCustomer) << i;
        EXPECT_EQ(f.at("confirtype"), "1") << i;
        EXPECT_EQ(f.at("confirstat"), "1") << i;
        EXPECT_EQ(f.at("bourse_id"), "01") << i;
        EXPECT_EQ(f.at("trade_purpose_no"), "") << i;
    }
    // The first query came from the button press at the start of the test.
    EXPECT_EQ(Sent("R411").size(), 2u);  // queried again after the notice
}

TEST_F(RfqRegConfirmDlgTest, NotPassingSendsZeroAndAllFailingNeitherTellsNorQueries)
{
    Press("btnQuery1");
    Select({1, 2});
    // Set after the list was loaded, so that only the confirmations fail.
    comm.answers["R413"] = {0, "RSP413001", ""};
    MessageWatch watch;
    {
        RfqBoxAnswerer boxes;
        Press("btnNoOk");
        // Just the question: with no request accepted the closing notice is left out.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, Strip("确认不通过以下登记流水：\r\nL2\r\nL3\r\n"));
    }
    const auto confirms = Sent("R413");
    ASSERT_EQ(confirms.size(), 2u);  // a failure does not stop the others
    for (const auto& c : confirms)
        EXPECT_EQ(c.fields.at("confirstat"), "0");
    // Still the one query from the start, since nothing changed that would call for a new list.
    EXPECT_EQ(Sent("R411").size(), 1u);
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "登记确认不通过失败"));

    // Refusing the question sends nothing.
    RfqBoxAnswerer no(false);
    Press("btnOk");
    // The two requests are those of the earlier press; the refused question added none.
    EXPECT_EQ(Sent("R413").size(), 2u);
}

TEST_F(RfqRegConfirmDlgTest, WithoutSelectionEveryActionTellsAndSendsNothing)
{
    Press("btnQuery1");
    // A new answerer for each button, so every round counts its boxes from zero.
    for (const char* button : {"btnOk", "btnNoOk", "btnRegCancle"}) {
        RfqBoxAnswerer boxes;
        Press(button);
        ASSERT_EQ(boxes.boxes.size(), 1u) << button;
        EXPECT_EQ(boxes.boxes[0].text, "当前没有选中项！") << button;
        EXPECT_EQ(boxes.boxes[0].title, "提示") << button;
    }
    EXPECT_TRUE(Sent("R413").empty());
    EXPECT_TRUE(Sent("R412").empty());
}

TEST_F(RfqRegConfirmDlgTest, CancelSendsExactlyTheListedNumbersAlthoughEachSuccessQueriesAgain)
{
    Press("btnQuery1");
    // Rows 1 and 3 hold L2 and L4 at this moment.
    Select({1, 3});
    // After the first cancel the list comes back in another order and without it.
    comm.answers["R411"] = {0, "00000000",
                            RegAnswer({Reg("9", kCustomer, "2100000007", "2"), Reg("4", kCustomer, "2100000008", "1"),
                                       Reg("1", kCustomer, "2100000007", "2")})};
    RfqBoxAnswerer boxes;
    // The first success reloads the list as L9, L4, L1. Row 1 is then L4 and row 3 no longer
    // exists, so the numbers have to be collected before the first request goes out; reading rows
    // along the way would pick the wrong registration.
    Press("btnRegCancle");

    // One question for both numbers, then a notice after each success, unlike confirming, which
    // tells once at the end.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, Strip("确认撤销以下登记流水：\r\nL2\r\nL4\r\n"));
    EXPECT_EQ(boxes.boxes[1].text, RfqRegConfirmDlg::kSentNotice);
    EXPECT_EQ(boxes.boxes[2].text, RfqRegConfirmDlg::kSentNotice);
    const auto cancels = Sent("R412");
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].fields.at("localunchmatchno"), "L2");
    EXPECT_EQ(cancels[1].fields.at("localunchmatchno"), "L4");
    EXPECT_EQ(cancels[0].fields.at("oper_flag"), "1");
    // One query from the button and one for each of the two cancels.
    EXPECT_EQ(Sent("R411").size(), 3u);  // one query after each success
    EXPECT_EQ(page->Table()->rowCount(), 3);
}

TEST_F(RfqRegConfirmDlgTest, FailedQueryLeavesTheListEmpty)
{
    // Fills the list first, so the zero below shows that a failed query removes old rows.
    Press("btnQuery1");
    comm.answers["R411"] = {0, "RSP411009", ""};
    MessageWatch watch;
    Press("btnQuery1");
    EXPECT_EQ(page->Table()->rowCount(), 0);
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "交易登记查询失败"));
}

// With a trading code other than the login id, "acctno" names the customer
// by his login id (his account number) and "clientid" by his trading code;
// the confirmations still send his login id as "clientid".
TEST_F(RfqRegConfirmDlgTest, KnowsTheCustomerByTheIdEachFieldCarries)
{
    // Differs from the login id, so a row that carries just one of the two ids shows which field
    // the dialog compares with which.
    const char* const code = "1081000001";
    // This answer ties the account number to the trading code.
    comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#oper_flag=7#acct_no=1001000001#cust_id=1081000001#"};
    // L1 and L3 carry both ids; L2 and L4 leave the account fields empty, so the customer can be
    // recognised there by the trading code alone. The customer buys in L1 and L2 and sells in L3
    // and L4.
    comm.answers["R411"] = {
        0, "00000000",
        "#rsp_msg=ok#htm_agreement_mag=" +
            rfqtest::TableText({"localunchmatchno", "instid", "acctno", "clientid", "opacctno", "opclientid", "regsubmit"},
                               {{"L1", "Au99.99_RFQ", kCustomer, code, "2100000007", "2100000007", "2"},
                                {"L2", "Au99.99_RFQ", "", code, "", "2100000007", "2"},
                                {"L3", "Au99.99_RFQ", "1700000003", "1700000003", kCustomer, code, "1"},
                                {"L4", "Au99.99_RFQ", "", "1700000003", "", code, "1"}}) +
            "#"};
    Press("btnQuery1");
    GtTableWidget* table = page->Table();
    ASSERT_EQ(table->rowCount(), 4);
    const char* ways[] = {"买", "买", "卖", "卖"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(table->GetCellText(r, "tradeway"), ways[r]) << r;
    // At most one, because a request per row would mean four for this list.
    EXPECT_LE(Sent("2012").size(), 1u) << "the trading code is asked once for the whole list";

    Select({0, 1, 2, 3});
    RfqBoxAnswerer boxes;
    Press("btnOk");
    const auto confirms = Sent("R413");
    ASSERT_EQ(confirms.size(), 4u);
    // "0" where the customer buys and "1" where he sells, in line with the directions shown above.
    const char* flags[] = {"0", "0", "1", "1"};
    for (size_t i = 0; i < confirms.size(); ++i) {
        EXPECT_EQ(confirms[i].fields.at("oper_flag"), flags[i]) << i;
        EXPECT_EQ(confirms[i].fields.at("clientid"), kCustomer) << i;
    }
}

TEST_F(RfqRegConfirmDlgTest, TheDemoDataListsRegistrationsOfBothSidesAndSeveralStates)
{
    // The bodies come from the demo file itself, so a change to those sections can break this
    // test. A missing section yields an empty body.
    comm.answers["R411"] = {0, "00000000", DemoAnswerBody("R411_5")};
    comm.answers["2012"] = {0, "00000000", DemoAnswerBody("2012_7")};
    Press("btnQuery1");
    GtTableWidget* table = page->Table();
    ASSERT_EQ(table->rowCount(), 4);
    const char* ways[] = {"买", "卖", "买", "卖"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(table->GetCellText(r, "tradeway"), ways[r]) << r;
    EXPECT_EQ(table->GetCellText(1, "farprice"), "1.250");
    EXPECT_EQ(table->GetCellText(2, "confstate"), "确认通过");
    auto* delegate = qobject_cast<EditTableDelegate*>(table->itemDelegate());
    const int purpose = table->ColumnIndex("trade_purpose_no");
    for (int r = 0; r < 4; ++r) {
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(table->viewport(), QStyleOptionViewItem(), table->model()->index(r, purpose)));
        // The same lock as in the scripted list: rows 0 and 1 open the purpose editor, rows 2 and
        // 3 do not.
        EXPECT_EQ(editor != nullptr, r < 2) << r;  // the two waiting for the customer
    }
}

}  // namespace
