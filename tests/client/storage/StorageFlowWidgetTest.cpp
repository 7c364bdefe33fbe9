// The storage flow list: the shipped column files, the row buttons each list
// shows and the states that enable them, refills, the table kept in record
// order, and the two tables scrolling and selecting together.

#include <gtest/gtest.h>

#include "tests/client/storage/StorageTestSupport.h"

#include "client/storage/FlowButtons.h"
#include "client/storage/LendOperWidget.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace FlowButtons;

// Ordered by bit: the loops below advance the index once per left shift from kView to kDel, so
// entry 0 belongs to kView and the last to kDel. A new button bit needs its caption at the
// matching position, or later captions shift.
const char* const kCaptions[] = {"查看", "修改", "提交", "撤销", "还金", "注销", "删除"};

// Captions of the buttons a strip shows, or enables (of those shown).
std::string Captions(const LendOperWidget& strip, bool enabledOnly)
{
    std::string out;
    // Each bit from kView to kDel must have a button in the strip, hidden or not, because the
    // pointer is used without a null check.
    for (unsigned b = kView, i = 0; b <= kDel; b <<= 1, ++i) {
        const QPushButton* button = strip.Button(b);
        // isHidden() reads the button's own state; isVisible() would be false for all buttons as
        // long as the strip itself is not on screen.
        if (!button->isHidden() && (!enabledOnly || button->isEnabled()))
            out += std::string(out.empty() ? "" : " ") + kCaptions[i];
    }
    return out;
}

// Renders a mask in the same text form as the strip overload, so both compare against the same
// kind of string: kView | kRevoke gives "查看 撤销". Bits above kDel are dropped.
std::string Captions(unsigned buttons)
{
    std::string out;
    for (unsigned b = kView, i = 0; b <= kDel; b <<= 1, ++i)
        if (buttons & b)
            out += std::string(out.empty() ? "" : " ") + kCaptions[i];
    return out;
}

// Lend rows by (local_lend_no, lend_stat, check_stat).
CAlmRecordSet LendRows(const std::vector<std::vector<std::string>>& rows)
{
    return Table({"local_lend_no", "lend_stat", "check_stat"}, rows);
}

class FlowList : public storagetest::StorageFixture
{
protected:
    // Records the rows its buttons hand over.
    struct RecordingList : StorageFlowWidget
    {
        // Kept in call order, so one comparison checks which action ran, for which row, how often
        // and in what sequence.
        std::vector<std::pair<std::string, int>> actions;
        // The overrides do not call the base handlers, so a click ends in this record and starts
        // no real operation.
        void HandleBtnViewClicked(int row) override { actions.emplace_back("view", row); }
        void HandleBtnPaybackClicked(int row) override { actions.emplace_back("payback", row); }
        void HandleBtnDelClicked(int row) override { actions.emplace_back("delete", row); }
        void HandleBtnModifyClicked(int row) override { actions.emplace_back("modify", row); }
        void HandleBtnCancelClicked(int row) override { actions.emplace_back("cancel", row); }
        void HandleBtnSubmitClicked(int row) override { actions.emplace_back("submit", row); }
        void HandleBtnRevokeClicked(int row) override { actions.emplace_back("revoke", row); }
    };

    static int Strips(const StorageFlowWidget& list)
    {
        // A widget released with deleteLater() stays a child until its deferred delete event is
        // handled, and no event loop runs here. Without this flush, strips from an earlier fill
        // could still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list.OperColumn()->findChildren<LendOperWidget*>().size();
    }

    RecordingList list;
};

TEST(FlowButtonRules, StatesEnableButtons)
{
    // States compare as exact text: "01", " 1" and "1 " all miss the rules for "1" and leave only
    // view. For state "6" with check "2", flag "2" adds the cancel button to payback, while check
    // "1" takes both away.
    const struct
    {
        const char* state;
        const char* check;
        const char* flag;
        const char* enabled;
    } cases[] = {
        {"1", "1", "", "查看 修改 删除"},
        {"1", "3", "", "查看 修改 删除"},
        {"2", "2", "", "查看 提交 删除"},
        {"3", "2", "", "查看 撤销"},
        {"4", "2", "", "查看 修改"},
        {"6", "2", "1", "查看 还金"},
        {"6", "2", "2", "查看 还金 注销"},
        {"6", "1", "2", "查看"},
        {"7", "2", "2", "查看"},
        {"01", "1", "", "查看"},
        {" 1", "1", "", "查看"},
        {"1 ", "1", "", "查看"},
        {"", "", "", "查看"},
        {"2", "", "", "查看"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Captions(EnabledButtons(c.state, c.check, c.flag)), c.enabled)
            << c.state << "/" << c.check << "/" << c.flag;
}

TEST(FlowButtonRules, EachListKindReadsItsOwnStateField)
{
    const std::pair<int, const char*> kinds[] = {
        {kLendReturn, "c_lend_stat"}, {kLend, "lend_stat"}, {kImpawn, "impawn_stat"}, {kImpawnCancel, "c_impawn_stat"}};
    for (const auto& [kind, field] : kinds) {
        // State 3 with check 2 enables revoke, which the view-only fallback lacks, so the result
        // tells whether the field was read. The modulo wraps the neighbouring kind back into 0 to
        // 3.
        EXPECT_EQ(EnabledButtons(kind, {{field, "3"}, {"check_stat", "2"}}), kView | kRevoke) << kind;
        // Another kind's state field is not this kind's.
        EXPECT_EQ(EnabledButtons((kind + 1) % 4, {{field, "3"}, {"check_stat", "2"}}), kView) << kind;
    }
    // Kinds just outside 0 to 3 do not fall back to the lend field, although the record holds a
    // state that would enable revoke.
    EXPECT_EQ(EnabledButtons(4, {{"lend_stat", "3"}, {"check_stat", "2"}}), kView);
    EXPECT_EQ(EnabledButtons(-1, {{"lend_stat", "3"}, {"check_stat", "2"}}), kView);
}

TEST_F(FlowList, ShowsTheRecordsWithAStripPerRow)
{
    list.SetListInfo(kLend, kSetLend, "LendFlow");
    // Tied to the LendFlow column file: adding or removing a column there changes this number.
    EXPECT_EQ(list.Table()->columnCount(), 29);
    EXPECT_EQ(list.OperColumn()->horizontalHeaderItem(0)->text().toStdString(), "操作");
    EXPECT_EQ(list.OperColumn()->width(), StorageFlowWidget::kOperColumnWidth);
    EXPECT_EQ(list.OperColumn()->columnWidth(0), StorageFlowWidget::kOperColumnWidth);

    // The records carry only three of the list's columns, and the fill must cope with the others
    // being absent.
    list.FillList(LendRows({{"L1", "6", "2"}, {"L2", "1", "3"}, {"L3", "01", "1"}}));
    ASSERT_EQ(list.Table()->rowCount(), 3);
    ASSERT_EQ(list.OperColumn()->rowCount(), 3);
    EXPECT_EQ(list.Table()->GetCellText(0, "local_lend_no"), "L1");
    // The cell shows the text for code "6", whereas the enabling rules work on the code itself.
    EXPECT_EQ(list.Table()->GetCellText(0, "lend_stat"), "已生效");
    EXPECT_EQ(list.Records().GetString(2, "local_lend_no"), "L3");
    // What is shown comes from the button set and is the same for each row; what is enabled comes
    // from the row's record. L1 with 6/2 gets payback, L2 with 1/3 gets modify and delete.
    const struct
    {
        const char* shown;
        const char* enabled;
    } rows[] = {{"查看 修改 提交 撤销 还金 删除", "查看 还金"},
                {"查看 修改 提交 撤销 还金 删除", "查看 修改 删除"},
                {"查看 修改 提交 撤销 还金 删除", "查看"}};
    for (int row = 0; row < 3; ++row) {
        const LendOperWidget* strip = list.OperWidget(row);
        ASSERT_NE(strip, nullptr) << row;
        EXPECT_EQ(strip->Row(), row);
        EXPECT_EQ(strip->property(CtrlUtl::kTypeProperty).toString().toStdString(), "default_3");
        EXPECT_EQ(Captions(*strip, false), rows[row].shown) << row;
        EXPECT_EQ(Captions(*strip, true), rows[row].enabled) << row;
    }

    // Emptied before a query: no row and no strip, the records kept.
    list.ClearList();
    EXPECT_EQ(list.Table()->rowCount(), 0);
    EXPECT_EQ(Strips(list), 0);
    EXPECT_EQ(list.Records().RowCount(), 3u);
}

TEST_F(FlowList, ButtonSetsHideTheirButtons)
{
    // Sets 0 and 9 hide nothing, so a number without its own rule shows all seven buttons.
    const std::pair<int, const char*> sets[] = {
        {kSetCounterApplications, "查看 修改 提交 撤销 删除"},
        {3, "查看 提交 撤销 还金 删除"},
        {kSetLend, "查看 修改 提交 撤销 还金 删除"},
        {kSetImpawn, "查看 修改 提交 撤销 注销 删除"},
        {0, "查看 修改 提交 撤销 还金 注销 删除"},
        {9, "查看 修改 提交 撤销 还金 注销 删除"},
    };
    for (const auto& [set, shown] : sets)
        EXPECT_EQ(Captions(LendOperWidget(set, 0), false), shown) << set;
}

TEST_F(FlowList, PledgeCancelButtonFollowsTheDeclaringSide)
{
    list.SetListInfo(kImpawn, kSetImpawn, "ImpawnFlow");
    // The two records differ only in impawn_flag, so the flag alone decides the cancel button.
    list.FillList(Table({"local_impawn_no", "impawn_stat", "check_stat", "impawn_flag"},
                        {{"P1", "6", "2", "1"}, {"P2", "6", "2", "2"}}));
    EXPECT_FALSE(list.OperWidget(0)->Button(kCancel)->isEnabled());
    EXPECT_TRUE(list.OperWidget(1)->Button(kCancel)->isEnabled());
    // State 6 with check 2 would allow payback, but the button set hides it: hiding and enabling
    // are separate decisions.
    EXPECT_TRUE(list.OperWidget(1)->Button(kPayback)->isHidden());

    // A list of an unknown kind has no state field: only "查看".
    StorageFlowWidget other;
    other.SetListInfo(7, kSetImpawn, "ImpawnFlow");
    // Both state fields hold 1 with check 1, which would enable modify and delete for a kind that
    // read either of them.
    other.FillList(Table({"impawn_stat", "check_stat", "lend_stat"}, {{"1", "1", "1"}}));
    EXPECT_EQ(Captions(*other.OperWidget(0), true), "查看");
}

TEST_F(FlowList, RefillWithFewerRowsLeavesNoStaleButtons)
{
    list.SetListInfo(kLend, kSetLend, "LendFlow");
    list.FillList(LendRows({{"L1", "1", "1"}, {"L2", "2", "2"}, {"L3", "3", "2"}, {"L4", "6", "2"}}));
    EXPECT_EQ(Strips(list), 4);
    // Row 0 goes from 1/1 to 3/2, so its buttons must change from modify and delete to revoke. A
    // strip kept from the first fill would show up here.
    list.FillList(LendRows({{"L9", "3", "2"}}));
    EXPECT_EQ(list.Table()->rowCount(), 1);
    EXPECT_EQ(list.OperColumn()->rowCount(), 1);
    EXPECT_EQ(Strips(list), 1);
    EXPECT_EQ(Captions(*list.OperWidget(0), true), "查看 撤销");
    // click() does nothing on a disabled button, so this also relies on the new state having
    // enabled revoke. A single recorded action shows that no older strip answers as well.
    list.OperWidget(0)->Button(kRevoke)->click();
    EXPECT_EQ(list.actions, (std::vector<std::pair<std::string, int>>{{"revoke", 0}}));
}

TEST_F(FlowList, ButtonsHandTheirRowToTheActions)
{
    // Set 0 shows all seven buttons, so each handler can be reached from one list.
    list.SetListInfo(kLend, 0, "LendFlow");
    list.FillList(LendRows({{"L1", "1", "1"}, {"L2", "2", "2"}, {"L3", "6", "2"}}));
    // Rows vary between clicks so that a handler passing a fixed row would fail. Several pairs,
    // such as revoke on a 1/1 record, are not allowed by the rules; only the wiring is tested
    // here.
    const std::pair<unsigned, int> clicks[] = {{kView, 2},   {kModify, 0}, {kSubmit, 1}, {kDel, 1},
                                               {kPayback, 2}, {kCancel, 2}, {kRevoke, 0}};
    for (const auto& [button, row] : clicks) {
        QPushButton* b = list.OperWidget(row)->Button(button);
        b->setEnabled(true);  // a disabled button takes no click
        QTest::mouseClick(b, Qt::LeftButton);
    }
    const std::vector<std::pair<std::string, int>> expected = {{"view", 2},    {"modify", 0}, {"submit", 1},
                                                               {"delete", 1},  {"payback", 2}, {"cancel", 2},
                                                               {"revoke", 0}};
    EXPECT_EQ(list.actions, expected);
}

// A header click sorts nothing: the buttons beside a row stay those of the
// record shown in it.
TEST_F(FlowList, HeaderClickKeepsRowsInRecordOrder)
{
    list.SetListInfo(kLend, kSetLend, "LendFlow");
    list.resize(900, 300);
    list.show();
    // Neither ascending nor descending: either sort would move L2 out of row 0.
    list.FillList(LendRows({{"L2", "1", "1"}, {"L3", "3", "2"}, {"L1", "6", "2"}}));
    QHeaderView* header = list.Table()->horizontalHeader();
    const int column = list.Table()->ColumnIndex("local_lend_no");
    // Clicked twice because a sorting header would reverse its direction on the second click; the
    // order must survive both.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.Table()->GetCellText(row, "local_lend_no"), list.Records().GetString(row, "local_lend_no"))
            << row;
    // Row 1 holds L3 in state 3/2, the only record here with revoke enabled.
    list.OperWidget(1)->Button(kRevoke)->click();
    ASSERT_EQ(list.actions.size(), 1u);
    // The reported row is looked up in the records and in the cells; the two would disagree if the
    // table were reordered on its own.
    EXPECT_EQ(list.RowRecord(list.actions[0].second).at("local_lend_no"), "L3");
    EXPECT_EQ(list.Table()->GetCellText(list.actions[0].second, "local_lend_no"), "L3");
}

TEST_F(FlowList, TablesScrollAndSelectTogether)
{
    list.SetListInfo(kLend, kSetLend, "LendFlow");
    list.resize(900, 260);
    list.show();
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({"L" + std::to_string(i), "1", "1"});
    list.FillList(LendRows(rows));
    // Lets pending layout work finish, so the scroll bars have their ranges before they are read.
    QCoreApplication::processEvents();
    QScrollBar* operBar = list.OperColumn()->verticalScrollBar();
    QScrollBar* tableBar = list.Table()->verticalScrollBar();
    // The window must stay low enough for the 60 rows to overflow it, or setValue() would be
    // clamped and the checks below would mean nothing.
    ASSERT_GT(operBar->maximum(), 10);
    operBar->setValue(10);
    EXPECT_EQ(tableBar->value(), 10);
    tableBar->setValue(25);
    EXPECT_EQ(operBar->value(), 25);

    // Strips are built for the rows in view, whichever bar brought them there.
    const int built = list.BuiltStrips();
    EXPECT_LT(built, 60);
    tableBar->setValue(tableBar->maximum());
    EXPECT_GT(list.BuiltStrips(), built);
    // The row under the viewport's last pixel. rowAt() gives -1 when no row is there, which the
    // next check also rejects.
    const int bottom = list.OperColumn()->rowAt(list.OperColumn()->viewport()->height() - 1);
    ASSERT_GT(bottom, 40);
    // cellWidget() only looks up what the cell already holds, so a strip found here was built by
    // the scrolling itself.
    EXPECT_NE(list.OperColumn()->cellWidget(bottom, 0), nullptr);
    EXPECT_EQ(static_cast<LendOperWidget*>(list.OperColumn()->cellWidget(bottom, 0))->Row(), bottom);

    list.Table()->selectRow(3);
    EXPECT_EQ(list.OperColumn()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list.OperColumn()->selectionModel()->isRowSelected(3, QModelIndex()));
    list.OperColumn()->selectRow(7);
    // Exactly row 7: the earlier selection of row 3 must be replaced in both tables, not added to.
    EXPECT_EQ(list.Table()->SelectedRows(), std::vector<int>{7});

    // The bar below the frame stands in for the table's own.
    QScrollBar* below = list.findChild<QScrollBar*>("horizontalScrollBar");
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->maximum(), list.Table()->horizontalScrollBar()->maximum());
    // With a range of zero, half the maximum would be 0 and the last check would pass without any
    // link between the bars.
    ASSERT_GT(below->maximum(), 0);
    below->setValue(below->maximum() / 2);
    EXPECT_EQ(list.Table()->horizontalScrollBar()->value(), below->maximum() / 2);
}

}  // namespace
