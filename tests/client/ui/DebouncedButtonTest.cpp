/*
 * Checks that a debounced button is already disabled when its clicked handlers run, so that a
 * quick second click is lost, and that it comes back with its own caption after its delay. The
 * tests click in code, then poll isEnabled with a limit far above the delay.
 */
#include <gtest/gtest.h>

#include "client/ui/DebouncedButton.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class DebouncedButtonTest : public GuiTest
{
};

TEST_F(DebouncedButtonTest, DoubleClickRunsTheHandlerOnceThenWorksAgain)
{
    DebouncedButton button(QStringLiteral("查询"), nullptr, 100, true);
    int handled = 0;
    bool enabledInHandler = true;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++handled;
        enabledInHandler = button.isEnabled();
    });
    button.click();
    // QAbstractButton::click does nothing on a disabled button, so handled stays at 1.
    button.click();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(enabledInHandler);  // already disabled when the owner runs
    EXPECT_EQ(button.text(), QStringLiteral("处理中..."));

    ASSERT_TRUE(WaitUntil([&] { return button.isEnabled(); }, 2000));
    EXPECT_EQ(button.text(), QStringLiteral("查询"));
    button.click();
    EXPECT_EQ(handled, 2);
    ASSERT_TRUE(WaitUntil([&] { return button.isEnabled(); }, 2000));
    // Restore ran once per click: the caption is still the right one.
    EXPECT_EQ(button.text(), QStringLiteral("查询"));
}

TEST_F(DebouncedButtonTest, WithoutBusyTextTheCaptionStays)
{
    DebouncedButton button(nullptr, 50, false);
    // Set after construction, so the caption that must survive is one the constructor never saw.
    button.setText(QStringLiteral("确定"));
    button.click();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("确定"));
    EXPECT_TRUE(WaitUntil([&] { return button.isEnabled(); }, 2000));
}

}  // namespace
