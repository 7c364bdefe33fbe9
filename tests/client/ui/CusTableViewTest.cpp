/*
 * Checks a table view on top of its item model: column layouts read from an ini file, cell writes
 * with formatting, row lookup, sorting, short-lived change colours and the context menu. Most
 * tests begin with InitBoard, which writes a four-column layout and has the view load it; rows are
 * then added and cells filled by column id, and the results read back through the view or the
 * model. Row numbers are positions in the model and change with a sort or removal, so tests that
 * sort look rows up again by key or compare the whole column. The lookup for display names and the
 * clipboard are shared by the whole process, not owned by the view.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItem>

#include <set>

#include "client/comm/InsInfo.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/InstLookup.h"
#include "client/ui/UiBusMsg.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

// Qt alignment flags as plain integers: vertical centre is 128, plus 1 for left, 2 for right and 4
// for horizontal centre. The layout files use other codes: "1" ends as 129, "3" as 130 and "2" as
// 132.
constexpr int kLeft = 129;
constexpr int kRight = 130;
constexpr int kCentre = 132;

// Registers itself as the process-wide lookup for as long as it lives. The destructor installs
// null, so no pointer to a dead object stays behind; it does not bring back a lookup that was
// installed earlier, so two of these must not be nested.
class NamedInsts : public InstLookup
{
public:
    NamedInsts() { InstLookup::Install(this); }
    ~NamedInsts() override { InstLookup::Install(nullptr); }
    std::string GetDisplayName(const InsInfo& inst) const override
    {
        // Only one code gets a name that differs from it, so a cell showing that name proves that
        // the lookup was asked.
        return inst.prodCode == "Au99.99" ? "黄金9999" : inst.prodCode;
    }
};

class CusTableViewTest : public GuiTest
{
protected:
    // Columns: prod_code (left), last (right, money 2), vol (centre), name.
    void InitBoard()
    {
        // The lists run in parallel: entry n of each describes the same column. The formatting
        // rule is separate and tied to the id "last", so the other columns show their text as
        // given.
        const std::string path = files.WriteColumns(
            "QuoteBoard.ini",
            {{"UserColumnIndexs", ColumnFiles::List({"0", "1", "2", "3"})},
             {"AllColumnIDs", ColumnFiles::List({"prod_code", "last", "vol", "name"})},
             {"AllColumnNames", ColumnFiles::List({"合约", "最新价", "成交量", "名称"})},
             {"AllColumnWidths", ColumnFiles::List({"80", "90", "70", "100"})},
             {"AllColumnAligns", ColumnFiles::List({"1", "3", "2", "1"})}},
            {"last=Fmt:FmtInstPrice"});
        // A fatal assertion in a helper returns from the helper only. If loading fails, the
        // calling test is marked as failed but still runs on with a view that lacks its columns.
        ASSERT_EQ(view.InitColumns(path.c_str()), 0);
    }

    // Without a stored foreground the variant is empty and converts to an invalid QColor, so
    // isValid() on the result tells whether the cell is coloured at the moment.
    QColor Foreground(int row, int column)
    {
        return view.model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    }

    // Members are destroyed in reverse order, so the view goes before the helper that wrote its
    // layout file.
    ColumnFiles files;
    CusTableView view;
};

TEST_F(CusTableViewTest, OwnsAChangeColourModelThatStartsOff)
{
    ColChangeItemModel* model = view.ChangeModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(view.model(), model);
    EXPECT_FALSE(model->Flag());
    view.SetChangeColouring(true);
    EXPECT_TRUE(model->Flag());

    model->setRowCount(3);
    model->setColumnCount(2);
    EXPECT_EQ(view.RowCount(), 3);
    EXPECT_EQ(view.ColumnCount(), 2);
    // With no model at all the counts must come back as 0, so the view has to check for null
    // before asking the model.
    view.setModel(nullptr);
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.ColumnCount(), 0);
}

TEST_F(CusTableViewTest, AlignmentOfAMissingColumnIsCentred)
{
    // This table has no columns, so -1, 0 and 5 all name a missing one and get 132, the centred
    // default.
    GtTableWidget table;
    for (int n : {-1, 0, 5})
        EXPECT_EQ(table.ColumnAlignment(n), 132) << n;
}

TEST_F(CusTableViewTest, ColumnsCarryTheirAlignmentToNewRows)
{
    InitBoard();
    EXPECT_EQ(view.ColumnCount(), 4);
    EXPECT_EQ(view.HeaderItem(1)->text(), QStringLiteral("最新价"));
    EXPECT_EQ(view.columnWidth(2), 70);
    EXPECT_EQ(view.HeaderItem(0)->data(CusTableView::kAlignmentRole).toInt(), kLeft);
    EXPECT_EQ(view.KeyColumn(), -1);  // until SetKeyColumn

    // Row -1 appends and row 0 inserts at the front. Both ways of adding must give cells that
    // report their column's alignment.
    view.InsertRow(-1);
    view.InsertRow(0);
    ASSERT_EQ(view.RowCount(), 2);
    const int expected[] = {kLeft, kRight, kCentre, kLeft};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(static_cast<int>(view.Item(0, c)->textAlignment()), expected[c]) << c;
    EXPECT_EQ(view.ColumnAlignment(1), kRight);

    // The cells store no alignment: they read their header's, through the
    // model as the view paints them, also after a sort has moved the rows.
    view.SetCellStd(0, "prod_code", "Au99.99");
    // "Au99.99" stands above "Ag99.9" here, so the ascending sort really swaps the two rows before
    // the alignments are read.
    view.SetCellStd(1, "prod_code", "Ag99.9");
    view.sortByColumn(0, Qt::AscendingOrder);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The qualified call bypasses virtual dispatch and reads what the item itself stores.
            // Through the model, the same cell must still answer with its header's alignment.
            EXPECT_FALSE(view.Item(r, c)->QStandardItem::data(Qt::TextAlignmentRole).isValid()) << r << c;
            const QModelIndex index = view.model()->index(r, c);
            EXPECT_EQ(view.model()->data(index, Qt::TextAlignmentRole).toInt(), expected[c]) << r << c;
        }
    }
    // A cell given an alignment of its own keeps it; the header keeps its own.
    view.Item(1, 1)->setTextAlignment(Qt::AlignCenter);
    EXPECT_EQ(view.Item(1, 1)->textAlignment(), Qt::AlignCenter);
    EXPECT_EQ(static_cast<int>(view.Item(0, 1)->textAlignment()), kRight);
    EXPECT_EQ(static_cast<int>(view.HeaderItem(1)->textAlignment()), kRight);
}

TEST_F(CusTableViewTest, CellsAreWrittenOnlyIntoExistingRows)
{
    InitBoard();
    EXPECT_FALSE(view.SetCellStd(0, "prod_code", "Au99.99"));  // no row yet
    EXPECT_EQ(view.RowCount(), 0);
    view.InsertRow(-1);

    EXPECT_TRUE(view.SetCellStd(0, "prod_code", "Au99.99"));
    // The price column formats with two decimals even when given a row instrument.
    EXPECT_TRUE(view.SetCellStd(0, "last", "1234.5"));
    EXPECT_EQ(view.CellText(0, "last"), QStringLiteral("1,234.50"));
    // Surplus decimals are cut, not rounded: 400.456 shows as 400.45, where rounding would give
    // 400.46.
    EXPECT_TRUE(view.SetCell(0, view.FindColumn("last"), "400.456", "Au99.99"));
    EXPECT_EQ(view.CellText(0, "last"), QStringLiteral("400.45"));
    // This column has no format rule, so 1200 stays "1200" without the thousands separator that
    // the price column puts in.
    EXPECT_TRUE(view.SetCellInt(0, "vol", 1200));
    EXPECT_EQ(view.CellText(0, "vol"), QStringLiteral("1200"));
    EXPECT_TRUE(view.SetCellAt(0, 3, "名"));
    EXPECT_EQ(view.CellText(0, "name"), QStringLiteral("名"));

    // An unknown id, a negative row and a column past the last of four are each refused with
    // false, so callers can detect a write that went nowhere.
    EXPECT_FALSE(view.SetCellStd(0, "nope", "1"));
    EXPECT_FALSE(view.SetCellStd(-1, "vol", "1"));
    EXPECT_FALSE(view.SetCellAt(0, 9, "1"));
    // An unknown column gives a null string. For a missing row the check only asks for an empty
    // one.
    EXPECT_TRUE(view.CellText(0, "nope").isNull());
    EXPECT_TRUE(view.CellText(5, "vol").isEmpty());
}

TEST_F(CusTableViewTest, InstrumentCellsShowTheKeysNameOrTheDisplayName)
{
    // Has to be installed before the first instrument cell is written, because the name is looked
    // up through it.
    NamedInsts names;
    InitBoard();
    view.InsertRow(-1);
    InsInfo gold("Au99.99");
    EXPECT_TRUE(view.SetCellInst(0, "name", gold));
    EXPECT_EQ(view.CellText(0, "name"), QStringLiteral("黄金9999"));
    // A name carried by the key itself wins over the lookup: with instCode filled, the cell
    // changes from the looked-up name to this one.
    gold.instCode = "金";
    EXPECT_TRUE(view.SetCellInst(0, "name", gold));
    EXPECT_EQ(view.CellText(0, "name"), QStringLiteral("金"));
    EXPECT_TRUE(view.SetCellInst(0, "prod_code", InsInfo("Ag(T+D)")));
    EXPECT_EQ(view.CellText(0, "prod_code"), QStringLiteral("Ag(T+D)"));
}

TEST_F(CusTableViewTest, RowDataAndCellDataByKey)
{
    InitBoard();
    view.InsertRow(-1);
    view.SetRowData(0, 7, Qt::UserRole);  // no key column: nothing
    EXPECT_FALSE(view.RowData(0, Qt::UserRole).isValid());
    // Row data lives on the row's cell in the key column. The call that had no effect before is
    // repeated unchanged and now succeeds.
    view.SetKeyColumn("prod_code");
    view.SetRowData(0, 7, Qt::UserRole);
    EXPECT_EQ(view.RowData(0, Qt::UserRole).toInt(), 7);

    view.SetData(0, "vol", QStringLiteral("x"), Qt::UserRole + 7);
    QVariant read;
    view.GetData(0, "vol", read, Qt::UserRole + 7);
    EXPECT_EQ(read.toString(), QStringLiteral("x"));
    // An unknown column id gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(view.ItemByKey(0, "nope"), nullptr);
}

TEST_F(CusTableViewTest, ChangeColouringMarksRiseAndFallForASecond)
{
    InitBoard();
    view.InsertRow(-1);
    view.SetCellStd(0, "vol", "10.5");
    EXPECT_FALSE(Foreground(0, 2).isValid());  // colouring is off
    view.SetCellStd(0, "vol", "10.6");
    EXPECT_FALSE(Foreground(0, 2).isValid());

    // The cell already holds 10.6 from the uncoloured phase. The next write is compared with that,
    // so 10.7 counts as a rise and takes the first colour.
    view.SetChangeColouring(true);
    // The colour stays about a second: never gone much before it (a coarse
    // timer may fire a little early), gone soon after even on a busy machine.
    QElapsedTimer shown;
    shown.start();
    view.SetCellStd(0, "vol", "10.7");
    EXPECT_EQ(Foreground(0, 2), QColor("#F01432"));
    ASSERT_TRUE(WaitUntil([&] { return !Foreground(0, 2).isValid(); }, 5000));
    EXPECT_GE(shown.elapsed(), 900);

    // Restarted so that the second colour's time is measured from its own write. Going from 10.7
    // to 10.4 is a fall and takes the other colour.
    shown.restart();
    view.SetCellStd(0, "vol", "10.4");
    EXPECT_EQ(Foreground(0, 2), QColor("#0ACC5A"));
    ASSERT_TRUE(WaitUntil([&] { return !Foreground(0, 2).isValid(); }, 5000));
    EXPECT_GE(shown.elapsed(), 900);
    // Writing the same value again is no change, so no colour appears.
    view.SetCellStd(0, "vol", "10.4");
    EXPECT_FALSE(Foreground(0, 2).isValid());
}

TEST_F(CusTableViewTest, RowActionsHideWhileNoRowIsSelected)
{
    InitBoard();
    view.resize(400, 200);
    view.InsertRow(-1);
    view.SetCellStd(0, "prod_code", "Au99.99");
    QAction* cancel = view.AddMenuAction(QStringLiteral("撤单"));
    // The property marks an action that needs a selected row; the slot reads it each time the menu
    // is requested and sets the action's visibility from it.
    cancel->setProperty("selectRow", 1);
    QAction* refresh = view.AddMenuAction(QStringLiteral("刷新"));

    const QPoint cell = view.visualRect(view.model()->index(0, 0)).center();
    view.MenuRequestedSlot(cell);  // menu flag off: copy only
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Au99.99"));
    EXPECT_FALSE(view.ContextMenu()->isVisible());

    view.SetMenuEnabled(true);
    view.MenuRequestedSlot(cell);
    // Nothing is selected yet, so the marked action hides, while the unmarked one keeps the menu
    // worth opening.
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_TRUE(view.ContextMenu()->isVisible());
    view.ContextMenu()->hide();

    view.selectRow(0);
    view.MenuRequestedSlot(cell);
    EXPECT_TRUE(cancel->isVisible());
    view.ContextMenu()->hide();

    // Only row actions and no row selected: the menu stays shut.
    view.clearSelection();
    // The refresh action has to go first, since an unmarked action would keep the menu open. The
    // marked one is then added anew.
    view.ClearMenu();
    view.AddMenuAction(QStringLiteral("撤单"))->setProperty("selectRow", 1);
    view.MenuRequestedSlot(cell);
    EXPECT_FALSE(view.ContextMenu()->isVisible());
}

TEST_F(CusTableViewTest, ColumnSettingsActionPublishesTheListName)
{
    InitBoard();
    // Must exist before the action is triggered, or the message would be missed.
    BusListener bus({UiBusMsg::kColumnSettings});
    ASSERT_FALSE(view.ContextMenu()->actions().isEmpty());
    // Loading the columns has already put the settings action first in the menu. Its message
    // carries the layout file's name without the extension: QuoteBoard.ini gives "QuoteBoard".
    view.ContextMenu()->actions().front()->trigger();
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].text, "QuoteBoard");
    view.ClearMenu();
    EXPECT_TRUE(view.ContextMenu()->actions().isEmpty());
    view.AddSettingsAction();
    EXPECT_EQ(view.ContextMenu()->actions().size(), 1);
}

TEST_F(CusTableViewTest, ClearRowsKeepsColumnsAndClearAllDropsThem)
{
    InitBoard();
    view.InsertRow(-1);
    view.InsertRow(-1);
    // Sets the sort indicator to section 1, so that the -1 after ClearRows shows a real reset.
    view.sortByColumn(1, Qt::DescendingOrder);
    view.ClearRows();
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.ColumnCount(), 4);
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), -1);
    view.ClearAll();
    EXPECT_EQ(view.ColumnCount(), 0);
    EXPECT_EQ(view.ColumnCountInSet(), 0);
    EXPECT_EQ(view.HeaderItem(0), nullptr);
}

TEST_F(CusTableViewTest, RowsAreFoundByKeyAfterASort)
{
    InitBoard();
    const char* codes[] = {"Au99.99", "Ag(T+D)", "Au(T+D)"};
    for (int i = 0; i < 3; ++i) {
        view.InsertRow(-1);
        view.SetCellStd(i, "prod_code", codes[i]);
    }
    // Descending: the code with digits sorts after the codes of letters only
    // (the order of the table widgets), so the first row moves to the last.
    view.sortByColumn(0, Qt::DescendingOrder);
    // The search begins at the row given first and returns a model row, or -1. Starting at 3 with
    // rows 0 to 2 finds nothing, even though the code is present.
    const int row = view.FindRow(0, "prod_code", "Au99.99");
    ASSERT_EQ(row, 2);
    view.SetCellStd(row, "vol", "5");
    EXPECT_EQ(view.CellText(view.FindRow(0, "prod_code", "Au99.99"), "vol"), QStringLiteral("5"));
    EXPECT_EQ(view.FindRow(0, "prod_code", "Pt99.95"), -1);
    EXPECT_EQ(view.FindRow(3, "prod_code", "Au99.99"), -1);
    EXPECT_EQ(view.FindRow(0, "nope", "Au99.99"), -1);
}

// A header click sorts the board's numbers by value, as the table widget
// does, with empty and "--" cells at the bottom both ways.
TEST_F(CusTableViewTest, HeaderClickSortsNumbersByValue)
{
    InitBoard();
    // Chosen so that text order would fail: as text "10" comes before "9.5", and "1,234.5" only
    // lands last if its comma is read as a separator.
    const char* volumes[] = {"", "--", "-10", "-3", "0.25", "1,234.5", "10", "9.5"};
    for (int i = 0; i < 8; ++i) {
        view.InsertRow(-1);
        view.SetCellStd(i, "vol", volumes[i]);
    }
    auto column = [this] {
        std::vector<std::string> texts;
        for (int row = 0; row < view.RowCount(); ++row)
            texts.push_back(view.GetCellText(row, "vol"));
        return texts;
    };
    view.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(column(), (std::vector<std::string>{"-10", "-3", "0.25", "9.5", "10", "1,234.5", "", "--"}));
    view.sortByColumn(2, Qt::DescendingOrder);
    const std::vector<std::string> down = column();
    EXPECT_EQ(std::vector<std::string>(down.begin(), down.begin() + 6),
              (std::vector<std::string>{"1,234.5", "10", "9.5", "0.25", "-3", "-10"}));
    // Descending, the order of the two cells without a number is left open, so they are compared
    // as a set.
    EXPECT_EQ((std::set<std::string>{down[6], down[7]}), (std::set<std::string>{"", "--"}));
}

// The rise colour of a record stays on it when a header click moves its row.
TEST_F(CusTableViewTest, ChangeColourStaysWithItsRecordThroughASort)
{
    InitBoard();
    const char* codes[] = {"K0", "K1", "K2"};
    for (int i = 0; i < 3; ++i) {
        view.InsertRow(-1);
        view.SetCellStd(i, "prod_code", codes[i]);
        view.SetCellStd(i, "vol", std::to_string(10 * (i + 1)));
    }
    // Switched on only after the rows are filled, so the single write below is the only one that
    // can colour a cell.
    view.SetChangeColouring(true);
    // K0 rises from 10 to 40 while K1 and K2 hold 20 and 30, so the ascending sort carries it from
    // row 0 to row 2.
    view.SetCellStd(view.FindRow(0, "prod_code", "K0"), "vol", "40");
    view.sortByColumn(2, Qt::AscendingOrder);
    ASSERT_EQ(view.FindRow(0, "prod_code", "K0"), 2);
    EXPECT_EQ(Foreground(2, 2), QColor("#F01432"));
    EXPECT_FALSE(Foreground(0, 2).isValid());
    EXPECT_FALSE(Foreground(1, 2).isValid());
}

TEST_F(CusTableViewTest, SelectedRowsAreModelRows)
{
    InitBoard();
    for (int i = 0; i < 3; ++i)
        view.InsertRow(-1);
    // With nothing selected the current row is -1, which callers must check before using it as an
    // index.
    EXPECT_EQ(view.CurrentRow(), -1);
    view.selectRow(2);
    EXPECT_EQ(view.CurrentRow(), 2);
    EXPECT_EQ(view.SelectedRows(), std::vector<int>{2});
    view.RemoveRow(0);
    EXPECT_EQ(view.RowCount(), 2);
}

TEST_F(CusTableViewTest, CellsAreFilledByColumnIdThroughTheModel)
{
    // The user order "1", "0" reverses the two columns: "last" becomes view column 0 and "inst"
    // column 1. Tests of cells by id therefore pass only if ids are resolved through this order
    // and not through the file's own.
    const std::string path = files.WriteColumns(
        "Quote.ini",
        {{"UserColumnIndexs", ColumnFiles::List({"1", "0"})},
         {"AllColumnIDs", ColumnFiles::List({"inst", "last"})},
         {"AllColumnNames", ColumnFiles::List({"合约", "最新价"})},
         {"AllColumnWidths", ColumnFiles::List({"90", "70"})},
         {"AllColumnAligns", ColumnFiles::List({"1", "3"})}},
        {"last=Fmt:FmtMoney:2"});
    ASSERT_EQ(view.InitColumns(path.c_str()), 0);
    EXPECT_EQ(view.ColumnCount(), 2);
    EXPECT_EQ(view.HeaderItem(0)->text(), "最新价");

    view.InsertRow(-1);
    view.InsertRow(-1);
    EXPECT_TRUE(view.SetCell(1, view.FindColumn("last"), "450.5", std::string()));
    EXPECT_TRUE(view.SetCell(1, view.FindColumn("inst"), "Au99.99", std::string()));
    EXPECT_FALSE(view.SetCell(-1, view.FindColumn("inst"), "x", std::string()));
    EXPECT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.GetCellText(1, "last"), "450.50");
    EXPECT_EQ(view.Item(1, 0)->textAlignment(), Qt::Alignment(130));
    // The key column is now view column 0, so data set directly on that item is what RowData
    // returns for the row.
    view.SetKeyColumn("last");
    view.Item(1, 0)->setData(QStringLiteral("k"), Qt::UserRole);
    EXPECT_EQ(view.RowData(1, Qt::UserRole).toString(), "k");
    view.ClearRows();
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.ColumnCount(), 2);
}

}  // namespace
