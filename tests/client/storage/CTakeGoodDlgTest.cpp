// The pickup panel: the form's pairs closed up by the module switches, the
// first state of the form, the list of applications ("5101" oper_flag 1),
// the lend number taken from the bus or the picker, and the checks, question
// and requests of "撤销申请" and "提货密码修改".

#include <gtest/gtest.h>

#include "tests/client/storage/PickupTestSupport.h"

#include "client/storage/CLendNoQureyDlg.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/PickupPasswordServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

using storagetest::ExpectFields;
using storagetest::TakeGoodPanel;
using storagetest::kPairFields;

// Checks the pickup panel from its layout through listing to the actions on a selected
// application. The fixture's Build() creates the panel, Child() reaches its widgets by object
// name, List() fills the table, and SentOf() returns the requests recorded for a code. Switches
// are set before Build() and answers before the click that needs them, and a test that acts on a
// row lists first. Listing and cancelling share the code "5101" and differ in oper_flag, so the
// tests count those requests as well as read them.
TEST_F(TakeGoodPanel, FormClosesUpByTheModuleSwitches)
{
    using Rows = std::vector<std::vector<int>>;
    // Each case gives the three switches, the pair numbers expected in each grid row and the pairs
    // that must be hidden. The remaining pairs move up, three to a row: with all switches off, 14
    // - 4 = 10 pairs stay and fill rows of 3, 3, 3 and 1.
    const struct
    {
        bool lend, goldForward, remark;
        Rows rows;
        std::vector<int> hidden;
    } cases[] = {
        {true, true, true, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14}}, {}},
        {false, true, true, {{3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}}, {1, 2}},
        {true, false, true, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {14}}, {13}},
        {true, true, false, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13}}, {14}},
        {false, false, false, {{3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12}}, {1, 2, 13, 14}},
    };
    for (const auto& c : cases) {
        // The panel is built anew after the switches change, so each case starts from a fresh
        // layout instead of one already closed up.
        SetSwitches(c.lend, c.goldForward, c.remark);
        Build();
        panel->show();
        // Labels a failure by its switches as digits: "101" is lend on, gold forward off, remark
        // on.
        const std::string what = std::to_string(c.lend) + std::to_string(c.goldForward) + std::to_string(c.remark);
        EXPECT_EQ(GridRows(), c.rows) << what;
        // Pairs count from 1 and kPairFields from 0, hence the - 1: pair 13 is kPairFields[12].
        for (int pair : c.hidden)
            EXPECT_FALSE(Child(kPairFields[pair - 1])->isVisible()) << what << " pair " << pair;
        EXPECT_EQ(Child("btnQueryLendNo")->isVisible(), c.lend) << what;
        EXPECT_EQ(Child("label_7")->isVisible(), c.remark) << what << ": the caption with its field";
        // With its switch off the combo is not merely hidden but left without entries.
        EXPECT_EQ(Child<QComboBox>("cmbGoldForward")->count(), c.goldForward ? 3 : 0) << what;
    }
}

TEST_F(TakeGoodPanel, StartsOnAWeekUpToTheTradeDayAsAnOrdinaryPickup)
{
    Build();
    EXPECT_EQ(panel->windowTitle(), "提货");
    // Seven days back from the trade day 2024-01-05, which crosses the year's end.
    EXPECT_EQ(Child<QDateEdit>("dtStart")->date(), QDate(2023, 12, 29));
    EXPECT_EQ(Child<QDateEdit>("dtEnd")->date(), QDate(2024, 1, 5));
    auto* type = Child<QComboBox>("cmbType");
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->itemText(0), "普通提货");
    EXPECT_EQ(type->itemText(1), "租借提货");
    EXPECT_EQ(type->currentIndex(), 0);
    // The lend number belongs to the lend pickup, so it is locked while the type is the ordinary
    // one at index 0.
    EXPECT_FALSE(Child("leLendNo")->isEnabled());
    auto* city = Child<QComboBox>("cmbCity");
    EXPECT_EQ(city->count(), 2);
    // Two cities are offered but none is preselected, so the user has to choose. The variety below
    // starts the same way.
    EXPECT_EQ(city->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>("cmbVariety")->currentIndex(), -1);
    auto* cert = Child<QComboBox>("cmbCertType");
    ASSERT_EQ(cert->count(), 3);
    EXPECT_EQ(cert->itemText(0), "");
    EXPECT_EQ(cert->itemText(2), "护照");
    EXPECT_EQ(Child<QComboBox>("cmbGoldForward")->itemText(1), "首饰加工");
    EXPECT_EQ(Child<QLineEdit>("lePsw")->echoMode(), QLineEdit::Password);
    for (const char* digitsOnly : {"leTel", "leWeight"}) {
        QString text = QStringLiteral("12a");
        int pos = 0;
        // Invalid, not Intermediate, is what makes a QLineEdit refuse the keystroke, so a letter
        // never gets into the field.
        EXPECT_EQ(Child<QLineEdit>(digitsOnly)->validator()->validate(text, pos), QValidator::Invalid) << digitsOnly;
        text = QStringLiteral("1380");
        EXPECT_EQ(Child<QLineEdit>(digitsOnly)->validator()->validate(text, pos), QValidator::Acceptable);
    }
    EXPECT_TRUE(SentOf("5101").empty()) << "nothing is listed on opening";
}

TEST_F(TakeGoodPanel, ListsTheApplicationsOfTheDates)
{
    Build();
    GtTableWidget* table = panel->Table();
    List();
    const std::vector<StrMap> sent = SentOf("5101");
    ASSERT_EQ(sent.size(), 1u);
    // The session's account goes out twice, as acct_no and as app_record.
    ExpectFields(sent[0], {{"oper_flag", "1"},
                           {"start_date", "20231229"},
                           {"end_date", "20240105"},
                           {"acct_no", "1000000001"},
                           {"app_record", "1000000001"},
                           {"cust_id", "C0016001"}});
    // Answer order; the warehouse by its name (none for an unknown one), the
    // state by the column file's code table.
    EXPECT_EQ(table->GetCellText(1, "take_man"), "李四");
    EXPECT_EQ(table->GetCellText(0, "stor_id"), "上海一号库");
    EXPECT_EQ(table->GetCellText(3, "stor_id"), "");
    EXPECT_EQ(table->GetCellText(0, "stat"), "申请成功");
    EXPECT_EQ(table->GetCellText(0, "variety_id"), "黄金99.99");

    // Every one of the 22 cells comes from its own field.
    std::vector<std::string> keys;
    // The keys are read from the table itself and each value is "v" plus its key, so two swapped
    // columns would show up: take_man must read "vtake_man". Only stor_id needs a real code, since
    // an unknown warehouse gives an empty cell.
    table->AppendColumnIds(keys);
    ASSERT_EQ(keys.size(), 22u);
    std::vector<std::string> values;
    for (const std::string& key : keys)
        values.push_back(key == "stor_id" ? "B01" : "v" + key);
    comm.answers["5101"] = {0, "00000000", "#rsp_msg=ok#htm_take_sheet_detail=" + TableText(keys, {values}) + "#"};
    Click("btnQuery");
    ASSERT_EQ(table->rowCount(), 1);
    for (const std::string& key : keys)
        EXPECT_EQ(table->GetCellText(0, key), key == "stor_id" ? "北京库" : "v" + key) << key;
    // Puts the four-row answer back, because the row counts further down rely on it.
    comm.answers["5101"] = {0, "00000000", storagetest::PickupListAnswer()};
    List();

    // A start after the end keeps the list and sends nothing; equal dates list that day.
    const size_t lists = SentOf("5101").size();
    // One day past the end date of 2024-01-05, the smallest reversed range.
    Child<QDateEdit>("dtStart")->setDate(QDate(2024, 1, 6));
    EXPECT_EQ(Boxes([&] { Click("btnQuery"); }), std::vector<std::string>{"开始日期不能大于结束日期!"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(SentOf("5101").size(), lists);
    Child<QDateEdit>("dtStart")->setDate(QDate(2024, 1, 5));
    List();
    EXPECT_EQ(SentOf("5101").back().at("start_date"), "20240105");

    // No rows: the box; a failure: an empty list and no box of the panel's own.
    comm.answers["5101"] = {0, "00000000", "#rsp_msg=ok#htm_take_sheet_detail=#"};
    EXPECT_EQ(Boxes([&] { Click("btnQuery"); }), std::vector<std::string>{"当前无记录"});
    EXPECT_EQ(table->rowCount(), 0);
    comm.answers["5101"] = {0, "00000000", storagetest::PickupListAnswer()};
    // The table is filled again first; otherwise the 0 rows after the failure would merely be left
    // over from the empty answer above.
    List();
    comm.answers["5101"] = {0, "HJ510199", ""};
    EXPECT_TRUE(Boxes([&] { Click("btnQuery"); }).empty());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(TakeGoodPanel, LendNumberComesFromTheBus)
{
    Build();
    auto* type = Child<QComboBox>("cmbType");
    auto* lendNo = Child<QLineEdit>("leLendNo");
    const std::string chosen = "LC202401050006";
    // The message carries the address of the string, so the string must outlive its delivery. On
    // the panel's own thread the form has changed by the time Publish() returns, and the next
    // lines check it without waiting.
    CMessageBus::Instance().Publish(StorageBusMsg::kLendNoChosen, reinterpret_cast<WPARAM>(&chosen), 0, 1);
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_TRUE(lendNo->isEnabled());
    EXPECT_EQ(lendNo->text(), "LC202401050006");
    type->setCurrentIndex(0);
    EXPECT_FALSE(lendNo->isEnabled());
    // Going back to the ordinary type clears the number as well as locking the field, so no old
    // number stays behind.
    EXPECT_EQ(lendNo->text(), "");
    type->setCurrentIndex(1);
    EXPECT_TRUE(lendNo->isEnabled());

    // From another thread the number arrives through the panel's own thread.
    const std::string later = "LC2";
    std::thread([&] {
        CMessageBus::Instance().Publish(StorageBusMsg::kLendNoChosen, reinterpret_cast<WPARAM>(&later), 0, 1);
    }).join();
    // The publishing thread has already ended, yet the text may not have changed. The wait lets
    // the panel's thread handle the message, and `later` stays alive meanwhile.
    EXPECT_TRUE(WaitUntil([&] { return lendNo->text() == "LC2"; }, 2000));

    // Gone with the panel.
    panel.reset();
    // There is no result to compare: the point is that the message no longer reaches the destroyed
    // panel.
    CMessageBus::Instance().Publish(StorageBusMsg::kLendNoChosen, reinterpret_cast<WPARAM>(&chosen), 0, 1);
}

// "租借编号查询" runs the picker over the panel; its choice fills the form.
TEST_F(TakeGoodPanel, PickerChoiceFillsTheForm)
{
    comm.answers["5107"] = {0, "00000000",
                            "#rsp_msg=ok#htm_lend_flow_detail=" +
                                TableText({"lend_check_no", "local_lend_no", "lend_no"}, {{"LC9", "L9", "LN9"}}) + "#"};
    Build();
    panel->show();
    bool picked = false;
    // The click below returns only after the picker has closed, so the steps inside the picker
    // must be scheduled beforehand. They run from the picker's event loop, and the locals they
    // capture are still alive then.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* picker = qobject_cast<CLendNoQureyDlg*>(w);
            if (!picker || !picker->isVisible())
                continue;
            EXPECT_EQ(picker->parentWidget(), panel.get());
            picker->findChild<QPushButton*>(QStringLiteral("btnQuery"))->click();
            picker->LendTable()->selectRow(0);
            picker->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            picked = true;
        }
    });
    Click("btnQueryLendNo");
    // Tells a picker that was never found from one whose choice did not reach the form.
    EXPECT_TRUE(picked);
    EXPECT_EQ(Child<QComboBox>("cmbType")->currentIndex(), 1);
    EXPECT_EQ(Child<QLineEdit>("leLendNo")->text(), "LC9");
}

TEST_F(TakeGoodPanel, CancelAndPasswordRefuseWhatTheyCannotAct)
{
    Build();
    List();
    GtTableWidget* table = panel->Table();
    // Counts requests of every code, so that no refused click can send anything unnoticed.
    const size_t listed = comm.sent.size();
    // Goes through the selection model to add up rows, as {0, 2} needs two selected at once. The
    // Rows flag widens the index in column 0 to the whole row, and clearing first keeps the cases
    // apart.
    const auto select = [&](std::vector<int> rows) {
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    const struct
    {
        const char* button;
        std::vector<int> rows;
        const char* box;
    } cases[] = {
        {"btnCancel", {}, "当前没有选中项！"},
        {"btnModifyPsw", {}, "当前没有选中项！"},
        {"btnCancel", {0, 2}, "撤销提货仅支持选中一个，当前选中过多！"},
        {"btnModifyPsw", {0, 2}, "修改密码仅支持选中一个，当前选中过多！"},
        {"btnCancel", {1}, "提货单号为空！"},
        {"btnModifyPsw", {1}, "该提货单没有申请成功，不能修改密码！"},  // no sheet number, pending
        {"btnModifyPsw", {2}, "该提货单没有申请成功，不能修改密码！"},  // cancelled
    };
    // The number of selected rows is checked before the content of the row. On row 1 the two
    // buttons then differ: cancelling stops at the missing number, the password change at the
    // state.
    for (const auto& c : cases) {
        select(c.rows);
        EXPECT_EQ(Boxes([&] { Click(c.button); }), std::vector<std::string>{c.box}) << c.button << " " << c.box;
        EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    }
    EXPECT_EQ(comm.sent.size(), listed);
}

TEST_F(TakeGoodPanel, CancelAsksThenSendsAndListsAgain)
{
    Build();
    List();
    GtTableWidget* table = panel->Table();
    table->selectRow(2);
    // The `false` declines the question. The row stays selected, so the next click asks about T3
    // again.
    EXPECT_EQ(Boxes([&] { Click("btnCancel"); }, false), std::vector<std::string>{"确实要撤销对[T3]的申请吗？"});
    EXPECT_EQ(titles, std::vector<std::string>{"确认"});
    EXPECT_EQ(SentOf("5101").size(), 1u) << "declined: nothing sent";

    EXPECT_EQ(Boxes([&] { Click("btnCancel"); }),
              (std::vector<std::string>{"确实要撤销对[T3]的申请吗？",
                                        "已向交易所发送撤销提货申请，您可点击查询按钮重新查询提货申请列表！"}));
    std::vector<StrMap> sent = SentOf("5101");
    ASSERT_EQ(sent.size(), 3u) << "the cancel, then the list";
    // Index 0 is the first listing, 1 the cancel and 2 the new listing. The row is named by
    // local_sheet_no; its empty sheet_no does not stop the cancel.
    ExpectFields(sent[1], {{"oper_flag", "3"},
                           {"local_sheet_no", "T3"},
                           {"take_man", "赵六"},
                           {"sheet_no", ""},
                           {"acct_no", "1000000001"},
                           {"cust_id", "C0016001"}});
    EXPECT_EQ(sent[2].at("oper_flag"), "1");
    EXPECT_EQ(table->rowCount(), 4);

    // A refused cancel lists nothing again and adds no box of the panel's own.
    table->selectRow(0);
    comm.answers["5101"] = {0, "HJ510101", ""};
    EXPECT_EQ(Boxes([&] { Click("btnCancel"); }), std::vector<std::string>{"确实要撤销对[T1]的申请吗？"});
    // Three requests so far plus the refused cancel. A fifth would mean that the panel had listed
    // again.
    EXPECT_EQ(SentOf("5101").size(), 4u);
    EXPECT_EQ(table->rowCount(), 4);
}

// Stands in for the customer-service area by recording the calls. It is installed for just its own
// lifetime, and the destructor restores the state without a service, so later tests meet the "not
// open" box again.
class RecordingPasswordService : public PickupPasswordServices
{
public:
    RecordingPasswordService() { Install(this); }
    ~RecordingPasswordService() override { Install(nullptr); }
    void ChangePickupPassword(QWidget* parent, const std::string& sheetNo) override
    {
        calls.push_back({parent, sheetNo});
    }
    std::vector<std::pair<QWidget*, std::string>> calls;
};

TEST_F(TakeGoodPanel, AcceptedSheetGoesToThePasswordService)
{
    Build();
    List();
    panel->Table()->selectRow(0);
    // Without the customer-service area: the box of a function not open.
    EXPECT_EQ(Boxes([&] { Click("btnModifyPsw"); }), std::vector<std::string>{"该功能暂未开放"});
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});

    RecordingPasswordService service;
    // The raw code "1" in the state cell counts as accepted as well.
    panel->Table()->SetCellText(3, "stat", "1");
    for (const int row : {0, 3}) {
        panel->Table()->selectRow(row);
        EXPECT_TRUE(Boxes([&] { Click("btnModifyPsw"); }).empty());
    }
    // The panel passes itself as parent and the sheet_no of the row, TS1 rather than the local
    // number T1.
    const std::vector<std::pair<QWidget*, std::string>> expected = {{panel.get(), "TS1"}, {panel.get(), "TS4"}};
    EXPECT_EQ(service.calls, expected);
    // Only the listing from the start: the panel leaves the change to the service and does not
    // refresh the list afterwards.
    EXPECT_EQ(SentOf("5101").size(), 1u);
}

}  // namespace
