/*
 * Checks a table whose frozen columns are repeated in an overlay table lying on top of it. The
 * fixture fills three rows and copies the frozen texts to the overlay; each test then changes one
 * of the two tables and looks at the other for widths, heights, row order, selection or scroll
 * position. A sort on the parent reaches the overlay with a delay and is polled, while a sort on
 * the overlay is checked at once.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>

#include "QueryTestSupport.h"
#include "client/ui/FrozenTableWidget.h"
#include "client/ui/GtTableWidget.h"

namespace {

class FlowList : public FrozenTableWidget
{
public:
    explicit FlowList(std::map<int, std::string> frozen)
    {
        // Has to be in place before setupFrozenTable, which is not passed the frozen columns. The
        // keys are column positions, the values column ids.
        m_frozenColumns = std::move(frozen);
        table = new GtTableWidget(this);
        table->InitColumns(CSysConfig::Instance().GetListIniPath("RegFlow").c_str());
        table->resize(400, 200);
        setupFrozenTable(table, "RegFlow");
    }
    // Adds the row to both tables to keep their row counts equal, but writes the texts to the
    // parent only. The overlay's cells are filled later by updateFrozenColTxt.
    void AddRow(const std::string& matchNo, const std::string& orderNo, const std::string& price)
    {
        const int row = table->rowCount();
        table->insertRow(row);
        FrozenTable()->insertRow(row);
        table->SetCellText(row, "match_no", matchNo);
        table->SetCellText(row, "order_no", orderNo);
        table->SetCellText(row, "price", price);
    }
    GtTableWidget* table;
};

class FrozenTableWidgetTest : public GuiTest
{
protected:
    FrozenTableWidgetTest()
    {
        // The description must exist before FlowList is constructed, since its constructor loads
        // the columns of "RegFlow".
        folder.WriteDescription("RegFlow", "登记", "", {"match_no", "order_no", "price", "remark"});
        list = std::make_unique<FlowList>(std::map<int, std::string>{{0, "match_no"}, {1, "order_no"}});
        // The three rows give a different order for each case: M3, M1, M2 as added, M1, M2, M3 by
        // match_no and M3, M2, M1 by price. No test can pass on a sort that did not happen.
        list->AddRow("M3", "O3", "10");
        list->AddRow("M1", "O1", "30");
        list->AddRow("M2", "O2", "20");
        list->updateFrozenColTxt();
    }
    std::vector<std::string> FrozenMatchNos() const
    {
        std::vector<std::string> texts;
        for (int r = 0; r < list->FrozenTable()->rowCount(); ++r)
            texts.push_back(list->FrozenTable()->GetCellText(r, "match_no"));
        return texts;
    }

    // Declared before list, so that the folder and the reference data outlive the widgets.
    ProgramFolder folder;
    FakeRefData refData;
    std::unique_ptr<FlowList> list;
};

TEST_F(FrozenTableWidgetTest, OverlayShowsOnlyTheFrozenColumnsOverTheLeftEdge)
{
    GtTableWidget* frozen = list->FrozenTable();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->parentWidget(), list->table);
    EXPECT_EQ(frozen->columnCount(), 2);
    EXPECT_EQ(frozen->width(), list->table->columnWidth(0) + list->table->columnWidth(1));
    EXPECT_EQ(frozen->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(FrozenMatchNos(), std::vector<std::string>({"M3", "M1", "M2"}));
    EXPECT_EQ(frozen->GetCellText(2, "order_no"), "O2");
}

TEST_F(FrozenTableWidgetTest, ResizingFollowsOnlyFrozenColumns)
{
    GtTableWidget* frozen = list->FrozenTable();
    const int before = frozen->width();
    list->table->setColumnWidth(2, 200);  // not frozen
    EXPECT_EQ(frozen->width(), before);
    // Column 1 is frozen, so the overlay has to grow by the same 40 pixels.
    list->table->setColumnWidth(1, list->table->columnWidth(1) + 40);
    EXPECT_EQ(frozen->columnWidth(1), list->table->columnWidth(1));
    EXPECT_EQ(frozen->width(), before + 40);
    // The other direction: a width changed on the overlay reaches the parent.
    frozen->setColumnWidth(0, 111);
    EXPECT_EQ(list->table->columnWidth(0), 111);
    list->table->setRowHeight(1, 44);
    EXPECT_EQ(frozen->rowHeight(1), 44);
}

TEST_F(FrozenTableWidgetTest, SortingTheParentReordersTheOverlaySoonAfter)
{
    list->table->sortItems(2, Qt::AscendingOrder);
    list->table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    // The overlay has no price column to sort by, so it has to take over the parent's row order.
    // Prices 10, 20, 30 give M3, M2, M1.
    EXPECT_TRUE(WaitUntil([&] { return FrozenMatchNos() == std::vector<std::string>({"M3", "M2", "M1"}); }, 1000));
    // Section -1 means no sort arrow: the sorted column is not one of the overlay's.
    EXPECT_EQ(list->FrozenTable()->horizontalHeader()->sortIndicatorSection(), -1);
}

TEST_F(FrozenTableWidgetTest, SortingOnTheOverlaySortsBothTables)
{
    list->FrozenTable()->sortItems(0, Qt::AscendingOrder);
    list->FrozenTable()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(list->table->GetCellText(0, "match_no"), "M1");
    // M3 is now last, and its price 10 has moved with it, so whole rows were sorted.
    EXPECT_EQ(list->table->GetCellText(2, "price"), "10");
    EXPECT_EQ(FrozenMatchNos(), std::vector<std::string>({"M1", "M2", "M3"}));
}

TEST_F(FrozenTableWidgetTest, SelectionAndScrollingAreMirroredBothWays)
{
    list->table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->table->selectRow(1);
    EXPECT_EQ(list->FrozenTable()->SelectedRows(), std::vector<int>({1}));
    list->FrozenTable()->clearSelection();
    list->FrozenTable()->selectRow(2);
    EXPECT_EQ(list->table->SelectedRows(), std::vector<int>({2}));
    // Row 1, mirrored here earlier, must not linger next to row 2.
    EXPECT_EQ(list->FrozenTable()->SelectedRows(), std::vector<int>({2}));

    // With 43 rows in a table 120 pixels high there is enough to scroll.
    for (int i = 0; i < 40; ++i)
        list->AddRow("X" + std::to_string(i), "Y", "1");
    list->table->resize(400, 120);
    // Lets the pending layout run first, because setValue clamps to the range the scroll bar has
    // at that moment.
    QCoreApplication::processEvents();
    list->table->verticalScrollBar()->setValue(30);
    EXPECT_EQ(list->FrozenTable()->verticalScrollBar()->value(), list->table->verticalScrollBar()->value());
}

TEST_F(FrozenTableWidgetTest, EmptyFrozenMapGivesAZeroWidthOverlay)
{
    FlowList none({});
    EXPECT_EQ(none.FrozenTable()->width(), 0);
    EXPECT_EQ(none.FrozenTable()->columnCount(), 0);
}

}  // namespace
