// The routine trading page: its docks and their arrangement, the function
// keys, the marked tabs of working orders and unsent pre-orders, and the
// default and saved layouts.

#include "TradeDlgTestSupport.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/session/COrderHandler.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/TradingInstaller.h"
#include "client/ui/BusinessPages.h"

#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include <string>

namespace {

// Titles under which the page's docks are looked up. F10 has no entry because no dock or panel
// belongs to that key.
const char* const kF1 = "竞价行情(F1)";
const char* const kF2 = "交收行情(F2)";
const char* const kF3 = "多档行情(F3)";
const char* const kF4 = "报单流水(F4)";
const char* const kF5 = "预埋单(F5)";
const char* const kF6 = "持仓(F6)";
const char* const kF7 = "库存(F7)";
const char* const kF8 = "资金(F8)";
const char* const kF9 = "竞价下单(F9)";
const char* const kF11 = "成交流水(F11)";

// Gives each test its own layout directory and empty order and pre-order stores. The page is left
// to the test body, so a test can change account type or config before the page builds its docks.
class Page : public TradePanelTest
{
protected:
    // The members exist before this body runs, so the temporary directory is ready although it is
    // declared last in the class.
    Page()
    {
        // Layout stores of this test only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        // Each settings format keeps its own path, hence two calls. They act only on QSettings
        // objects created later, so they have to come before any page.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        ADSBaseWidget::SetDefaultStateDir(store.path());
        config.m_exeDir = store.path().toStdString() + "/";
        // Both are process-wide singletons; orders left by an earlier test would mark tabs here.
        CPreOrderMgr::Instance().ClearAll();
        COrderHandler::Instance().Clear();
    }
    ~Page() override
    {
        CPreOrderMgr::Instance().ClearAll();
        COrderHandler::Instance().Clear();
        // The temporary directory goes away after this body, when the members are destroyed, so
        // the static must stop naming it first.
        ADSBaseWidget::SetDefaultStateDir(QString());
    }

    // Null when the page has no dock of that title, which the account type test relies on.
    static ads::CDockWidget* Dock(const RoutineTransaction& page, const char* title)
    {
        return page.DockManager()->findDockWidget(QString::fromUtf8(title));
    }
    static ads::CDockAreaWidget* Area(const RoutineTransaction& page, const char* title)
    {
        ads::CDockWidget* dock = Dock(page, title);
        return dock ? dock->dockAreaWidget() : nullptr;
    }
    // True if the dock is the front tab of its area. A missing dock or area gives false rather
    // than a crash.
    static bool Current(const RoutineTransaction& page, const char* title)
    {
        ads::CDockAreaWidget* area = Area(page, title);
        return area && area->currentDockWidget() == Dock(page, title);
    }
    // Puts the key on the message bus, with the key code as the second payload, so no window focus
    // or Qt key event is needed.
    static void Press(int key)
    {
        CMessageBus::Instance().Publish(RoutineTransaction::kKeyPressedMsg, 0, key, 0);
    }
    // A tab whose property was never set reads as false. The dock itself must exist: it is
    // dereferenced unchecked, so don't ask for F5 without its dock.
    static bool Marked(const RoutineTransaction& page, const char* title)
    {
        return Dock(page, title)->tabWidget()->property("activeOrder").toBool();
    }
    // Whether the two docks' areas share a splitter and `left` comes first in it.
    static bool SideBySide(const RoutineTransaction& page, const char* left, const char* right,
                           Qt::Orientation orientation)
    {
        // Both docks must sit in an area, as the pointers are used unchecked below.
        ads::CDockAreaWidget* a = Area(page, left);
        ads::CDockAreaWidget* b = Area(page, right);
        auto* splitter = qobject_cast<QSplitter*>(a->parentWidget());
        // Tabs of one area would share a splitter too, so the areas must differ. The splitter has
        // to be the direct parent of both; areas in nested splitters don't count as one row.
        return a != b && splitter && splitter == b->parentWidget() && splitter->orientation() == orientation &&
               splitter->indexOf(a) < splitter->indexOf(b);
    }

    QTemporaryDir store;
};

}  // namespace

TEST_F(Page, ThreeRowsOfDocksWithThePreOrderTabForAccountType1)
{
    RoutineTransaction page;
    EXPECT_EQ(page.PageName(), "PMT");
    for (const char* title : {kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF11})
        ASSERT_NE(Dock(page, title), nullptr) << title;
    // F1 to F9 make nine, F11 the tenth.
    EXPECT_EQ(page.ViewMenuDocks().size(), 10);
    EXPECT_NE(qobject_cast<PreOrderFlowDlg*>(page.Panel(Qt::Key_F5)), nullptr);
    EXPECT_EQ(page.Panel(Qt::Key_F10), nullptr);

    // Tabs: F2 with F1, F5 with F4, F7 and F8 with F6.
    EXPECT_EQ(Area(page, kF2), Area(page, kF1));
    EXPECT_EQ(Area(page, kF5), Area(page, kF4));
    EXPECT_EQ(Area(page, kF7), Area(page, kF6));
    EXPECT_EQ(Area(page, kF8), Area(page, kF6));
    // Each area opens on its first tab: the quotation board in front.
    EXPECT_TRUE(Current(page, kF1));
    EXPECT_TRUE(Current(page, kF4));
    EXPECT_TRUE(Current(page, kF6));
    // Rows: quotations beside the depth, order entry beside the entrust flow,
    // positions beside the match flow.
    EXPECT_TRUE(SideBySide(page, kF1, kF3, Qt::Horizontal));
    EXPECT_TRUE(SideBySide(page, kF9, kF4, Qt::Horizontal));
    EXPECT_TRUE(SideBySide(page, kF6, kF11, Qt::Horizontal));
    // Nothing has been saved by the test, so a non-empty value shows that building the page alone
    // stores its default layout under the page name.
    QSettings defaults(ADSBaseWidget::DefaultStatePath(), QSettings::IniFormat);
    EXPECT_FALSE(defaults.value("PMT").toByteArray().isEmpty());
}

TEST_F(Page, WithoutAccountType1ThereIsNoPreOrderDockAndF5DoesNothing)
{
    // Has to precede the page, since the set of docks is fixed while it is constructed.
    SetAcctType("2");
    RoutineTransaction page;
    EXPECT_EQ(Dock(page, kF5), nullptr);
    EXPECT_EQ(page.Panel(Qt::Key_F5), nullptr);
    Press(Qt::Key_F5);
    // A freshly added pre-order counts as unsent and would mark the F5 tab if there were one. The
    // refresh has to cope with the missing dock and must not mark F4 in its place.
    CPreOrderMgr::Instance().AddPreOrder(PreOrderInfo());
    page.RefreshActiveOrderFlags();  // only the entrust-flow tab is looked at
    EXPECT_FALSE(Marked(page, kF4));
}

TEST_F(Page, FunctionKeysRaiseTheirDocksAlsoClosedOrFloatingOnes)
{
    RoutineTransaction page;
    page.resize(1400, 900);
    page.show();
    // Lets the event loop run past the delayed layout step, about 10 ms after opening, before the
    // tabs are checked.
    WaitMs(30);
    Press(Qt::Key_F1);
    EXPECT_TRUE(Current(page, kF1));
    // F2 shares its area with F1, so this press has to bring a hidden tab to the front, whereas F1
    // was already there.
    Press(Qt::Key_F2);
    EXPECT_TRUE(Current(page, kF2));
    Press(Qt::Key_F7);
    EXPECT_TRUE(Current(page, kF7));
    Press(Qt::Key_F5);
    EXPECT_TRUE(Current(page, kF5));
    Press(Qt::Key_F4);
    EXPECT_TRUE(Current(page, kF4));

    // Closes a tab that sits behind F7, so the key must both reopen it and raise it over the tab
    // in front.
    Dock(page, kF8)->toggleView(false);
    ASSERT_TRUE(Dock(page, kF8)->isClosed());
    Press(Qt::Key_F8);
    EXPECT_FALSE(Dock(page, kF8)->isClosed());
    EXPECT_TRUE(Current(page, kF8));

    // A floating dock stays floating: the key shows it where it is and doesn't put it back into
    // the page.
    page.DockManager()->addDockWidgetFloating(Dock(page, kF11));
    ASSERT_TRUE(Dock(page, kF11)->isFloating());
    Press(Qt::Key_F11);
    EXPECT_TRUE(Dock(page, kF11)->isFloating());
    EXPECT_FALSE(Dock(page, kF11)->isClosed());

    // F10 and other keys change nothing.
    Press(Qt::Key_F10);
    Press(Qt::Key_A);
    // F8 and F4 were the last ones raised in their areas, so a stray reaction to the two keys
    // would show here.
    EXPECT_TRUE(Current(page, kF8));
    EXPECT_TRUE(Current(page, kF4));
}

TEST_F(Page, TabsOfWorkingOrdersAndUnsentPreOrdersAreMarkedAtEachTick)
{
    config.m_ActiveOrderCheckInterval = 0;
    RoutineTransaction page;
    EXPECT_EQ(page.RefreshIntervalMs(), 1000) << "below one second counts as one";
    // The interval is worked out from the config at each call: 3 gives 3000 on the same page that
    // gave 1000 for 0.
    config.m_ActiveOrderCheckInterval = 3;
    EXPECT_EQ(page.RefreshIntervalMs(), 3000);

    // Calls the tick's work directly, so the test doesn't wait for a timer.
    page.RefreshActiveOrderFlags();
    EXPECT_FALSE(Marked(page, kF4));
    EXPECT_FALSE(Marked(page, kF5));

    OrderInfo order;
    order.localOrderNo = "L1";
    // Status "o" counts as working and marks the F4 tab; "c" below no longer does.
    order.status = "o";
    COrderHandler::Instance().OnOrder(order);
    const int id = CPreOrderMgr::Instance().AddPreOrder(PreOrderInfo());
    page.RefreshActiveOrderFlags();
    EXPECT_TRUE(Marked(page, kF4));
    EXPECT_TRUE(Marked(page, kF5));

    order.status = "c";
    // The same local number updates the order already held. Under a new number L1 would stay
    // working and F4 would stay marked.
    COrderHandler::Instance().OnOrder(order);
    CPreOrderMgr::Instance().SetState(id, PreOrderInfo::kSent);
    page.RefreshActiveOrderFlags();
    EXPECT_FALSE(Marked(page, kF4));
    EXPECT_FALSE(Marked(page, kF5));
}

TEST_F(Page, APanelItsDockDeletedIsNoLongerReachedByTheTick)
{
    RoutineTransaction page;
    OrderInfo order;
    order.localOrderNo = "L2";
    order.status = "o";
    // With a working order present, the refresh has a reason to go to the F4 panel that is deleted
    // next.
    COrderHandler::Instance().OnOrder(order);
    delete page.Panel(Qt::Key_F4);
    // The page notices the deletion by itself and returns null instead of the old address.
    EXPECT_EQ(page.Panel(Qt::Key_F4), nullptr);
    page.RefreshActiveOrderFlags(); // marks F5 only, follows nothing freed
    order.status = "c";
    // Nothing is asserted here: the test passes if an order change after the deletion runs
    // through.
    COrderHandler::Instance().OnOrder(order);
}

TEST_F(Page, SavedLayoutComesBackAndTheDefaultOneSplitsTheOrderRow)
{
    {
        RoutineTransaction page;
        page.resize(1400, 900);
        page.show();
        WaitMs(30);
        // Moves the depth dock into a row of its own at the top, a layout that can't be mistaken
        // for the default.
        page.DockManager()->addDockWidget(ads::TopDockWidgetArea, Dock(page, kF3));
        EXPECT_FALSE(SideBySide(page, kF1, kF3, Qt::Horizontal));
        page.SaveUserLayout();
    }
    // The first page is gone by now, so the new one can know the moved dock only from the store.
    RoutineTransaction page;
    page.resize(1400, 900);
    page.show();
    // The saved layout arrives through the event loop, which has not run again yet, so the default
    // arrangement is still visible.
    EXPECT_TRUE(SideBySide(page, kF1, kF3, Qt::Horizontal)) << "built first";
    EXPECT_TRUE(WaitUntil([&] { return !SideBySide(page, kF1, kF3, Qt::Horizontal); }, 5000))
        << "then the saved one, 10 ms later";

    page.RestoreDefaultLayout();
    EXPECT_TRUE(WaitUntil([&] { return SideBySide(page, kF1, kF3, Qt::Horizontal); }, 5000));
    // The wait above checks order and orientation but no widths, so the sizes get a little longer
    // before they are read.
    WaitMs(20);
    // Stops the test before the splitter is dereferenced if the two areas don't share one.
    ASSERT_TRUE(SideBySide(page, kF9, kF4, Qt::Horizontal));
    auto* splitter = qobject_cast<QSplitter*>(Area(page, kF9)->parentWidget());
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // Share of the order entry in its row. Sizes 460 and 940, for instance, give 460 / 1400 =
    // 0.329; anything from about 0.283 to 0.383 passes.
    const double share = double(sizes[0]) / (sizes[0] + sizes[1]);
    EXPECT_NEAR(share, 1.0 / 3, 0.05) << sizes[0] << " " << sizes[1];
}

TEST_F(Page, TheTradingAreaRegistersThePage)
{
    InstallTradingServices();
    QWidget* page = BusinessPages::Build("PMT");
    EXPECT_NE(qobject_cast<RoutineTransaction*>(page), nullptr);
    // Build hands over a page without a parent, so the test deletes it, then takes back the
    // registration so that it doesn't outlast the test.
    delete page;
    BusinessPages::Unregister("PMT");
}
