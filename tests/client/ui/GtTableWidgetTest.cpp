/*
 * Exercises a table widget that takes its columns from an ini file: sorting by kind of text,
 * holding the sort while cells are written, refusing bad positions, filling from record sets and
 * the right-click menu. The fixture sets up the columns order_no, value and price, and its helpers
 * write, read back and sort the value column. Reads mostly go through GetCellText, because a row
 * of a large answer can have a value before it has any items.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <set>

#include "UiTestSupport.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/UiBusMsg.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class GtTableWidgetTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The configuration is a singleton, so its zoom is set here for every test instead of
        // being taken over from an earlier one.
        CSysConfig::Instance().m_zoomFactor = 1.0;
        // The order of the ids gives the column indexes the tests use directly: 0 order_no, 1
        // value, 2 price. The file name without its extension is the list name that the menu test
        // expects.
        const std::string path = files.WriteColumns(
            "EntrFlowInfo.ini",
            {{"UserColumnIndexs", ColumnFiles::List({"0", "1", "2"})},
             {"AllColumnIDs", ColumnFiles::List({"order_no", "value", "price"})},
             {"AllColumnNames", ColumnFiles::List({"委托号", "值", "价格"})},
             {"AllColumnWidths", ColumnFiles::List({"80", "80", "80"})},
             {"AllColumnAligns", ColumnFiles::List({"1", "1", "3"})}},
            {"price=Fmt:FmtInstPrice"});
        ASSERT_EQ(table.InitColumns(path.c_str()), 0);
    }

    // Starts with ClearRows, which also drops an earlier sort, so the values are written to an
    // unsorted table. order_no receives the position of arrival, by which a record can be
    // recognised after it has moved.
    void Fill(const std::vector<std::string>& values)
    {
        table.ClearRows();
        table.setRowCount(static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            table.SetCellText(static_cast<int>(i), "order_no", std::to_string(i));
            table.SetCellText(static_cast<int>(i), "value", values[i]);
        }
    }

    // Returns the texts from top to bottom as the table currently orders them.
    std::vector<std::string> Column(const std::string& id)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < table.rowCount(); ++row)
            texts.push_back(table.GetCellText(row, id));
        return texts;
    }

    std::vector<std::string> Sorted(const std::vector<std::string>& values, Qt::SortOrder order)
    {
        Fill(values);
        table.sortByColumn(table.ColumnIndex("value"), order);
        return Column("value");
    }

    ColumnFiles files;
    GtTableWidget table;
};

TEST_F(GtTableWidgetTest, SortsAddressesByOctetsAndNumbersByValue)
{
    EXPECT_EQ(Sorted({"10.2.0.1", "9.200.1.1", "10.10.0.1"}, Qt::AscendingOrder),
              (std::vector<std::string>{"9.200.1.1", "10.2.0.1", "10.10.0.1"}));
    // The comma is read as a thousands separator, so "1,000.5" is above 100, and -5 is below 2.25.
    EXPECT_EQ(Sorted({"100", "99", "-5", "1,000.5", "2.25"}, Qt::AscendingOrder),
              (std::vector<std::string>{"-5", "2.25", "99", "100", "1,000.5"}));
    EXPECT_EQ(Sorted({"100", "99", "1,000.5"}, Qt::DescendingOrder),
              (std::vector<std::string>{"1,000.5", "100", "99"}));
    // The percent sign does not stop the comparison by value: 9 comes before 12.5, where text
    // order would put "12.5%" first.
    EXPECT_EQ(Sorted({"12.5%", "9%"}, Qt::AscendingOrder), (std::vector<std::string>{"9%", "12.5%"}));
}

TEST_F(GtTableWidgetTest, SortsByTextClassWithBlanksAtTheBottomBothWays)
{
    const std::vector<std::string> values = {"abc", "123", "黄金", "ABC", "", "--"};
    std::vector<std::string> up = Sorted(values, Qt::AscendingOrder);
    ASSERT_EQ(up.size(), 6u);
    // The classes come in the order numbers, Latin letters, Chinese text.
    EXPECT_EQ(std::vector<std::string>(up.begin(), up.begin() + 4),
              (std::vector<std::string>{"123", "abc", "ABC", "黄金"}));
    // Compared as a set, because the order between the two blank values is left open.
    EXPECT_EQ((std::set<std::string>{up[4], up[5]}), (std::set<std::string>{"", "--"}));

    std::vector<std::string> down = Sorted(values, Qt::DescendingOrder);
    // The four real values are mirrored exactly, while the blanks stay at the bottom instead of
    // moving to the top.
    EXPECT_EQ(std::vector<std::string>(down.begin(), down.begin() + 4),
              (std::vector<std::string>{"黄金", "ABC", "abc", "123"}));
    EXPECT_EQ((std::set<std::string>{down[4], down[5]}), (std::set<std::string>{"", "--"}));
}

TEST_F(GtTableWidgetTest, TextsOfOneClassSortAsQVariantComparesThemIgnoringCase)
{
    EXPECT_EQ(Sorted({"cherry", "Banana", "apple"}, Qt::AscendingOrder),
              (std::vector<std::string>{"apple", "Banana", "cherry"}));
    // An order by character code would put all capitals first and "ag2306" last.
    EXPECT_EQ(Sorted({"Au99.99", "ag2306", "Pt99.95"}, Qt::AscendingOrder),
              (std::vector<std::string>{"ag2306", "Au99.99", "Pt99.95"}));
    EXPECT_EQ(Sorted({"ag2306", "Au99.99", "Pt99.95"}, Qt::DescendingOrder),
              (std::vector<std::string>{"Pt99.95", "Au99.99", "ag2306"}));
}

// Numbers before the other texts with digits, so that no arrival order of
// the rows changes the result.
TEST_F(GtTableWidgetTest, EveryArrivalOrderSortsAlike)
{
    // Mixed values can form a cycle: 2 is before 10 by value, but as text "10" is before "1x" and
    // "1x" before "2". The result would then depend on the arrival order. Keeping all numbers
    // ahead of the other texts avoids this.
    std::vector<std::string> arrival = {"1A-3", "10", "1x", "2", "9"};
    // next_permutation reaches every order only when it starts from the sorted one; five values
    // give 120 orders.
    std::sort(arrival.begin(), arrival.end());
    std::set<std::vector<std::string>> up, down;
    do {
        up.insert(Sorted(arrival, Qt::AscendingOrder));
        down.insert(Sorted(arrival, Qt::DescendingOrder));
    } while (std::next_permutation(arrival.begin(), arrival.end()));
    // A single entry in the set means that all arrival orders gave the same result.
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(*up.begin(), (std::vector<std::string>{"2", "9", "10", "1A-3", "1x"}));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(*down.begin(), (std::vector<std::string>{"1x", "1A-3", "10", "9", "2"}));
}

// A record's cells written one after the other by its row number all land on
// it while the table is sorted by one of them; the table sorts once after.
TEST_F(GtTableWidgetTest, CellsWrittenByRowStayOnTheirRecordWhileSorted)
{
    Fill({"1", "2", "3"});  // records 0, 1, 2 in column order_no
    table.sortByColumn(table.ColumnIndex("value"), Qt::AscendingOrder);
    const int row = table.FindRow(0, "order_no", "0");
    ASSERT_EQ(row, 0);
    // Writing to the sorted column holds the sort, so row stays valid for the writes that follow.
    // Were the table sorted here, the price and the key would land on another record.
    EXPECT_TRUE(table.SetCellText(row, "value", "9"));  // the record now sorts last
    EXPECT_TRUE(table.SetCellText(row, "price", "777"));
    table.SetRowData(row, QStringLiteral("key-0"), Qt::UserRole);
    EXPECT_EQ(table.GetCellText(row, "order_no"), "0");
    // The column's format adds the two decimals to "777".
    EXPECT_EQ(table.GetCellText(row, "price"), "777.00");
    EXPECT_EQ(table.GetCellText(1, "price"), "");

    // The held sort runs later from the event loop, so the test has to wait for it.
    ASSERT_TRUE(WaitUntil([&] { return !table.SortHeld(); }, 5000));
    EXPECT_TRUE(table.isSortingEnabled());
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), table.ColumnIndex("value"));
    // Values 9, 2, 3 become 2, 3, 9, which takes record 0 from row 0 to row 2 together with its
    // price and key.
    EXPECT_EQ(Column("value"), (std::vector<std::string>{"2", "3", "9"}));
    const int moved = table.FindRow(0, "order_no", "0");
    ASSERT_EQ(moved, 2);
    EXPECT_EQ(table.GetCellText(moved, "price"), "777.00");
    EXPECT_EQ(table.RowKeyText(moved), "key-0");

    // Writing another column never holds the sort; ResumeSort sorts at once.
    EXPECT_TRUE(table.SetCellText(0, "price", "1"));
    EXPECT_FALSE(table.SortHeld());
    EXPECT_TRUE(table.SetCellText(0, "value", "10"));
    EXPECT_TRUE(table.SortHeld());
    table.ResumeSort();
    EXPECT_FALSE(table.SortHeld());
    // Row 0 went from 2 to 10, so 10, 3, 9 becomes 3, 9, 10.
    EXPECT_EQ(Column("value"), (std::vector<std::string>{"3", "9", "10"}));
}

TEST_F(GtTableWidgetTest, ClearRowsDropsTheSortSoNewRowsKeepTheirOrder)
{
    // Called only to leave the table sorted; the result is not needed.
    Sorted({"3", "1", "2"}, Qt::AscendingOrder);
    Fill({"3", "1", "2"});
    // Section -1 means that no column is sorted.
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_EQ(Column("value"), (std::vector<std::string>{"3", "1", "2"}));
}

TEST_F(GtTableWidgetTest, CellWritersRefuseRowsOutsideTheTableAndUnknownColumns)
{
    table.setRowCount(1);
    EXPECT_FALSE(table.SetCellText(-1, "value", "x"));
    // Past the last row nothing is written (nor kept: the leak check sees it).
    EXPECT_FALSE(table.SetCellText(1, "value", "x"));
    EXPECT_FALSE(table.SetCellByIndex(5, 1, "x"));
    EXPECT_FALSE(table.SetCellTextAt(1, 0, QStringLiteral("x")));
    {
        QTableWidgetItem kept;
        EXPECT_FALSE(table.SetItemAt(1, "value", &kept));
        EXPECT_FALSE(table.SetItemAt(-1, "value", &kept));
        // A refused item stays with the caller. This one is on the stack, and a null tableWidget()
        // shows that the table did not take it over.
        EXPECT_EQ(kept.tableWidget(), nullptr);
    }
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_FALSE(table.SetCellText(0, "nope", "x"));
    EXPECT_FALSE(table.SetCellByIndex(0, 7, "x"));
    EXPECT_TRUE(table.SetCellInt(0, "value", 42));
    EXPECT_TRUE(table.SetCellQText(0, "order_no", QStringLiteral("甲")));
    EXPECT_EQ(table.GetCellText(0, "value"), "42");
    // 129 is Qt::AlignLeft (1) combined with Qt::AlignVCenter (128).
    EXPECT_EQ(table.item(0, 1)->textAlignment(), 129);
    EXPECT_EQ(table.CellText(0, "nope"), QString());

    // The price column formats with the row instrument when one is given.
    EXPECT_TRUE(table.SetCellByIndex(0, 2, "5"));
    EXPECT_EQ(table.GetCellText(0, "price"), "5.00");
    EXPECT_TRUE(table.SetCellByIndexEx(0, 2, "5.555", "Au99.99"));
    EXPECT_EQ(table.GetCellText(0, "price"), "5.56");

    table.SetRowData(0, QStringLiteral("key-1"), Qt::UserRole);
    EXPECT_EQ(table.RowData(0, Qt::UserRole).toString(), "key-1");
    EXPECT_EQ(table.RowKeyText(0), "key-1");
    // Stored under a role of its own, so the key under Qt::UserRole is untouched.
    table.SetRowObject(0, "obj", Qt::UserRole + 1);
    EXPECT_EQ(table.RowData(0, Qt::UserRole + 1).value<std::string>(), "obj");
    // A row outside the table gives an invalid variant or a null item.
    EXPECT_FALSE(table.RowData(-1, Qt::UserRole).isValid());
    EXPECT_EQ(table.KeyItem(-1), nullptr);
}

TEST_F(GtTableWidgetTest, FillsRowsFromRecordsAndFindsThem)
{
    const CAlmRecordSet records = MakeRecords({"order_no", "value"}, {{"A1", "7"}, {"A2", ""}, {"A1", "8"}});
    table.FillRows(records);
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(Column("order_no"), (std::vector<std::string>{"A1", "A2", "A1"}));
    EXPECT_EQ(table.GetCellText(1, "value"), "");

    // The search starts at the given row and includes it: from 0 it finds row 0, from 1 it goes on
    // to row 2. Texts must match whole, so "A" finds nothing, and a start past the last row gives
    // -1.
    EXPECT_EQ(table.FindRow(0, "order_no", "A1"), 0);
    EXPECT_EQ(table.FindRow(1, "order_no", "A1"), 2);
    EXPECT_EQ(table.FindRow(0, "order_no", "A"), -1);
    EXPECT_EQ(table.FindRow(3, "order_no", "A1"), -1);
}

// A large answer makes items only for the rows in view and the rows asked
// for; every row still reads, finds, sorts, exports and takes writes as if
// all were made.
TEST_F(GtTableWidgetTest, FilledRowsAreMadeWhenShownOrAskedFor)
{
    constexpr int kRows = 3000;
    std::vector<std::vector<std::string>> rows;
    // Names rise while values fall: row i holds N<i> and 3000 - i. Row 2500 therefore has the
    // value 500, and the last row has 1.
    for (int i = 0; i < kRows; ++i)
        rows.push_back({"N" + std::to_string(i), std::to_string(kRows - i)});
    // Sized and shown before the filling, since it is the visible area that decides which rows get
    // items.
    table.resize(400, 200);
    table.show();
    table.FillRows(MakeRecords({"order_no", "value"}, rows));
    QApplication::processEvents();
    ASSERT_EQ(table.rowCount(), kRows);
    ASSERT_NE(table.item(0, 0), nullptr);
    EXPECT_EQ(table.item(2500, 0), nullptr) << "a row far out of view was made";

    // Read and found without being made.
    EXPECT_EQ(table.GetCellText(2500, "order_no"), "N2500");
    EXPECT_EQ(table.FindRow(0, "value", "1"), kRows - 1);
    // Neither reading the row nor searching past it has created its items.
    EXPECT_EQ(table.item(2500, 0), nullptr);

    // Asked for by its items, or scrolled into view.
    ASSERT_NE(table.ItemByKey(2500, "value"), nullptr);
    EXPECT_EQ(table.item(2500, 1)->text(), "500");
    table.scrollToBottom();
    QApplication::processEvents();
    ASSERT_NE(table.item(kRows - 1, 0), nullptr);
    EXPECT_EQ(table.item(kRows - 1, 0)->text(), "N2999");

    // A write to a row not made yet stays when the row is made.
    EXPECT_TRUE(table.SetCellText(1500, "value", "written"));
    EXPECT_EQ(table.GetCellText(1500, "value"), "written");
    EXPECT_EQ(table.GetCellText(1500, "order_no"), "N1500");
    // KeyItem makes the row from its record, whose value is 1500; the text written earlier must
    // win over it.
    ASSERT_NE(table.KeyItem(1500), nullptr);
    EXPECT_EQ(table.item(1500, 1)->text(), "written");

    // Rows removed or inserted move the rows after them with their values;
    // contents cleared stay cleared.
    table.removeRow(10);
    // N10 is gone, so row 10 shows N11, and N2999 moves up to the new last row, 2998.
    EXPECT_EQ(table.GetCellText(10, "order_no"), "N11");
    EXPECT_EQ(table.GetCellText(kRows - 2, "order_no"), "N2999");
    // Row 2000 was neither in view nor asked for, so the removal itself must have made it.
    EXPECT_NE(table.item(2000, 0), nullptr);
    // Filled afresh so that the insertion does not start from the rows the removal has made.
    table.FillRows(MakeRecords({"order_no", "value"}, rows));
    table.insertRow(5);
    EXPECT_EQ(table.GetCellText(5, "order_no"), "");
    // The new row at 5 pushes N2000 down to row 2001.
    EXPECT_EQ(table.GetCellText(2001, "order_no"), "N2000");
    table.FillRows(MakeRecords({"order_no", "value"}, rows));
    table.clearContents();
    // Gives the table a chance to paint: the visible rows must not be made again from the records
    // that were cleared.
    QApplication::processEvents();
    EXPECT_EQ(table.GetCellText(2500, "order_no"), "");
    EXPECT_EQ(table.item(0, 0), nullptr);

    // A sort takes every row.
    table.FillRows(MakeRecords({"order_no", "value"}, rows));
    table.sortByColumn(table.ColumnIndex("value"), Qt::AscendingOrder);
    // Value 1 belonged to the last record, so a sort limited to the made rows could not bring it
    // to the top. N0, with value 3000, ends up last.
    EXPECT_EQ(table.GetCellText(0, "value"), "1");
    EXPECT_EQ(table.GetCellText(kRows - 1, "value"), std::to_string(kRows));
    EXPECT_EQ(table.item(kRows - 1, 0)->text(), "N0");

    table.ClearRows();
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.GetCellText(0, "order_no"), "");
}

TEST_F(GtTableWidgetTest, RightClickCopiesTheCellAndTheMenuPublishesTheListName)
{
    table.resize(400, 200);
    Fill({"copied"});
    table.show();
    QApplication::clipboard()->setText(QStringLiteral("before"));

    const QRect cell = table.visualItemRect(table.item(0, 1));
    // The slot is called directly with a position inside the cell. The copy does not depend on the
    // menu being enabled.
    table.MenuRequestedSlot(cell.center());
    EXPECT_EQ(QApplication::clipboard()->text(), "copied");
    EXPECT_FALSE(table.ContextMenu()->isVisible());  // the menu flag is off

    // An empty area copies nothing; the menu opens when the owner enabled it.
    table.SetMenuEnabled(true);
    // This point is below the only row and to the right of the three columns of 80 pixels, but
    // still inside the 400 by 200 table.
    table.MenuRequestedSlot(QPoint(390, 190));
    EXPECT_EQ(QApplication::clipboard()->text(), "copied");
    EXPECT_TRUE(table.ContextMenu()->isVisible());
    table.ContextMenu()->hide();

    // Must exist before the action is triggered in order to receive the message.
    BusListener listener({UiBusMsg::kColumnSettings});
    table.ColumnSettingsAction()->trigger();
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].text, "EntrFlowInfo");
    EXPECT_EQ(listener.messages[0].flag, 1);
}

}  // namespace
