/*
 * Checks when a frame hands its margins to its layout: at the first show, or at once when
 * SetMargins is called on a shown frame. Later shows leave the layout alone.
 */
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "client/ui/FrameCentral.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class FrameCentralTest : public GuiTest
{
};

TEST_F(FrameCentralTest, MarginsApplyOnTheFirstShowOnly)
{
    FrameCentral frame;
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(1, 1, 1, 1);
    frame.show();
    // Without a SetMargins call the frame's default of 6 replaces the layout's own 1.
    EXPECT_EQ(layout->contentsMargins(), QMargins(6, 6, 6, 6));

    frame.hide();
    layout->setContentsMargins(2, 2, 2, 2);
    frame.show();
    EXPECT_EQ(layout->contentsMargins(), QMargins(2, 2, 2, 2));

    frame.SetMargins(10, 20, 30, 40);
    EXPECT_EQ(layout->contentsMargins(), QMargins(10, 20, 30, 40));
}

TEST_F(FrameCentralTest, MarginsSetBeforeTheFirstShowAreUsed)
{
    FrameCentral frame;
    frame.SetMargins(3, 4, 5, 7);  // no layout yet: only stored
    auto* layout = new QVBoxLayout(&frame);
    frame.show();
    EXPECT_EQ(layout->contentsMargins(), QMargins(3, 4, 5, 7));
}

}  // namespace
