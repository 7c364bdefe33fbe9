/*
 * Checks that a newly built ORDLineEdit has the same opaque light grey placeholder colour in its
 * palette for the active and the disabled state.
 */
#include <gtest/gtest.h>

#include "client/ui/ORDLineEdit.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class ORDLineEditTest : public GuiTest
{
};

TEST_F(ORDLineEditTest, PlaceholderIsLightGrey)
{
    ORDLineEdit edit;
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::PlaceholderText), QColor(200, 200, 200, 255));
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::PlaceholderText), QColor(200, 200, 200, 255));
}

}  // namespace
