// The declaration detail table: the row checks (first failure wins), the
// rows collected into a request's detail list, duplicates, the Delete
// button, the tips of the variety announced last and the account pushed
// into every row.

#include <gtest/gtest.h>

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the detail table and its row editors as widgets, over the warehouse and variety tables
// they look ids up in. Rows built by Row go into the table through AddRow, or into a lone editor
// through SetDetail, and come back through GetDetail or GetDetails. Actions that may raise message
// boxes run inside Boxes, so a refusal is judged by its text. The lookup data is shared between
// editors, so a case that empties it has to be followed by a reload.
constexpr const char* kAcct = "1000000001";

// The first three arguments are all strings, so a swapped pair compiles and shows up only as a
// failed check. The order is account, warehouse, variety.
EntrDetailRow Row(const std::string& acct, const std::string& stor, const std::string& variety, int weight)
{
    EntrDetailRow row;
    row.acct_no = acct;
    row.stor_id = stor;
    row.variety_id = variety;
    row.weight = weight;
    return row;
}

// The three tips: minimum, step and unit.
std::string Tips(const LendEntrInfo& table)
{
    // Joined by single blanks so that one comparison covers all three labels: "- - -" means that
    // each of them shows a lone dash.
    return table.MinWeightTip()->text().toStdString() + " " + table.StepTip()->text().toStdString() + " " +
           table.UnitTip()->text().toStdString();
}

// gtest builds a new fixture for each test, so `table` starts without rows and no test depends on
// what another one added.
class DetailTable : public storagetest::StorageFixture
{
protected:
    // The boxes shown while `action` runs.
    std::vector<std::string> Boxes(const std::function<void()>& action)
    {
        // The answerer has to exist before the action runs, as a box waiting for a user would
        // block the test.
        RfqBoxAnswerer answerer;
        action();
        for (const auto& box : answerer.boxes)
            EXPECT_EQ(box.title, "提示");
        return answerer.Texts();
    }

    // As a member of the derived class it is destroyed before the base fixture, so the widgets are
    // gone when the base cleans up.
    LendEntrInfo table;
};

TEST_F(DetailTable, RowChecksStopAtTheFirstFailure)
{
    struct Case
    {
        const char* what;
        int kind;
        EntrDetailRow row;
        std::function<void()> before;  // reference data of the case, before the row is built
        std::string message;           // empty: valid
        // Null means that the focus is not looked at for this case.
        const char* focus;             // object name of the field that gets the focus
    };
    const std::function<void()> none;
    // A step counts from the minimum, not from zero: Au50g has minimum 50 and step 100, so 150
    // passes (150 - 50 = 100) and 100 fails (100 - 50 = 50). Pt12 at 49 passes because 49 - 25 =
    // 24 is two steps of 12. 999 g of Au99.99 breaks both minimum and step and reports the
    // minimum, which fixes the order of these two checks.
    const Case cases[] = {
        // The account is the customer's as the server gives it, never typed.
        {"no account", 1, Row("", "S01", "Au99.99", 0), none, "请填写正确的客户号，客户号必须为10位数字！", "leAcctNo"},
        {"a six-digit account", 1, Row("880001", "S01", "Au99.99", 1000), none, "", nullptr},
        {"no warehouse", 1, Row(kAcct, "S01", "Au99.99", 1000), [] { LoadStores({}); }, "请选择仓库！", "cmbStore"},
        {"no variety", 1, Row(kAcct, "S01", "Au99.99", 1000), [] { LoadVarieties({}); }, "请选择交割品种！", "cmbVariety"},
        // Ids the tables lack are never taken for their first entries.
        {"an unknown warehouse", 1, Row(kAcct, "X09", "Au99.99", 1000), none, "请选择仓库！", "cmbStore"},
        {"an unknown variety", 1, Row(kAcct, "S01", "Pd99.95", 1000), none, "请选择交割品种！", "cmbVariety"},
        {"weight 0", 1, Row(kAcct, "S01", "Au99.99", 0), none, "请输入有效重量！", "spbWeight"},
        {"below the minimum", 1, Row(kAcct, "S01", "Au99.99", 999), none, "标准重量小于最小租借重量！", "spbWeight"},
        {"off the step", 1, Row(kAcct, "S01", "Au99.99", 1999), none, "标准重量不满足步长要求！", "spbWeight"},
        {"the minimum", 1, Row(kAcct, "S01", "Au99.99", 1000), none, "", nullptr},
        {"one step more", 1, Row(kAcct, "B01", "Au99.99", 2000), none, "", nullptr},
        {"step from the minimum", 2, Row(kAcct, "S01", "Au50g", 150), none, "", nullptr},
        {"off a step from the minimum", 2, Row(kAcct, "S01", "Au50g", 100), none, "标准重量不满足步长要求！", "spbWeight"},
        {"cancel below the minimum", 3, Row(kAcct, "S01", "Au99.99", 500), none, "标准重量小于最小注销重量", "spbWeight"},
        {"return below the minimum", 0, Row(kAcct, "S01", "Au99.99", 500), none, "标准重量小于最小还金重量！", "spbWeight"},
        {"pledge below the minimum", 2, Row(kAcct, "S01", "Au99.99", 500), none, "标准重量小于最小质押重量！", "spbWeight"},
        // A step of 12.5 g counts as 12 g; a variety without a step checks
        // only its minimum (a division by it would stop the program).
        {"truncated step", 1, Row(kAcct, "S01", "Pt12", 49), none, "", nullptr},
        {"no step, any weight", 1, Row(kAcct, "S01", "Ag0", 31), none, "", nullptr},
        {"no step, below the minimum", 1, Row(kAcct, "S01", "Ag0", 29), none, "标准重量小于最小租借重量！", "spbWeight"},
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        // The kind decides the wording of the minimum message: 500 g of Au99.99 is refused under
        // kinds 0, 2 and 3 with three different texts.
        LendEntrDetailDlg editor(c.kind);
        editor.SetDetail(c.row, false);
        bool valid = false;
        const auto boxes = Boxes([&] { valid = editor.CheckInput(); });
        EXPECT_EQ(valid, c.message.empty()) << c.what;
        EXPECT_EQ(boxes, c.message.empty() ? std::vector<std::string>() : std::vector<std::string>{c.message})
            << c.what;
        if (c.focus) {
            // focusWidget() gives the child that last asked for the focus even if the window was
            // never shown, so no show() is needed. The assertion guards the dereference below.
            ASSERT_NE(editor.focusWidget(), nullptr) << c.what;
            EXPECT_EQ(editor.focusWidget()->objectName().toStdString(), c.focus) << c.what;
        }
        // Two cases empty one of these tables, so both are loaded again after each case; otherwise
        // the next editor would be built without entries to choose from.
        LoadStores({{"S01", "上海一号库"}, {"B01", "北京库"}});
        LoadVarieties({{"Au99.99", "黄金99.99", "1000", "1000", "g"}, {"Au50g", "黄金50g", "50", "100", "g"},
                       {"Pt12", "铂金12", "25", "12.5", "oz"}, {"Ag0", "白银无步长", "30", "0", "kg"}});
    }

    // A variety the table does not know: named, the focus stays.
    LendEntrDetailDlg editor(1);
    // The entry goes into the combo box only, not into the variety table. The row therefore passes
    // the check for a chosen variety and fails later, when its minimum and step are looked up.
    editor.VarietyCombo()->AddItem("铂金", "Pt99.95");
    editor.SetDetail(Row(kAcct, "S01", "Pt99.95", 1000), false);
    EXPECT_EQ(Boxes([&] { editor.CheckInput(); }), std::vector<std::string>{"获取交割品种Pt99.95信息失败！"});
    EXPECT_EQ(editor.focusWidget(), nullptr);
}

TEST_F(DetailTable, EditorShowsAndReadsARow)
{
    table.SetKind(EntrDetailKind::kImpawnCancel);
    LendEntrDetailDlg* editor = table.AddRow(Row(kAcct, "B01", "Au50g", 150), true, false);
    EXPECT_EQ(editor->WeightLabel()->text().toStdString(), "注销标准重量");
    EXPECT_TRUE(editor->AcctNoEdit()->isReadOnly());
    // A Qt combo box has no read-only state of its own, so a read-only row disables it, while the
    // weight box is set read-only.
    EXPECT_FALSE(editor->StoreCombo()->isEnabled());
    EXPECT_TRUE(editor->WeightBox()->isReadOnly());
    EntrDetailRow read;
    editor->GetDetail(read);
    EXPECT_EQ(read.acct_no, kAcct);
    EXPECT_EQ(read.stor_id, "B01");
    EXPECT_EQ(read.variety_id, "Au50g");
    EXPECT_EQ(read.weight, 150);

    // An empty row starts on the first warehouse and variety.
    EntrDetailRow empty;
    table.AddRow(EntrDetailRow(), false, false)->GetDetail(empty);
    EXPECT_EQ(empty.stor_id, "S01");
    EXPECT_EQ(empty.variety_id, "Au99.99");
    EXPECT_EQ(empty.weight, 0);
}

// An unknown id is kept visible for the user but reads back as an empty string, so it cannot slip
// into a request as if it had been chosen.
TEST_F(DetailTable, UnknownWarehouseAndVarietyShowTheirIds)
{
    for (const bool readOnly : {true, false}) {
        LendEntrDetailDlg* editor = table.AddRow(Row(kAcct, "X09", "Pd99.95", 1000), readOnly, false);
        EXPECT_EQ(editor->StoreCombo()->currentText().toStdString(), "X09") << readOnly;
        EXPECT_EQ(editor->VarietyCombo()->currentText().toStdString(), "Pd99.95") << readOnly;
        EntrDetailRow read;
        editor->GetDetail(read);
        EXPECT_EQ(read.stor_id, "") << readOnly;
        EXPECT_EQ(read.variety_id, "") << readOnly;
        EXPECT_EQ(Tips(table), "- - -") << readOnly;
    }
    // A known pair beside them is shown and read as it is.
    EntrDetailRow known;
    table.AddRow(Row(kAcct, "B01", "Au50g", 150), true, false)->GetDetail(known);
    EXPECT_EQ(known.stor_id, "B01");
    EXPECT_EQ(known.variety_id, "Au50g");

    CAlmList list;
    int32_t total = 0;
    // Both rows with unknown ids are unfit, yet one box appears: collecting stops at the first bad
    // row. That row lacks warehouse and variety alike, and the warehouse is reported first.
    EXPECT_EQ(Boxes([&] { EXPECT_EQ(table.GetDetails(list, total), -1); }), std::vector<std::string>{"请选择仓库！"});
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(DetailTable, GetDetailsCollectsTheRows)
{
    CAlmList list;
    // 77 is a marker: an empty table returns 0 and leaves the total alone. The later 4000, not
    // 4077, shows that the total is overwritten rather than added to.
    int32_t total = 77;
    EXPECT_EQ(table.GetDetails(list, total), 0);
    EXPECT_EQ(total, 77);
    EXPECT_EQ(list.Count(), 0u);

    table.AddRow(Row(kAcct, "S01", "Au99.99", 1000), false, false);
    table.AddRow(Row(kAcct, "B01", "Au99.99", 3000), false, false);
    EXPECT_EQ(table.GetDetails(list, total), 2);
    EXPECT_EQ(total, 4000);
    ASSERT_EQ(list.Count(), 2u);
    // Each row becomes a child list of five items, the first one empty; the weight travels as
    // text.
    const std::vector<std::vector<std::string>> expected = {{"", kAcct, "S01", "Au99.99", "1000"},
                                                            {"", kAcct, "B01", "Au99.99", "3000"}};
    for (size_t i = 0; i < 2; ++i) {
        const CAlmList child = list.GetChild(i);
        ASSERT_EQ(child.Count(), 5u);
        for (size_t item = 0; item < 5; ++item)
            EXPECT_EQ(child.GetString(item), expected[i][item]) << i << " " << item;
    }
    // Each item is followed by ｜ and each row by ∧, so the empty first item shows up as a leading
    // ｜.
    EXPECT_EQ(list.ToString(), "｜1000000001｜S01｜Au99.99｜1000｜∧｜1000000001｜B01｜Au99.99｜3000｜∧");
}

TEST_F(DetailTable, DuplicatesAndInvalidRowsAppendNothing)
{
    table.AddRow(Row(kAcct, "S01", "Au99.99", 1000), false, false);
    // The weights differ, but account, warehouse and variety agree, and that is enough for a
    // duplicate. The same variety in another warehouse is accepted, as the collecting test shows.
    table.AddRow(Row(kAcct, "S01", "Au99.99", 2000), false, false);
    CAlmList list;
    int32_t total = 5;
    int result = 0;
    EXPECT_EQ(Boxes([&] { result = table.GetDetails(list, total); }),
              std::vector<std::string>{LendEntrInfo::kDuplicateMessage});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(total, 5);

    // Valid rows whose grams sum beyond the total's field are refused whole;
    // up to its largest value they go.
    const struct
    {
        const char* lastVariety;
        int lastWeight;
        int result;
        std::vector<std::string> boxes;
        int32_t total;
    } sums[] = {
        {"Au50g", 999999050, -1, {LendEntrInfo::kTotalTooLargeMessage}, 5},
        {"Ag0", 147485647, 3, {}, INT32_MAX},
    };
    // The first two rows give 1999998000. Adding 147485647 makes exactly 2147483647, INT32_MAX,
    // and is accepted; adding 999999050 makes 2999997050 and is refused. Each single weight
    // satisfies its variety's minimum and step, so only the sum can fail.
    for (const auto& sum : sums) {
        LendEntrInfo rows;
        rows.AddRow(Row(kAcct, "S01", "Au99.99", 999999000), false, false);
        rows.AddRow(Row(kAcct, "B01", "Au99.99", 999999000), false, false);
        rows.AddRow(Row(kAcct, "S01", sum.lastVariety, sum.lastWeight), false, false);
        CAlmList collected;
        // Set back to the marker so that a refusal can be seen to leave the caller's total
        // untouched.
        total = 5;
        EXPECT_EQ(Boxes([&] { result = rows.GetDetails(collected, total); }), sum.boxes) << sum.lastWeight;
        EXPECT_EQ(result, sum.result) << sum.lastWeight;
        EXPECT_EQ(total, sum.total) << sum.lastWeight;
        EXPECT_EQ(collected.Count(), sum.result < 0 ? 0u : 3u) << sum.lastWeight;
    }

    // Three rows, the second invalid: only its message, the third unchecked.
    LendEntrInfo three;
    three.AddRow(Row(kAcct, "S01", "Au99.99", 1000), false, false);
    // 1500 is 500 above the minimum, half a step. The third row has weight 0 and would raise a box
    // of its own if it were reached.
    three.AddRow(Row(kAcct, "B01", "Au99.99", 1500), false, false);
    three.AddRow(Row("1", "S01", "Au50g", 0), false, false);
    EXPECT_EQ(Boxes([&] { result = three.GetDetails(list, total); }),
              std::vector<std::string>{"标准重量不满足步长要求！"});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(DetailTable, DeleteNeedsTwoRows)
{
    table.SetAcctNo(kAcct);
    table.AddButton()->click();
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_FALSE(table.DelButton()->isEnabled());
    // Clicking a cell must not enable the button while only one row is left.
    table.on_tableWidget_cellClicked(0, 0);
    EXPECT_FALSE(table.DelButton()->isEnabled());
    table.AddButton()->click();
    EXPECT_TRUE(table.DelButton()->isEnabled());

    // The weight marks the second row, so the value left after the deletion tells which row went
    // and that the survivor moved up to index 0.
    table.RowEditor(1)->WeightBox()->setValue(4000);
    table.Table()->setCurrentCell(0, 0);
    table.DelButton()->click();
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Table()->rowCount(), 1);
    EXPECT_EQ(table.RowEditor(0)->WeightBox()->value(), 4000) << "the current row went";
    EXPECT_FALSE(table.DelButton()->isEnabled());
    // click() does nothing on a disabled button, so it is enabled by hand to reach the handler
    // with no current cell.
    table.DelButton()->setEnabled(true);
    table.Table()->setCurrentCell(-1, -1);
    table.DelButton()->click();
    EXPECT_EQ(table.RowCount(), 1) << "nothing without a current row";
}

TEST_F(DetailTable, TipsFollowTheVarietyAnnouncedLast)
{
    // Plain text keeps Qt from taking markup in a label's text for formatting.
    EXPECT_EQ(table.MinWeightTip()->textFormat(), Qt::PlainText);
    EXPECT_EQ(table.UnitTip()->textFormat(), Qt::PlainText);
    auto tips = [this] { return Tips(table); };
    LendEntrDetailDlg* first = table.AddRow(Row(kAcct, "S01", "Au99.99", 1000), false, false);
    EXPECT_EQ(tips(), "最小租借重量：1000 租借步长：1000 单位:克");
    table.SetKind(EntrDetailKind::kImpawn);
    LendEntrDetailDlg* second = table.AddRow(Row(kAcct, "S01", "Pt12", 25), false, false);
    // The tip shows the step as 12.5, although the weight check counts it as 12. The unit oz
    // appears as it is, whereas g and kg are shown in Chinese.
    EXPECT_EQ(tips(), "最小质押重量：25 质押步长：12.5 单位:oz");
    // The first row's weight box takes the focus: its variety again.
    QFocusEvent focusIn(QEvent::FocusIn);
    // The event is sent directly because a window that is not shown gets no real focus. sendEvent
    // returns after delivery, so the tips can be read at once.
    QApplication::sendEvent(first->WeightBox(), &focusIn);
    EXPECT_EQ(tips(), "最小质押重量：1000 质押步长：1000 单位:克");
    second->VarietyCombo()->SetCurrentByData("Ag0");
    EXPECT_EQ(tips(), "最小质押重量：30 质押步长：0 单位:千克");
    table.UpdateTips("Pt99.95");
    EXPECT_EQ(tips(), "- - -");
}

TEST_F(DetailTable, AccountGoesIntoEveryRow)
{
    table.AddRow(Row("2000000001", "S01", "Au99.99", 1000), false, false);
    table.AddRow(Row("2000000002", "B01", "Au99.99", 1000), false, false);
    // Replaces the differing accounts of existing rows and is remembered for rows the Add button
    // creates later; AddRow with a false last argument keeps the row's own account, here an empty
    // one.
    table.SetAcctNo(kAcct);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(table.RowEditor(row)->AcctNoEdit()->text().toStdString(), kAcct) << row;
    table.AddButton()->click();
    EXPECT_EQ(table.RowEditor(2)->AcctNoEdit()->text().toStdString(), kAcct);
    table.AddRow(EntrDetailRow(), false, false);
    EXPECT_EQ(table.RowEditor(3)->AcctNoEdit()->text().toStdString(), "") << "not copied unless asked";
}

TEST_F(DetailTable, ToolsCanBeHidden)
{
    // isVisible() is false for children of a hidden window, so without show() the hidden checks
    // would pass for the wrong reason and the last one would fail.
    table.show();
    table.SetToolsVisible(false);
    EXPECT_FALSE(table.AddButton()->isVisible());
    EXPECT_FALSE(table.MinWeightTip()->isVisible());
    table.SetToolsVisible(true);
    EXPECT_TRUE(table.DelButton()->isVisible());
}

}  // namespace
