/*
 * Passes hand-made Qt events to the function that publishes input and checks the bus messages they
 * cause, with their order and values.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "client/shell/GlobalApplication.h"
#include "tests/client/shell/MainWindowTestSupport.h"
#include "tests/client/ui/UiTestSupport.h"

TEST(GlobalApplicationTest, InputPublishesUserActivityAndKeyPressesTheirKey)
{
    ShellEnv env("[module]\nRoutineTransaction=1\n", "AutoLockScreenFreeTime=7\n");
    BusListener bus({61, 156}, false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QEvent paint(QEvent::Paint);
    // Six events give six messages, but not one each: the key press gives two, 61 and then 156
    // with the key, the release, move, double-click and wheel give one 61 each, and the paint
    // event gives none.
    for (const QEvent* event : std::initializer_list<const QEvent*>{&press, &release, &move, &dbl, &wheel, &paint})
        GlobalApplication::PublishInput(event);
    ASSERT_EQ(bus.messages.size(), 6u);
    EXPECT_EQ(bus.messages[0].id, 61);
    // The activity message carries the 7 that the settings above give for AutoLockScreenFreeTime.
    EXPECT_EQ(bus.messages[0].lparam, 7);
    EXPECT_EQ(bus.messages[1].id, 156);
    EXPECT_EQ(bus.messages[1].lparam, Qt::Key_F9);
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(bus.messages[i].id, 61);
}
