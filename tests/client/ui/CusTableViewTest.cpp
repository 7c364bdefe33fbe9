#include <gtest/gtest.h>

#include "tests/client/settings/HelpersGuiApp.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"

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
