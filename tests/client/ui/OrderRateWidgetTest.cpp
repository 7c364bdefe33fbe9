/*
 * Sends mouse events to an OrderRateWidget and records each rate it emits. The fixture fixes the
 * size at 300 by 45, so the circle positions are exact numbers, and grab() paints the widget,
 * which must happen before a press can hit a circle. The recorded rates and the chosen and hover
 * indexes are then compared with the points used.
 */
#include <gtest/gtest.h>

#include <vector>


#include "client/ui/OrderRateWidget.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

class OrderRateWidgetTest : public GuiTest
{
protected:
    OrderRateWidgetTest()
    {
        widget.resize(300, 45);
        QObject::connect(&widget, &OrderRateWidget::sig_chooseRate, [this](double rate) { rates.push_back(rate); });
    }

    OrderRateWidget widget;
    std::vector<double> rates;
};

TEST_F(OrderRateWidgetTest, CirclesAtTheirPlacesForWidth300)
{
    widget.grab();
    const std::vector<QRect>& circles = widget.Circles();
    ASSERT_EQ(circles.size(), 5u);
    // Lefts step by 68 and each circle is 15 wide from top 10, so a centre is at left + 7 and y
    // 17, as in 74 + 7 = 81.
    const int lefts[] = {6, 74, 142, 210, 278};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(circles[i].left(), lefts[i]) << i;
        EXPECT_EQ(circles[i].top(), 10);
        EXPECT_EQ(circles[i].size(), QSize(15, 15));
    }
}

TEST_F(OrderRateWidgetTest, PressingACircleEmitsItsRate)
{
    // This point is inside the first circle (x 6 to 20, y 10 to 24), so only the missing paint
    // keeps it silent.
    MouseAt(&widget, QEvent::MouseButtonPress, QPoint(20, 20));  // before the first paint: nothing
    EXPECT_TRUE(rates.empty());
    widget.grab();

    const int centres[] = {13, 81, 149, 217, 285};
    const double expected[] = {1.0, 0.75, 0.5, 0.25, 0.1};
    for (int i = 0; i < 5; ++i)
        MouseAt(&widget, QEvent::MouseButtonPress, QPoint(centres[i], 17));
    ASSERT_EQ(rates.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(rates[i], expected[i]);

    // The second press hits the circle already chosen and still emits: five rates plus two make
    // seven.
    MouseAt(&widget, QEvent::MouseButtonPress, QPoint(217, 17));
    MouseAt(&widget, QEvent::MouseButtonPress, QPoint(217, 17));
    EXPECT_EQ(widget.ChosenIndex(), 3);
    EXPECT_DOUBLE_EQ(rates.back(), 0.25);
    EXPECT_EQ(rates.size(), 7u);

    // Edges count; a press between circles changes nothing.
    MouseAt(&widget, QEvent::MouseButtonPress, QPoint(20, 24));
    // (20, 24) is the bottom right pixel of the first circle's rectangle.
    EXPECT_EQ(widget.ChosenIndex(), 0);
    MouseAt(&widget, QEvent::MouseButtonPress, QPoint(50, 17));
    EXPECT_EQ(widget.ChosenIndex(), 0);
    EXPECT_EQ(rates.size(), 8u);
}

TEST_F(OrderRateWidgetTest, HoverFollowsTheMouse)
{
    widget.grab();
    MouseAt(&widget, QEvent::MouseMove, QPoint(81, 17));
    EXPECT_EQ(widget.HoverIndex(), 1);
    MouseAt(&widget, QEvent::MouseMove, QPoint(110, 17));
    EXPECT_EQ(widget.HoverIndex(), -1);
}

}  // namespace
