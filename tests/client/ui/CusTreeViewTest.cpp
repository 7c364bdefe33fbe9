/*
 * Checks a tree view whose rows can blink: filling cells, child rows, selection, filtering, the
 * context menu and above all the life of a blink. The view starts a blink, the model keeps its
 * start time and phase in roles on the row's first cell, and the delegate turns these into a text
 * colour. Tests seldom wait for real time: they move the stored start back and call
 * updateBlinkStates themselves, then read the roles or ask the delegate for the colour. The
 * fixture loads a three-column layout and sets the two colours before each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItem>

#include "client/settings/CustomSortFilterProxyModel.h"
#include "client/ui/BlinkDelegate.h"
#include "client/ui/BlinkStandardModel.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/UiBusMsg.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

// Two colours that cannot be confused let a test read the phase from the painted colour. A third
// result, an invalid colour, means that the row is not blinking.
const QColor kNormal(Qt::black);
const QColor kBlink(Qt::red);

class CusTreeViewTest : public GuiTest
{
protected:
    // Uses EXPECT because gtest's fatal assertions return from the function and cannot be used in
    // a constructor.
    CusTreeViewTest()
    {
        const std::string path = files.WriteColumns(
            "EntrFlow.ini",
            {{"UserColumnIndexs", ColumnFiles::List({"0", "1", "2"})},
             {"AllColumnIDs", ColumnFiles::List({"orderNo", "price", "state"})},
             {"AllColumnNames", ColumnFiles::List({"报单号", "价格", "状态"})},
             {"AllColumnWidths", ColumnFiles::List({"80", "90", "70"})},
             {"AllColumnAligns", ColumnFiles::List({"1", "3", "2"})}},
            {"price=Fmt:FmtMoney:2"});
        EXPECT_EQ(view.InitColumns(path.c_str()), 0);
        view.setNormalTextColor(kNormal);
        view.setBlinkTextColor(kBlink);
        // The cast is unchecked and relies on the view having installed a BlinkDelegate. Another
        // delegate type would make every call through this pointer undefined.
        delegate = static_cast<BlinkDelegate*>(view.itemDelegate());
    }

    BlinkStandardModel* Model() { return view.BlinkModel(); }
    QStandardItem* First(int row) { return Model()->item(row, 0); }
    // Moves a row's blink start into the past, as if that much time had gone by.
    void Age(int row, qint64 ms)
    {
        // Calls add up: ageing a row by 600 and then by 500 makes its blink look 1100 ms old.
        // Nothing is repainted until updateBlinkStates runs.
        First(row)->setData(First(row)->data(BlinkStandardModel::kStartRole).toLongLong() - ms,
                            BlinkStandardModel::kStartRole);
    }
    // Asks the delegate directly, so no window has to be shown or painted.
    QColor Painted(int row, int column) { return delegate->TextColour(Model()->index(row, column)); }
    void AddRows(int n)
    {
        // Rows are appended but written by loop index, so this works only on an empty view. Row i
        // then holds order number 1000 + i, which other tests rely on.
        for (int i = 0; i < n; ++i) {
            view.InsertRow(-1);
            view.SetCellText(i, "orderNo", std::to_string(1000 + i));
        }
    }

    ColumnFiles files;
    CusTreeView view;
    BlinkDelegate* delegate = nullptr;
};

TEST_F(CusTreeViewTest, StartedRowTakesTheBlinkColourWithinATick)
{
    AddRows(2);
    view.StartBlink(5, QModelIndex(), 500, 5000);  // beyond the rows: nothing
    EXPECT_EQ(Model()->BlinkingCount(), 0);

    view.StartBlink(1, QModelIndex(), 500, 5000);
    EXPECT_TRUE(First(1)->data(BlinkStandardModel::kBlinkingRole).toBool());
    // A new blink begins in the normal colour; the blink colour comes only with the first update.
    EXPECT_EQ(Painted(1, 2), kNormal);
    // The clock ticks every 500 ms; a late tick under load can land in the
    // normal phase, so allow a few ticks.
    ASSERT_TRUE(WaitUntil([&] { return Painted(1, 2) == kBlink; }, 4500));
    EXPECT_FALSE(Painted(0, 2).isValid());  // other rows paint unchanged
}

TEST_F(CusTreeViewTest, PhasesAlternateAndAFiveSecondBlinkStops)
{
    AddRows(1);
    view.StartBlink(0, QModelIndex(), 500, 5000);
    struct Step {
        qint64 aged;  // ms added to the time since the start
        bool blinking;
        QColor colour;
    };
    // The ages add up to 0, 600, 1100, 4100 and 5100 ms. Divided by the 500 ms half-period the
    // first four give 0, 1, 2 and 8: even is the blink colour, odd the normal one. The last is
    // past the 5000 ms duration, so the blink ends. Each total lies well inside its half-period,
    // so the test's own running time does not tip it over.
    const Step steps[] = {
        {0, true, kBlink}, {600, true, kNormal}, {500, true, kBlink}, {3000, true, kBlink}, {1000, false, QColor()},
    };
    for (const Step& step : steps) {
        Age(0, step.aged);
        Model()->updateBlinkStates();
        EXPECT_EQ(First(0)->data(BlinkStandardModel::kBlinkingRole).toBool(), step.blinking) << step.aged;
        EXPECT_EQ(Painted(0, 1), step.colour) << step.aged;
    }
    EXPECT_EQ(Model()->BlinkingCount(), 0);
}

// The row's other cells were painted in the blink colour too: ending the
// blink must repaint all of them, not only the first cell.
TEST_F(CusTreeViewTest, EndingABlinkRepaintsTheWholeRow)
{
    AddRows(2);
    const int lastColumn = Model()->columnCount() - 1;
    std::vector<int> rowsEnded;  // rows announced whole under role 257
    QObject::connect(Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to, const QVector<int>& roles) {
                         // Counts only signals that span one full row and name the blinking role.
                         // Phase changes or single-cell updates must not add entries, as the list
                         // is compared exactly.
                         if (from.column() == 0 && to.column() == lastColumn && from.row() == to.row() &&
                             roles.contains(BlinkStandardModel::kBlinkingRole))
                             rowsEnded.push_back(from.row());
                     });

    view.StartBlink(0, QModelIndex(), 500, 5000);
    // 4200 ms is half-period 8, an even one; 900 more make 5100, past the duration.
    Age(0, 4200);  // in the blink phase
    Model()->updateBlinkStates();
    ASSERT_EQ(Painted(0, lastColumn), kBlink);
    Age(0, 900);
    Model()->updateBlinkStates();
    EXPECT_FALSE(Painted(0, lastColumn).isValid());
    EXPECT_EQ(rowsEnded, std::vector<int>{0});

    // A duration of 0 has no end of its own, so the second announcement can only come from
    // StopAllBlinks.
    view.StartBlink(1, QModelIndex(), 500, 0);
    view.StopAllBlinks();
    EXPECT_EQ(rowsEnded, (std::vector<int>{0, 1}));
}

TEST_F(CusTreeViewTest, DurationZeroBlinksUntilStopped)
{
    AddRows(2);
    view.StartBlink(0, QModelIndex(), 500, 0);
    view.StartBlink(1, QModelIndex(), 0, 0);  // a zero half-period counts as 1 ms
    // One hour, far beyond any finite duration used here, and the blink must still be running.
    Age(0, 3600000);
    Model()->updateBlinkStates();
    EXPECT_TRUE(First(0)->data(BlinkStandardModel::kBlinkingRole).toBool());
    EXPECT_EQ(Model()->BlinkingCount(), 2);
    view.StopAllBlinks();
    EXPECT_FALSE(First(0)->data(BlinkStandardModel::kBlinkingRole).toBool());
    EXPECT_EQ(Model()->BlinkingCount(), 0);

    view.StartBlink(1, QModelIndex(), 500, 0);
    // Clearing the rows must also drop their blinks, or the count would still include rows that
    // are gone.
    view.ClearRows();
    EXPECT_EQ(Model()->BlinkingCount(), 0);
    EXPECT_EQ(view.RowCount(), 0);
}

// A blink belongs to its record: rows inserted or removed above move it, a
// removed row takes its blink along, and the moved record still changes phase,
// ends and is reached by StopAllBlinks.
TEST_F(CusTreeViewTest, BlinksFollowTheirRecordsWhenRowsMove)
{
    AddRows(4);
    // Finds a record by its order number, since row numbers shift below; gives -1 if it is absent.
    auto rowOf = [this](const std::string& orderNo) {
        for (int row = 0; row < view.RowCount(); ++row)
            if (view.GetCellText(row, "orderNo") == orderNo)
                return row;
        return -1;
    };
    view.StartBlink(0, QModelIndex(), 500, 0);     // 1000, until stopped
    view.StartBlink(2, QModelIndex(), 500, 0);     // 1002, until stopped
    view.StartBlink(3, QModelIndex(), 500, 5000);  // 1003, five seconds
    ASSERT_TRUE(view.RemoveRow(0));                // 1000 goes with its blink
    Model()->updateBlinkStates();
    EXPECT_EQ(Model()->BlinkingCount(), 2);
    // After the removal the rows are 1001, 1002, 1003; this insert makes them 999, 1001, 1002,
    // 1003. A blink remembered by row number would now show on the wrong record.
    view.InsertRow(0);
    view.SetCellText(0, "orderNo", "999");
    Model()->updateBlinkStates();
    EXPECT_EQ(Model()->BlinkingCount(), 2);
    EXPECT_FALSE(Painted(rowOf("999"), 1).isValid());
    EXPECT_FALSE(Painted(rowOf("1001"), 1).isValid());

    const int moved = rowOf("1002");
    ASSERT_EQ(moved, 2);
    EXPECT_EQ(Painted(moved, 1), kBlink);  // its phase still changes
    // Brings the age to about 600 ms, an odd half-period, and the next step to 1100, an even one,
    // which shows that updates still reach the moved row.
    Age(moved, 600);
    Model()->updateBlinkStates();
    EXPECT_EQ(Painted(moved, 1), kNormal);
    Age(moved, 500);
    Model()->updateBlinkStates();
    EXPECT_EQ(Painted(moved, 1), kBlink);

    Age(rowOf("1003"), 6000);  // its duration has passed
    Model()->updateBlinkStates();
    EXPECT_FALSE(First(rowOf("1003"))->data(BlinkStandardModel::kBlinkingRole).toBool());
    EXPECT_EQ(Model()->BlinkingCount(), 1);

    view.StopAllBlinks();
    EXPECT_FALSE(First(moved)->data(BlinkStandardModel::kBlinkingRole).toBool());
    EXPECT_EQ(Model()->BlinkingCount(), 0);
    EXPECT_FALSE(view.RemoveRow(5));
}

TEST_F(CusTreeViewTest, ChildRowsBlinkAndResolveByPath)
{
    AddRows(2);
    // A plain QModelIndex is good only while the rows above it stay put. Adding children beneath
    // this row does not disturb it.
    const QModelIndex parent = view.ModelIndex(1);
    view.InsertRow(-1, parent);
    view.InsertRow(-1, parent);
    // Inserting a child also opens its parent, so new child rows are visible at once.
    EXPECT_TRUE(view.isExpanded(parent));
    EXPECT_TRUE(view.SetCellText(1, "price", "12.5", parent));
    EXPECT_EQ(Model()->index(1, 1, parent).data().toString(), QStringLiteral("12.50"));
    EXPECT_FALSE(view.SetCellText(2, "price", "1", parent));

    // A path lists the row numbers from the top level down, joined by "-": child row 1 of top row
    // 1 is "1-1". Resolving it gives the index in column 0, and rows out of range, empty parts or
    // non-numbers give an invalid index.
    EXPECT_EQ(Model()->RowPath(1, parent), QStringLiteral("1-1"));
    EXPECT_EQ(Model()->ResolvePath(QStringLiteral("1-1")), Model()->index(1, 0, parent));
    for (const char* bad : {"", "9", "1-5", "x-1", "1-", "-1"})
        EXPECT_FALSE(Model()->ResolvePath(QString::fromLatin1(bad)).isValid()) << bad;

    view.StartBlink(1, parent, 500, 0);
    Model()->updateBlinkStates();
    EXPECT_TRUE(Model()->index(1, 0, parent).data(BlinkStandardModel::kPhaseRole).toBool());
}

TEST_F(CusTreeViewTest, CellsOfTopLevelRows)
{
    EXPECT_FALSE(view.SetCell(0, view.FindColumn("price"), "1", ""));  // no row yet
    AddRows(1);
    EXPECT_TRUE(view.SetCellInt(0, "price", 7));
    EXPECT_EQ(view.CellText(0, "price"), QStringLiteral("7.00"));  // the format applies to ints too
    EXPECT_TRUE(view.CellText(0, "nope").isEmpty());
    EXPECT_TRUE(view.CellText(3, "price").isEmpty());
    EXPECT_EQ(static_cast<int>(Model()->item(0, 1)->textAlignment()), 130);

    EXPECT_FALSE(view.SetRowData(0, 5, Qt::UserRole));  // no key column
    // The same write was refused just before, because row data needs a key column to be stored in.
    view.SetKeyColumn("orderNo");
    EXPECT_TRUE(view.SetRowData(0, 5, Qt::UserRole));
    EXPECT_EQ(view.RowData(0, Qt::UserRole).toInt(), 5);
}

TEST_F(CusTreeViewTest, SelectedTopRows)
{
    AddRows(2);
    view.InsertRow(-1, view.ModelIndex(0));
    // The preset 42 shows whether the list is touched. It stays when a child row is selected (-2)
    // and is replaced only on success (0); -1 means that nothing is selected.
    std::vector<int> rows{42};
    EXPECT_EQ(view.SelectedTopRows(rows), -1);
    view.selectionModel()->select(Model()->index(0, 0, view.ModelIndex(0)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(view.SelectedTopRows(rows), -2);
    EXPECT_EQ(rows, std::vector<int>{42});
    view.selectionModel()->select(view.ModelIndex(1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(view.SelectedTopRows(rows), 0);
    EXPECT_EQ(rows, std::vector<int>{1});
    EXPECT_EQ(view.CurrentRow(), 1);
}

TEST_F(CusTreeViewTest, OneFilterModelFiltersRows)
{
    AddRows(3);
    view.SetFilter(0, {QStringLiteral("1001")});  // no filter model yet: nothing
    EXPECT_EQ(view.model(), Model());
    view.EnableFilterModel();
    CustomSortFilterProxyModel* filter = view.FilterModel();
    // A second call must keep the existing filter model; a new one would lose its filters and
    // leave earlier pointers to it stale.
    view.EnableFilterModel();
    EXPECT_EQ(view.FilterModel(), filter);
    EXPECT_EQ(view.model(), filter);

    view.SetFilter(0, {QStringLiteral("1001")});
    EXPECT_EQ(filter->rowCount(), 1);
    // An empty list of values lifts the filter on that column instead of hiding every row.
    view.SetFilter(0, {});
    EXPECT_EQ(filter->rowCount(), 3);
}

TEST_F(CusTreeViewTest, RightClickCopiesAndHidesRowActions)
{
    AddRows(1);
    view.resize(400, 200);
    QAction* cancel = view.AddMenuAction(QStringLiteral("撤单"));
    // The only action added here needs a selected row and none is selected, so the menu stays shut
    // though it is enabled. The cell's text is copied all the same.
    cancel->setProperty("selectRow", 1);
    const QPoint cell = view.visualRect(Model()->index(0, 0)).center();
    view.SetMenuEnabled(true);
    view.MenuRequestedSlot(cell);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1000"));
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(view.ContextMenu()->isVisible());
}

}  // namespace

TEST_F(CusTreeViewTest, ColumnSettingsAsksForTheColumnPageOfItsList)
{
    BusListener bus({UiBusMsg::kColumnSettings});
    QAction* settings = view.AddSettingsAction();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QStringLiteral("列设置"));
    // The listener above is already in place, so it receives the message, whose text is the layout
    // file's name without its extension.
    settings->trigger();
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].text, "EntrFlow");
}
