/*
 * Checks the depth table that shows ten sell levels above ten buy levels, with the best prices
 * meeting in the middle. Levels set from arrays appear as formatted cells, and a double click on a
 * row emits a side and the unformatted price. The tests also cover the reset by a bus message and
 * the button that switches between the ten middle rows and all twenty.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/MultiQuotation.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

namespace {

class MultiQuotationTest : public GuiTest
{
protected:
    // Double clicks are answered only while this property is "rfq", so it has to be set before any
    // click.
    MultiQuotationTest() { depth.setProperty("type", "rfq"); }

    QString Cell(int row, int col) { return depth.Table()->item(row, col)->text(); }
    bool AllZero()
    {
        // Column 0 holds the level's label; only price and volume, columns 1 and 2, go back to
        // zero.
        for (int row = 0; row < MultiQuotation::kRows; ++row)
            if (Cell(row, 1) != "0" || Cell(row, 2) != "0")
                return false;
        return true;
    }
    QList<QVariant> DoubleClick(int row, int col = 1)
    {
        // The table's own signal is emitted directly, without a mouse event. An empty result means
        // that nothing was emitted.
        QSignalSpy spy(&depth, &MultiQuotation::sig_QtDoubleClicked);
        emit depth.Table()->itemDoubleClicked(depth.Table()->item(row, col));
        return spy.isEmpty() ? QList<QVariant>() : spy.takeFirst();
    }

    MultiQuotation depth;
};

TEST_F(MultiQuotationTest, RowsLevelsAndDoubleClicks)
{
    EXPECT_EQ(Cell(0, 0), "卖十");
    EXPECT_EQ(Cell(9, 0), "卖一");
    EXPECT_EQ(Cell(10, 0), "买一");
    EXPECT_EQ(Cell(19, 0), "买十");
    EXPECT_TRUE(AllZero());
    EXPECT_TRUE(DoubleClick(9).isEmpty());

    MultiQuotation::Level ask[10];
    MultiQuotation::Level bid[10];
    for (int i = 0; i < 10; ++i) {
        // A level is volume first, then price. ask[i] lands in row 9 - i and bid[i] in row 10 + i,
        // so ask[1] is row 8.
        ask[i] = {3 + i, 1234.5 + i};
        bid[i] = {5, 1234.0 - i};
    }
    ask[1] = {88888888, 1236.0};  // missing volume
    ask[2] = {4, 88888.8885};     // missing price
    bid[0] = {7, 451.996};        // shown with 2 decimals, emitted as given
    // The last argument is the number of decimals: 3 shows 1234.5 as 1,234.500, and 2 shows
    // 451.996 as 452.00.
    depth.SetSellLevels(ask, 10, 3);
    depth.SetBuyLevels(bid, 10, 2);
    EXPECT_EQ(Cell(9, 1), "1,234.500");
    EXPECT_EQ(Cell(9, 2), "3");
    EXPECT_EQ(Cell(8, 2), "-");
    EXPECT_EQ(Cell(7, 1), "-");
    EXPECT_EQ(Cell(10, 1), "452.00");

    // A click on a sell row emits "b" and one on a buy row "s". Row 0 is ask[9], so its price is
    // 1234.5 + 9 = 1243.5. A missing volume or price silences the row.
    const struct
    {
        int row;
        const char* side;  // empty: nothing emitted
        double price;
    } clicks[] = {{9, "b", 1234.5}, {10, "s", 451.996}, {8, "", 0}, {7, "", 0}, {0, "b", 1243.5}};
    for (const auto& c : clicks) {
        const QList<QVariant> args = DoubleClick(c.row);
        if (!*c.side) {
            EXPECT_TRUE(args.isEmpty()) << c.row;
            continue;
        }
        ASSERT_EQ(args.size(), 2) << c.row;
        EXPECT_EQ(args[0].toString(), c.side) << c.row;
        EXPECT_DOUBLE_EQ(args[1].toDouble(), c.price) << c.row;
    }
    // Only a table of type "rfq" answers double clicks.
    depth.setProperty("type", "other");
    EXPECT_TRUE(DoubleClick(9).isEmpty());
    depth.setProperty("type", "rfq");

    // Any system initialisation resets every cell, queued to the GUI thread.
    SysInitInfo info;
    info.bourse_id = "02";
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&info), 0, 1);
    EXPECT_TRUE(WaitUntil([this] { return AllZero(); }, 2000));
    EXPECT_TRUE(DoubleClick(9).isEmpty());
}

TEST_F(MultiQuotationTest, FirstShownCollapsedThenExpands)
{
    depth.resize(286, 304);
    depth.show();
    ASSERT_TRUE(WaitUntil([this] { return depth.ToolButton()->text() == "+"; }, 2000));
    WaitMs(60);
    for (int row = 0; row < MultiQuotation::kRows; ++row)
        EXPECT_EQ(depth.Table()->isRowHidden(row), row < 5 || row > 14) << row;
    // Rows 5 to 14 share the table's height (the layout may still settle it).
    QTableWidget* table = depth.Table();
    EXPECT_TRUE(WaitUntil(
        [table] {
            // Integer division, so up to nine pixels may stay unused below the ten rows.
            const int height = (table->height() - 2) / 10;
            return table->rowHeight(5) == height && table->rowHeight(14) == height;
        },
        2000));

    depth.ToolButton()->click();
    WaitMs(60);
    EXPECT_EQ(depth.ToolButton()->text(), "-");
    for (int row = 0; row < MultiQuotation::kRows; ++row) {
        EXPECT_FALSE(depth.Table()->isRowHidden(row)) << row;
        EXPECT_EQ(depth.Table()->rowHeight(row), 30) << row;
    }
    // Halfway down the scroll range keeps the best sell and buy rows, 9 and 10, in view.
    QScrollBar* bar = depth.Table()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum() / 2);

    depth.ToolButton()->click();
    WaitMs(60);
    EXPECT_EQ(depth.ToolButton()->text(), "+");
    EXPECT_TRUE(depth.Table()->isRowHidden(0));
    EXPECT_FALSE(depth.Table()->isRowHidden(5));
}

}  // namespace
