// "提货" of the storage panel as the main window carries it out: the storage
// page's tab, then the page's pickup dock brought to the front.

#include <gtest/gtest.h>

#include <QLabel>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include "client/settings/NbTabWidget.h"
#include "client/shell/NavigationBar.h"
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
