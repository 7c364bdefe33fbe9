#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"

#include <QStandardItem>

namespace {

class CusTableViewTest : public GuiTest
{
};

TEST_F(CusTableViewTest, OwnsAChangeColourModelThatStartsOff)
{
    CusTableView view;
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
    view.setModel(nullptr);
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.ColumnCount(), 0);
}

TEST_F(CusTableViewTest, AlignmentOfAMissingColumnIsCentred)
{
    GtTableWidget table;
    for (int n : {-1, 0, 5})
        EXPECT_EQ(table.ColumnAlignment(n), 132) << n;
}

}  // namespace

namespace {

TEST_F(CusTableViewTest, CellsAreFilledByColumnIdThroughTheModel)
{
    ColumnFiles files;
    CusTableView view;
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

    EXPECT_TRUE(view.SetCell(1, view.FindColumn("last"), "450.5", std::string()));
    EXPECT_TRUE(view.SetCell(1, view.FindColumn("inst"), "Au99.99", std::string()));
    EXPECT_FALSE(view.SetCell(-1, view.FindColumn("inst"), "x", std::string()));
    EXPECT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.GetCellText(1, "last"), "450.50");
    EXPECT_EQ(view.Item(1, 0)->textAlignment(), Qt::Alignment(130));
    view.Item(1, 0)->setData(QStringLiteral("k"), Qt::UserRole);
    EXPECT_EQ(view.RowData(1, Qt::UserRole).toString(), "k");
    view.ClearRows();
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.ColumnCount(), 2);
}

}  // namespace
