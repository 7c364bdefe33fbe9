/*
 * Checks how a docking page keeps its layout: the built arrangement shows first, a saved user
 * layout replaces it shortly after the page is shown, and the default comes back on request. The
 * layout tests move the depth panel to the top and then ask whether it still shares a parent with
 * the quotes panel. Other tests follow the docks into the main window's view menu and open them by
 * title.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include "client/ui/EmptyBusinessPage.h"
#include "client/shell/GtTitleBar.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {
const char* const kDepth = "多档行情(F3)";
const char* const kQuotes = "竞价行情(F1)";

// A page whose hook counts its calls.
class CountingPage : public EmptyBusinessPage
{
public:
    // The id PMT is also the settings key under which the tests below look for the default layout
    // and plant a damaged one.
    CountingPage() : EmptyBusinessPage(QStringLiteral("PMT")) {}
    int restored = 0;

protected:
    void OnDefaultLayoutRestored() override { ++restored; }
};

ads::CDockWidget* Dock(ADSBaseWidget& page, const char* title)
{
    // ADS finds a dock by its object name, which it takes from the title unless another is set, so
    // the titles must match exactly, key hint included.
    return page.DockManager()->findDockWidget(QString::fromUtf8(title));
}

bool DepthBesideQuotes(ADSBaseWidget& page)
{
    // Areas placed side by side sit under one splitter. Moving depth to the top of the whole
    // manager gives it another parent, which turns the answer false.
    return Dock(page, kDepth)->dockAreaWidget()->parentWidget()
           == Dock(page, kQuotes)->dockAreaWidget()->parentWidget();
}

void MoveDepthToTop(ADSBaseWidget& page)
{
    page.DockManager()->addDockWidget(ads::TopDockWidgetArea, Dock(page, kDepth));
}

struct MenuEnv
{
    MenuEnv()
    {
        GtTitleBar::SetMenuSource([] {
            TitleMenuEntry root, system, lock;
            system.text = QStringLiteral("系统");
            lock.text = QStringLiteral("锁屏");
            lock.key = QStringLiteral("LockScreen");
            system.children.push_back(lock);
            root.children.push_back(system);
            return root;
        });
    }
    // The source is set through a static function and would otherwise stay in place for later
    // tests.
    ~MenuEnv() { GtTitleBar::SetMenuSource(nullptr); }
};
} // namespace

TEST(ADSBaseWidgetTest, TheUserLayoutComesBackAfterARestartAndTheDefaultOneOnRequest)
{
    ShellEnv env;
    {
        // This page is gone before the second one is made, like a program run that has ended. What
        // SaveUserLayout stored is all that links the two.
        CountingPage page;
        page.resize(1200, 800);
        page.show();
        Pump(30);
        EXPECT_TRUE(DepthBesideQuotes(page));
        MoveDepthToTop(page);
        EXPECT_FALSE(DepthBesideQuotes(page));
        page.SaveUserLayout();
        // Saving also gives up the dock manager, so the docks can't be looked up on this page
        // afterwards.
        EXPECT_EQ(page.DockManager(), nullptr);
    }
    CountingPage page;
    page.resize(1200, 800);
    page.show();
    // The built layout until the 10 ms have passed, then the user's.
    EXPECT_TRUE(DepthBesideQuotes(page));
    Pump(50);
    EXPECT_FALSE(DepthBesideQuotes(page));
    page.RestoreDefaultLayout();
    EXPECT_TRUE(DepthBesideQuotes(page));
    // The user's layout was restored as well, yet the count is 1: the hook answers to the default
    // layout alone.
    EXPECT_EQ(page.restored, 1);
    QSettings defaults(ADSBaseWidget::DefaultStatePath(), QSettings::IniFormat);
    EXPECT_FALSE(defaults.value(QStringLiteral("PMT")).toByteArray().isEmpty());
}

TEST(ADSBaseWidgetTest, ADamagedSavedLayoutLeavesTheBuiltOne)
{
    ShellEnv env;
    {
        QSettings store(QStringLiteral("quelvo"), QStringLiteral("Korvane"));
        store.setValue(QStringLiteral("PMT"), QByteArray("not a layout"));
    }
    CountingPage page;
    page.resize(1200, 800);
    page.show();
    Pump(50);
    EXPECT_TRUE(DepthBesideQuotes(page));
    // All nine docks must still be there after the failed restore.
    EXPECT_EQ(page.ViewMenuDocks().size(), 9);
}

TEST(ADSBaseWidgetTest, TheViewMenuListsThePagesDocksByTitleThenTheDefaultLayout)
{
    ShellEnv env;
    // Declared before the window, so the source is set when the window is built and reset after
    // the window is gone.
    MenuEnv menus;
    MainWindow window;
    window.show();
    Pump(30);
    QMenu* view = window.GetViewMenu();
    ASSERT_NE(view, nullptr);
    const QList<QAction*> actions = view->actions();
    ASSERT_EQ(actions.size(), 11);
    QStringList titles;
    for (int i = 0; i < 9; ++i)
        titles << actions[i]->text();
    QStringList sorted = titles;
    // QString's own comparison goes by character code, not by the rules of a language, and the
    // menu has to follow the same order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);
    EXPECT_TRUE(actions[9]->isSeparator());
    EXPECT_EQ(actions[10]->text(), QStringLiteral("&默认布局"));

    // Closing a panel unchecks its entry; checking it reopens the panel.
    auto* page = static_cast<ADSBaseWidget*>(window.Page(QStringLiteral("竞\n价\n交\n易")));
    ads::CDockWidget* depth = Dock(*page, kDepth);
    depth->toggleView(false);
    EXPECT_FALSE(depth->toggleViewAction()->isChecked());
    depth->toggleViewAction()->trigger();
    EXPECT_FALSE(depth->isClosed());

    // Another page's show replaces the entries.
    window.SwitchToTab(QStringLiteral("仓\n储"));
    Pump(20);
    ASSERT_EQ(view->actions().size(), 2);
    EXPECT_EQ(view->actions()[1]->text(), QStringLiteral("&默认布局"));
}

TEST(ADSBaseWidgetTest, ActivatingADockOpensItWhenClosedAndIgnoresUnknownTitles)
{
    ShellEnv env;
    CountingPage page;
    page.show();
    ads::CDockWidget* funds = Dock(page, "资金(F8)");
    funds->toggleView(false);
    ASSERT_TRUE(funds->isClosed());
    page.ActivateDockWidget(QStringLiteral("资金(F8)"));
    EXPECT_FALSE(funds->isClosed());
    ads::CDockWidget* positions = Dock(page, "持仓(F6)");
    page.ActivateDockWidget(QStringLiteral("持仓(F6)"));
    // This dock was never closed, so being open proves nothing; it has to become the current tab
    // of its area.
    EXPECT_EQ(positions->dockAreaWidget()->currentDockWidget(), positions);
    // Nothing is checked afterwards: the call just has to return.
    page.ActivateDockWidget(QStringLiteral("无此面板"));
}
