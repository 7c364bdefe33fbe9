// The registration management list over the shipped column file: what the
// rows show, the refresh, and the modify, delete and submit buttons acting on
// the registration of the selected row, also after a header sort.

#include <gtest/gtest.h>

#include "tests/client/rfq/RFQRegTestSupport.h"

#include "client/rfq/RFQRegDlg.h"
#include "client/rfq/RfqRegMgrDlg.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

namespace {

using rfqreg::kCustomer;

// The settings point at a program folder holding the shipped column file.
class ShippedListFolder
{
public:
    // The program folder in force is saved before Load replaces it, so that the destructor can put
    // it back. The settings are one shared instance, and a folder left over here would reach the
    // tests that run afterwards.
    ShippedListFolder() : m_previous(CSysConfig::Instance().m_exeDir)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("List"));
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/RFQRegFlow.ini"),
                    m_dir.path() + QStringLiteral("/List/RFQRegFlow.ini"));
        // QTemporaryDir::path() carries no trailing slash, so one is added here to hand Load a
        // folder path that ends in a separator.
        CSysConfig::Instance().Load(m_dir.path().toStdString() + "/");
    }
    // The destructor body runs before the members are destroyed, so the settings have left the
    // temporary folder by the time m_dir deletes it.
    ~ShippedListFolder() { CSysConfig::Instance().Load(m_previous); }

private:
    QTemporaryDir m_dir;
    std::string m_previous;
};

// A list whose registration dialog is looked at instead of run.
class TestList : public RfqRegMgrDlg
{
public:
    struct Opened
    {
        int mode;
        std::string localNo;
        std::string buyAcct;
        std::string tradeType;
    };
    // One entry per dialog the list wanted to run, in click order, so the size also tells how
    // often a button got as far as opening one.
    std::vector<Opened> opened;
    // Handed back to the list as the result of the dialog. With 1 the list queries again, with 0
    // it leaves everything as it is.
    int dialogResult = 1;

protected:
    // Stands in for running the dialog: it reads what the list had prefilled and returns at once,
    // so no modal loop blocks the test. The override takes over the dialog and has to delete it.
    int RunRegDlg(RFQRegDlg* dialog) override
    {
        auto* acct = dialog->findChild<QLineEdit*>("edtBuyAcctNo");
        auto* type = dialog->findChild<QComboBox*>("cmbTradeType");
        // The values are copied into strings here because the widgets they come from go away with
        // the dialog two lines below. For the trade type the item's data is taken, such as "w",
        // not the text shown to the user.
        opened.push_back({dialog->Mode(), dialog->LocalNo(), acct->text().toStdString(),
                          type->currentData().toString().toStdString()});
        delete dialog;
        return dialogResult;
    }
};

// The "rsp_body" of a section of the offline demo answers.
std::string DemoBody(const std::string& section)
{
    // Scans the file line by line, with inSection switched on or off at each section header. The
    // first "rsp_body=" line inside the wanted section wins. A missing file, section or key gives
    // an empty string, which the offline test treats as a failure.
    std::ifstream in(KORVANE_SOURCE_DIR "/resources/Simulate/Data.ini");
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // A file with CRLF line ends can leave a '\r' on the line. It would spoil the comparison
        // with "[section]" and end up in the returned body.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The whole header has to match, so "R411_1" finds "[R411_1]" but not a longer name that
        // begins the same way.
        if (!line.empty() && line.front() == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.rfind("rsp_body=", 0) == 0)
            return line.substr(9);
    }
    return std::string();
}

// The list is declared last and therefore destroyed first, while the fake communication, the box
// answerer and the column file it was built over still exist. The fixture does not create it: a
// test calls Make() once its answers are in place, because creation already sends the first query.
class RfqRegMgrDlgTest : public GuiTest
{
public:
    RfqRegMgrDlgTest()
    {
        // The third row reverses the roles: the customer stands in "opclientid" and both account
        // numbers are empty. The list has to recognise him as the seller from the client ids
        // alone.
        auto third = rfqreg::BuyRow();  // no acctno, sold by the customer's counterpart
        third["localunchmatchno"] = "L003";
        third["acctno"] = "";
        third["clientid"] = "2100000008";
        third["opacctno"] = "";
        third["opclientid"] = kCustomer;
        third["instid"] = "Au99.95_RFQ";
        rows = rfqreg::RegTable({rfqreg::Row(rfqreg::BuyRow()), rfqreg::Row(rfqreg::SellRow()), rfqreg::Row(third)});
        // The key is the request code and its oper_flag, so "R411_3" answers the list query while
        // delete ("R411_1") and submit ("R411_4") get answers of their own.
        comm.answers["R411_3"] = {"00000000", "#rsp_msg=查询成功#htm_agreement_mag=" + rows + "#"};
    }

    void Make() { list = std::make_unique<TestList>(); }
    GtTableWidget* T() { return list->Table(); }
    std::string Cell(int row, const char* id) { return T()->CellText(row, id).toStdString(); }
    void Click(const char* button) { list->findChild<QPushButton*>(button)->click(); }
    // Counts the list queries sent so far. Creation accounts for the first, so 2 after a button
    // means exactly one refresh.
    size_t Queries() { return comm.Of("R411", "3").size(); }
    // Looks the row up by its local number, since its position changes with sorting and with a
    // refresh.
    int RowOf(const std::string& localNo) { return T()->FindRow(0, "localunchmatchno", localNo); }

    rfqtest::QueueReset queue;
    ShippedListFolder folder;
    rfqreg::RegSession session;
    rfqreg::RegComm comm;
    rfqreg::BoxAnswerer boxes;
    std::string rows;
    std::unique_ptr<TestList> list;
};

TEST_F(RfqRegMgrDlgTest, ListsTheRegistrationsOnCreation)
{
    MessageWatch messages;
    Make();
    ASSERT_EQ(Queries(), 1u);
    const auto query = comm.Of("R411", "3").front();
    // Apart from the flag every field goes out empty, so the query sets no filter.
    for (const auto& field : query.fields)
        if (field.first != "oper_flag")
            EXPECT_EQ(field.second, "") << field.first;
    ASSERT_EQ(T()->rowCount(), 3);
    EXPECT_EQ(list->Records().RowCount(), 3u);

    // Rows 0 to 2 are L001, L002 and L003 in the order of the answer. The cells cover the side
    // worked out from the parties, prices brought to three decimals, and a far price that stays
    // blank on row 0 instead of turning into a zero.
    const struct
    {
        int row;
        const char* id;
        const char* text;
    } cells[] = {
        {0, "tradeway", "买"},          {1, "tradeway", "卖"},           {2, "tradeway", "卖"},
        {0, "clientid", kCustomer},     {2, "clientid", "2100000008"},   {2, "opclientid", kCustomer},
        {1, "clientid", "1700000003"},  {0, "opclientid", "2100000007"}, {0, "farprice", ""},
        {1, "price", "5712.500"},       {0, "price", "452.350"},         {1, "localunchmatchno", "L002"},
        {0, "traderID", "T002"},        {0, "opTraderID", "T212"},       {1, "tradevolume", "150"},
        {0, "addclause", "线下询价成交"}, {1, "ternorname", "TOM"},        {1, "farternorname", "1M"},
        {0, "seatid", "001600"},        {0, "opseatid", "002100"},       {0, "instid", "Au99.99_RFQ"},
        {1, "regsubmit", "2"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(Cell(c.row, c.id), c.text) << c.row << " " << c.id;
    // The first check ties the cell to the shared money format, the second pins what that format
    // gives: "1234.5" with 3 decimals becomes "1,234.500".
    EXPECT_EQ(Cell(1, "farprice"), Util::FormatMoney("1234.5", 3));
    EXPECT_EQ(Cell(1, "farprice"), "1,234.500");
    EXPECT_TRUE(messages.Added().empty());
}

TEST_F(RfqRegMgrDlgTest, EmptyOrFailedQueryLeavesAnEmptyList)
{
    Make();
    ASSERT_EQ(T()->rowCount(), 3);

    MessageWatch messages;
    comm.answers["R411_3"] = {"00000000", "#rsp_msg=查询成功#htm_agreement_mag=#"};
    Click("btnRefrush");
    EXPECT_EQ(T()->rowCount(), 0);
    EXPECT_TRUE(messages.Added().empty()) << "an empty answer is a success";

    // The list is filled again first, so that the failing query below has three rows to clear.
    comm.answers["R411_3"] = {"00000000", "#rsp_msg=查询成功#htm_agreement_mag=" + rows + "#"};
    Click("btnRefrush");
    ASSERT_EQ(T()->rowCount(), 3);
    // The failing answer still carries the three rows. The list must go by the return code and
    // drop them, from the table and from Records() alike.
    comm.answers["R411_3"] = {"HJ411003", "#rsp_msg=查询失败#htm_agreement_mag=" + rows + "#"};
    Click("btnRefrush");
    EXPECT_EQ(T()->rowCount(), 0);
    EXPECT_EQ(list->Records().RowCount(), 0u);
    EXPECT_TRUE(rfqtest::HasMessage(messages.Added(), "查询登记流水失败"));
}

TEST_F(RfqRegMgrDlgTest, ButtonsWithoutASelectedRow)
{
    Make();
    // Submit has a wording of its own, while modify and delete share theirs. In each case the
    // button stops at the box: no request is sent and no dialog is opened.
    const struct
    {
        const char* button;
        const char* text;
    } cases[] = {{"btnModfiy", "当前没有选择记录"}, {"btnDel", "当前没有选择记录"}, {"btnCommit", "请选择一条数据"}};
    for (const auto& c : cases) {
        Click(c.button);
        EXPECT_EQ(boxes.LastText(), c.text) << c.button;
        EXPECT_EQ(boxes.LastTitle(), "提示") << c.button;
    }
    EXPECT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(comm.Of("R411").size(), 1u) << "only the first query";
    EXPECT_TRUE(list->opened.empty());
}

TEST_F(RfqRegMgrDlgTest, DeleteAsksAndRefreshesOnlyOnSuccess)
{
    Make();
    T()->selectRow(1);
    // The "no" holds for the next box only. The second click on the same button is answered with
    // yes and sends the request.
    boxes.AnswerNextNo();
    Click("btnDel");
    EXPECT_EQ(boxes.LastText(), "确认删除成交单号为：L002的登记流水？");
    EXPECT_EQ(boxes.LastTitle(), "确认");
    EXPECT_TRUE(comm.Of("R411", "1").empty()) << "declined";

    MessageWatch messages;
    comm.answers["R411_1"] = {"00000000", "#rsp_msg=交易登记删除成功#"};
    Click("btnDel");
    ASSERT_EQ(comm.Of("R411", "1").size(), 1u);
    const auto sent = comm.Of("R411", "1").front();
    EXPECT_EQ(sent.Field("localunchmatchno"), "L002");
    // The registration is named by its local number alone; the other fields of the record are sent
    // empty.
    for (const auto& field : sent.fields)
        if (field.first != "oper_flag" && field.first != "localunchmatchno")
            EXPECT_EQ(field.second, "") << field.first;
    // One query from the creation and one from the refresh after the successful delete.
    EXPECT_EQ(Queries(), 2u);
    EXPECT_TRUE(rfqtest::HasMessage(messages.Added(), "删除登记成功")) << "mode 0 tells success too";

    comm.answers["R411_1"] = {"HJ411001", "#rsp_msg=已提交的登记流水不能删除#"};
    // The refresh has refilled the table, so a row is selected anew before the next delete.
    T()->selectRow(0);
    Click("btnDel");
    EXPECT_EQ(comm.Of("R411", "1").size(), 2u);
    EXPECT_EQ(Queries(), 2u) << "no refresh after a failure";
    EXPECT_TRUE(rfqtest::HasMessage(messages.Added(), "删除登记失败"));
    // The server's reason may arrive with the prefix "提示信息：" or as it is; either form will do.
    EXPECT_TRUE(rfqtest::HasMessage(messages.Added(), "提示信息：已提交的登记流水不能删除") ||
                rfqtest::HasMessage(messages.Added(), "已提交的登记流水不能删除"));
}

TEST_F(RfqRegMgrDlgTest, SubmitShowsTheServerTextUnderItsOutcome)
{
    Make();
    MessageWatch messages;
    T()->selectRow(0);
    boxes.AnswerNextNo();
    Click("btnCommit");
    EXPECT_EQ(boxes.LastText(), "确认提交成交单号为：L001的登记流水？");
    EXPECT_TRUE(comm.Of("R411", "4").empty());

    comm.answers["R411_4"] = {"00000000", "#rsp_msg=登记流水已提交#"};
    // Row 0 is still selected, because declining neither refreshed the list nor touched the
    // selection.
    Click("btnCommit");
    ASSERT_EQ(comm.Of("R411", "4").size(), 1u);
    EXPECT_EQ(comm.Of("R411", "4").front().Field("localunchmatchno"), "L001");
    // The list was queried again before the answer's box.
    EXPECT_EQ(comm.Of("R411").back().Field("oper_flag"), "3");
    EXPECT_EQ(Queries(), 2u);
    // The title is chosen by the outcome and the text is the server's rsp_msg unchanged. The
    // failing case below has the same split.
    EXPECT_EQ(boxes.LastTitle(), "登记提交成功");
    EXPECT_EQ(boxes.LastText(), "登记流水已提交");

    comm.answers["R411_4"] = {"HJ411004", "#rsp_msg=对手方信息有误#"};
    // The refresh after the first submit makes a new selection necessary. Row 2 is L003, and its
    // failed submit leaves the number of queries at 2.
    T()->selectRow(2);
    Click("btnCommit");
    EXPECT_EQ(comm.Of("R411", "4").back().Field("localunchmatchno"), "L003");
    EXPECT_EQ(Queries(), 2u);
    EXPECT_EQ(boxes.LastTitle(), "登记提交失败");
    EXPECT_EQ(boxes.LastText(), "对手方信息有误");
    EXPECT_TRUE(messages.Added().empty()) << "mode 3 adds no system message";
}

TEST_F(RfqRegMgrDlgTest, SortedTableActsOnTheSelectedRegistration)
{
    Make();
    // Sorted by local number, descending: L003, L002, L001.
    const int column = T()->ColumnIndex("localunchmatchno");
    ASSERT_GE(column, 0);
    // After this sort the rows run against the order of the answer: row 0 shows L003, while the
    // first record received is L001. A button that used the row number as an index into the answer
    // would act on the wrong registration.
    T()->sortItems(column, Qt::DescendingOrder);
    ASSERT_EQ(Cell(0, "localunchmatchno"), "L003");
    ASSERT_EQ(RowOf("L002"), 1);

    list->dialogResult = 0;
    T()->selectRow(0);
    Click("btnModfiy");
    ASSERT_EQ(list->opened.size(), 1u);
    EXPECT_EQ(list->opened[0].mode, RFQRegDlg::kModeModify);
    EXPECT_EQ(list->opened[0].localNo, "L003");
    // L003 has no account number, so the dialog's buyer field falls back to the row's "clientid".
    EXPECT_EQ(list->opened[0].buyAcct, "2100000008");
    EXPECT_EQ(Queries(), 1u) << "a dialog closed without success changes nothing";

    list->dialogResult = 1;
    // The result is now 1, so this modify is followed by a refresh, which raises the queries from
    // 1 to 2.
    T()->selectRow(RowOf("L002"));
    Click("btnModfiy");
    ASSERT_EQ(list->opened.size(), 2u);
    EXPECT_EQ(list->opened[1].localNo, "L002");
    EXPECT_EQ(list->opened[1].tradeType, "w");
    EXPECT_EQ(Queries(), 2u);

    T()->sortItems(column, Qt::AscendingOrder);
    // Ascending order moves L003 to the bottom, and the row is looked up again. The delete
    // question must name L003, which shows that the selection is resolved after a second sort and
    // a refill too.
    T()->selectRow(RowOf("L003"));
    boxes.AnswerNextNo();
    Click("btnDel");
    EXPECT_EQ(boxes.LastText(), "确认删除成交单号为：L003的登记流水？");
}

TEST_F(RfqRegMgrDlgTest, AddOpensANewDialogAndRefreshesAfterSuccess)
{
    Make();
    list->dialogResult = 0;
    Click("btnAdd");
    ASSERT_EQ(list->opened.size(), 1u);
    // Adding starts without a local number and with the customer entered as the buyer, whatever
    // rows the list holds.
    EXPECT_EQ(list->opened[0].mode, RFQRegDlg::kModeAdd);
    EXPECT_EQ(list->opened[0].localNo, "");
    EXPECT_EQ(list->opened[0].buyAcct, kCustomer);
    EXPECT_EQ(Queries(), 1u);

    list->dialogResult = 1;
    Click("btnAdd");
    EXPECT_EQ(Queries(), 2u);
}

// With a trading code other than the login id, "acctno" names the customer
// by his login id (his account number) and "clientid" by his trading code.
TEST_F(RfqRegMgrDlgTest, KnowsTheCustomerByTheIdEachFieldCarries)
{
    using rfqreg::kTradingCode;
    // The first two ids of a case are the buyer's account number and client id, the last two those
    // of the other side. The expected text depends on which pair holds one of the customer's two
    // ids: in L3 his login id stands in the client id field and still counts as him.
    const struct
    {
        const char* no;
        rfqreg::Parties ids;
        const char* way;
    } cases[] = {
        {"L1", {kCustomer, kTradingCode, "2100000007", "2100000007"}, "买"},  // both his ids
        {"L2", {"", kTradingCode, "", "2100000007"}, "买"},                   // only the trading code
        {"L3", {"", kCustomer, "", "2100000007"}, "买"},                      // the login id the dialog sends
        {"L4", {"1700000003", "1700000003", kCustomer, kTradingCode}, "卖"},  // he sells
        {"L5", {"", "1700000003", "", kTradingCode}, "卖"},
    };
    std::vector<std::vector<std::string>> table;
    for (const auto& c : cases) {
        auto row = rfqreg::RowOf(c.ids);
        row["localunchmatchno"] = c.no;
        table.push_back(rfqreg::Row(row));
    }
    // Both answers are set before Make(), since the list sends its query while it is being
    // created.
    comm.answers["R411_3"] = {"00000000", "#rsp_msg=查询成功#htm_agreement_mag=" + rfqreg::RegTable(table) + "#"};
    comm.answers["2012"] = {"00000000", rfqreg::CustCodesAnswer()};
    Make();
    ASSERT_EQ(T()->rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(Cell(r, "tradeway"), cases[r].way) << cases[r].no;
    // L1 carries both ids and the column shows the account number. L2 has none, so its trading
    // code is shown instead.
    EXPECT_EQ(Cell(0, "clientid"), kCustomer) << "the account number first, as before";
    EXPECT_EQ(Cell(1, "clientid"), kTradingCode);
    // Five rows need the code, yet at most one request may go out, so the result has to be kept
    // between rows.
    EXPECT_LE(comm.Of("2012").size(), 1u) << "the trading code is asked once for the whole list";
}

TEST_F(RfqRegMgrDlgTest, OfflineDemoAnswersFillTheList)
{
    // A section must exist for each of the flags 0 to 4, so that offline none of these R411
    // requests is left without a body.
    for (int flag = 0; flag <= 4; ++flag)
        EXPECT_FALSE(DemoBody("R411_" + std::to_string(flag)).empty()) << flag;
    comm.answers["R411_3"] = {"00000000", DemoBody("R411_3")};
    comm.answers["2012_7"] = {"00000000", DemoBody("2012_7")};
    Make();
    ASSERT_EQ(T()->rowCount(), 3);
    EXPECT_EQ(Cell(0, "tradeway"), "买");
    EXPECT_EQ(Cell(1, "tradeway"), "卖");
    EXPECT_EQ(Cell(2, "tradeway"), "买") << "named by his trading code alone";
    EXPECT_EQ(Cell(2, "clientid"), "1081000001") << "a row without acctno shows its clientid, the trading code";
    EXPECT_EQ(Cell(1, "farprice"), "1.250");

    // Its modify dialog looks the counterpart's traders up offline too.
    comm.answers["R427"] = {"00000000", DemoBody("R427_0")};
    T()->selectRow(1);
    Click("btnModfiy");
    ASSERT_EQ(list->opened.size(), 1u);
    EXPECT_EQ(list->opened[0].localNo, "L261217000002");
    // The dialog opened from row 1 has asked for the traders of the counterpart's seat. No box may
    // appear on the way, which would mean that a lookup had failed.
    EXPECT_EQ(comm.Of("R427").back().Field("seatID"), "002100");
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
