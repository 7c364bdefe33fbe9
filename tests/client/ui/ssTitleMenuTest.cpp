/*
 * Checks that a title menu lines its buttons up in the order they were added and lets only one
 * stay checked, and that its constructor argument selects the "type" property.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include "client/ui/ssTitleMenu.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class ssTitleMenuTest : public GuiTest
{
};

TEST_F(ssTitleMenuTest, ButtonsStandLeftInOrderAndOneIsChecked)
{
    ssTitleMenu menu(1);
    EXPECT_EQ(menu.property("type").toString(), QStringLiteral("default_2"));
    QPushButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::number(i));
        buttons[i]->setCheckable(true);
        menu.AddButton(buttons[i]);
    }
    auto* layout = qobject_cast<QHBoxLayout*>(menu.layout());
    // Three buttons and a closing spacer, which takes the spare width and keeps the buttons at the
    // left.
    ASSERT_EQ(layout->count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout->itemAt(i)->widget(), buttons[i]);
    EXPECT_NE(layout->itemAt(3)->spacerItem(), nullptr);

    buttons[0]->click();
    // The second click must uncheck the first button through the shared group.
    buttons[2]->click();
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_EQ(menu.Group()->checkedButton(), buttons[2]);

    EXPECT_EQ(ssTitleMenu(0).property("type").toString(), QStringLiteral("default"));
}

}  // namespace
