// "提货" of the storage panel as the main window carries it out: the storage
// page's tab, then the page's pickup dock brought to the front.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include "client/settings/NbTabWidget.h"
#include "client/shell/NavigationBar.h"
#include "client/storage/StorageInstaller.h"
#include "client/trading/StorePickupServices.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/EmptyBusinessPage.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {

const QString kStorage = QStringLiteral("仓\n储");

// A storage page with its pickup dock behind another tab of the same area.
class PickupPage : public EmptyBusinessPage
{
public:
    PickupPage() : EmptyBusinessPage(QStringLiteral("STORAGE"))
    {
        query = AddDock(QStringLiteral("库存查询"));
        pickup = AddDock(QStringLiteral("提货"));
        area = DockManager()->addDockWidget(ads::CenterDockWidgetArea, query);
        DockManager()->addDockWidget(ads::CenterDockWidgetArea, pickup, area);
        area->setCurrentDockWidget(query);
    }

    ads::CDockWidget* query = nullptr;
    ads::CDockWidget* pickup = nullptr;
    ads::CDockAreaWidget* area = nullptr;

private:
    static ads::CDockWidget* AddDock(const QString& title)
    {
        auto* dock = new ads::CDockWidget(title);
        dock->setWidget(new QLabel(title));
        return dock;
    }
};

}  // namespace

TEST(StorePickupTest, SwitchesToTheStorageTabThenRaisesThePickupDock)
{
    ShellEnv env;
    PickupPage* built = nullptr;
    BusinessPages::Register(QStringLiteral("STORAGE"), [&built] { return built = new PickupPage; });
    {
        MainWindow window;
        NbTabWidget* tabs = window.NavBar()->TabWidget();
        ASSERT_NE(tabs->currentIndex(), tabs->indexOf(window.Page(kStorage)));
        StorePickupServices::Get().ShowPickup();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(window.Page(kStorage), built);
        EXPECT_EQ(tabs->currentWidget(), built);
        EXPECT_EQ(built->area->currentDockWidget(), built->pickup);
        // Again, with the page there already.
        built->area->setCurrentDockWidget(built->query);
        StorePickupServices::Get().ShowPickup();
        EXPECT_EQ(built->area->currentDockWidget(), built->pickup);
    }
    BusinessPages::Unregister(QStringLiteral("STORAGE"));

    // A storage page without the dock: only the tab changes.
    MainWindow window;
    StorePickupServices::Get().ShowPickup();
    EXPECT_EQ(window.NavBar()->TabWidget()->currentWidget(), window.Page(kStorage));
}

// The storage page itself: "提货" raises its pickup dock also when the page
// is built by it, after the user's saved layout (where the dock lies behind
// another tab) has been restored.
TEST(StorePickupTest, RaisesThePickupDockOverTheSavedLayout)
{
    ShellEnv env("[module]\nRoutineTransaction=1\nStorage=1\n[Storage]\nLend=1\nImpawn=1\nTakeGood=1\n");
    InstallStorageServices();
    const auto pickupCurrent = [](MainWindow& window) {
        auto* page = qobject_cast<ADSBaseWidget*>(window.Page(kStorage));
        ads::CDockWidget* dock = page ? page->DockManager()->findDockWidget(QStringLiteral("提货")) : nullptr;
        return dock && dock->dockAreaWidget() && dock->dockAreaWidget()->currentDockWidget() == dock;
    };
    {
        MainWindow window;
        StorePickupServices::Get().ShowPickup();
        ASSERT_TRUE(pickupCurrent(window));
        // The pickup panel moved behind the lend tabs, and saved so.
        auto* page = qobject_cast<ADSBaseWidget*>(window.Page(kStorage));
        ads::CDockManager* manager = page->DockManager();
        ads::CDockWidget* lend = manager->findDockWidget(QStringLiteral("租借申请"));
        manager->addDockWidget(ads::CenterDockWidgetArea, manager->findDockWidget(QStringLiteral("提货")),
                               lend->dockAreaWidget());
        lend->dockAreaWidget()->setCurrentDockWidget(lend);
        ASSERT_FALSE(pickupCurrent(window));
        window.SaveAllPageLayouts();
    }
    MainWindow window;
    StorePickupServices::Get().ShowPickup();
    QTest::qWait(100);
    EXPECT_TRUE(pickupCurrent(window));
    BusinessPages::Unregister(QStringLiteral("STORAGE"));
}
