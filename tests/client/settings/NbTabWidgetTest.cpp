/*
 * Checks a tab widget with its tabs on the left: the tab bar it installs, a tab size independent
 * of the label, wheel events that leave the current tab alone, and painting. The fixture shows the
 * widget first, so the tabs are laid out before they are measured.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWheelEvent>

#include "HelpersGuiApp.h"
#include "client/settings/NbTabBar.h"
#include "client/settings/NbTabWidget.h"

namespace {

class NbTabWidgetTest : public GuiTest
{
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        tabs.setTabPosition(QTabWidget::West);
        tabs.setMovable(false);
        tabs.addTab(new QLabel("a"), QString::fromUtf8("竞\n价\n交\n易"));
        tabs.addTab(new QLabel("b"), QString::fromUtf8("询\n价"));
        tabs.addTab(new QLabel("c"), QString::fromUtf8("一个非常非常非常长的页签名字不会撑大页签"));
        tabs.resize(600, 400);
        tabs.show();
    }

    void Wheel(QWidget* target, int delta)
    {
        const QPointF pos(target->width() / 2.0, 20);
        QWheelEvent event(pos, target->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the caller can read the current index right after it.
        QApplication::sendEvent(target, &event);
    }

    NbTabWidget tabs;
};

TEST_F(NbTabWidgetTest, UsesItsOwnTabBarWithFixedTabSize)
{
    QTabBar* bar = tabs.tabBar();
    ASSERT_NE(dynamic_cast<NbTabBar*>(bar), nullptr);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabRect(i).size(), QSize(40, 110)) << i;
    // QRect::bottom() is top + height - 1, so the + 1 means that the tabs touch without a gap.
    EXPECT_EQ(bar->tabRect(1).top(), bar->tabRect(0).bottom() + 1);
}

TEST_F(NbTabWidgetTest, WheelNeverSwitchesTabs)
{
    // The middle tab has a neighbour on both sides, so a switch in either direction would show.
    tabs.setCurrentIndex(1);
    for (int delta : {120, -120, 360, -360}) {
        Wheel(tabs.tabBar(), delta);
        Wheel(&tabs, delta);
        EXPECT_EQ(tabs.currentIndex(), 1) << delta;
    }
}

TEST_F(NbTabWidgetTest, PaintsWithAndWithoutTabs)
{
    EXPECT_FALSE(tabs.grab().isNull());
    NbTabWidget empty;
    empty.setTabPosition(QTabWidget::West);
    empty.resize(200, 200);
    EXPECT_FALSE(empty.grab().isNull());
}

}  // namespace
