// The storage page: its docks by the module switches, lending above pledge
// on the left and pickup on the right, the splitter that cannot collapse,
// the default layout with its one-third split, and its registration as the
// page "STORAGE".

#include <gtest/gtest.h>

#include "tests/client/storage/StorageTestSupport.h"

#include "client/storage/CTakeGoodDlg.h"
#include "client/storage/ImpawnCancel.h"
#include "client/storage/ImpawnRequest.h"
#include "client/storage/LRFlowForm.h"
#include "client/storage/LRStatusForm.h"
#include "client/storage/StorageForm.h"
#include "client/storage/StorageInstaller.h"
#include "client/ui/BusinessPages.h"

#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The dock titles come from the form's own constants, so the lookups below and the expected title
// lists change together with the form.
const char* const kLend = StorageForm::kLendDock;
const char* const kReturn = StorageForm::kLendReturnDock;
const char* const kImpawn = StorageForm::kImpawnDock;
const char* const kCancel = StorageForm::kImpawnCancelDock;
const char* const kPickup = StorageForm::kPickupDock;

// Builds pages against a temporary settings directory and process-wide module switches. Both are
// set before a page is built and put back afterwards, so a layout saved or a switch turned off in
// one test does not reach the next.
class StoragePage : public storagetest::StorageFixture
{
protected:
    StoragePage()
    {
        // Layout stores of this test only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        // QSettings paths affect objects created afterwards, so both formats are redirected here,
        // before a test builds its page. The dock widget's own state directory is separate and has
        // to be pointed at the same place.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        ADSBaseWidget::SetDefaultStateDir(store.path());
        const CSysConfig& config = CSysConfig::Instance();
        // The order lend, impawn, takeGood must match the parameters of Switches(), because the
        // destructor hands these three back by position.
        m_saved = {config.m_StorageLend, config.m_StorageImpawn, config.m_StorageTakeGood};
        comm.answers["1007"] = {0, "00000000", "#rsp_msg=ok#htm_code_list=#"};
    }
    ~StoragePage() override
    {
        // A destructor body runs before the members are destroyed, so the global state directory
        // is reset while the temporary one still exists. Otherwise the static setting would go on
        // naming a deleted directory.
        ADSBaseWidget::SetDefaultStateDir(QString());
        Switches(m_saved[0], m_saved[1], m_saved[2]);
    }

    // Writes the shared configuration, so a call has to come before the StorageForm it is meant
    // for. A test may call it again to build a second page with other modules.
    static void Switches(bool lend, bool impawn, bool takeGood)
    {
        CSysConfig& config = CSysConfig::Instance();
        config.m_StorageLend = lend;
        config.m_StorageImpawn = impawn;
        config.m_StorageTakeGood = takeGood;
    }
    // Gives null when no dock has that title, as for a module that is switched off. Area(),
    // SplitterOf() and Place() pass that absence on instead of dereferencing it.
    static ads::CDockWidget* Dock(const StorageForm& page, const char* title)
    {
        return page.DockManager()->findDockWidget(QString::fromUtf8(title));
    }
    static ads::CDockAreaWidget* Area(const StorageForm& page, const char* title)
    {
        ads::CDockWidget* dock = Dock(page, title);
        return dock ? dock->dockAreaWidget() : nullptr;
    }
    // Docking places an area directly inside a splitter, so the area's parent is the splitter that
    // divides it from its neighbours. Null means the dock is missing or its parent is something
    // else, hence the ASSERT_NE before each use.
    static QSplitter* SplitterOf(const StorageForm& page, const char* title)
    {
        ads::CDockAreaWidget* area = Area(page, title);
        return area ? qobject_cast<QSplitter*>(area->parentWidget()) : nullptr;
    }
    static std::vector<std::string> Titles(const StorageForm& page)
    {
        std::vector<std::string> titles;
        for (ads::CDockWidget* dock : page.ViewMenuDocks())
            titles.push_back(dock->windowTitle().toStdString());
        return titles;
    }
    // Where a dock's area lies on the shown page.
    static QRect Place(const StorageForm& page, const char* title)
    {
        // mapTo() turns the area's corner into page coordinates, which makes areas nested in
        // different splitters comparable. The result means something once the page is shown and
        // laid out; a missing dock gives an empty rectangle.
        ads::CDockAreaWidget* area = Area(page, title);
        return area ? QRect(area->mapTo(&page, QPoint(0, 0)), area->size()) : QRect();
    }

    QTemporaryDir store;

private:
    std::vector<bool> m_saved;
};

TEST_F(StoragePage, DocksByTheModuleSwitches)
{
    const struct
    {
        bool lend, impawn, takeGood;
        std::vector<std::string> titles;  // by title, as the view menu lists them
        const char* first;                // the area whose splitter cannot collapse
    } cases[] = {
        {true, true, true, {kImpawn, kCancel, kPickup, kLend, kReturn}, kLend},
        {false, false, true, {kPickup}, kPickup},
        {false, true, true, {kImpawn, kCancel, kPickup}, kImpawn},
        {true, false, false, {kLend, kReturn}, kLend},
        {false, false, false, {}, nullptr},
    };
    for (const auto& c : cases) {
        Switches(c.lend, c.impawn, c.takeGood);
        StorageForm page;
        // Three digits name the failing combination in the order lend, impawn, takeGood: pledge
        // and pickup without lending reads "011".
        const std::string what = std::to_string(c.lend) + std::to_string(c.impawn) + std::to_string(c.takeGood);
        EXPECT_EQ(page.PageName(), "STORAGE");
        std::vector<std::string> expected = c.titles;
        std::vector<std::string> titles = Titles(page);
        // Both lists are sorted by bytes, so the check does not depend on how the view menu orders
        // Chinese titles. Missing, extra or doubled docks still make it fail.
        std::sort(expected.begin(), expected.end());
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, expected) << what;
        EXPECT_EQ(page.LendPage() != nullptr, c.lend) << what;
        EXPECT_EQ(page.ImpawnCancelPage() != nullptr, c.impawn) << what;
        EXPECT_EQ(page.PickupPanel() != nullptr, c.takeGood) << what;
        // With the three modules off there is no area and so no splitter to look at; the null in
        // the last case skips the check.
        if (c.first) {
            QSplitter* splitter = SplitterOf(page, c.first);
            ASSERT_NE(splitter, nullptr) << what;
            EXPECT_FALSE(splitter->childrenCollapsible()) << what;
        }
        // Each pair shares its area as two tabs.
        if (c.lend) {
            EXPECT_EQ(Area(page, kLend), Area(page, kReturn)) << what;
        }
        if (c.impawn) {
            EXPECT_EQ(Area(page, kImpawn), Area(page, kCancel)) << what;
        }
        if (c.takeGood) {
            EXPECT_EQ(page.PickupPanel()->minimumSize(), QSize(800, 200)) << what;
            EXPECT_EQ(Area(page, kPickup)->dockWidgetsCount(), 1) << what;
        }
        // With nothing docked, "&默认布局" has nothing to split.
        page.RestoreDefaultLayout();
        // Restoring the default layout must also work on a page without docks. The default state
        // is then read back from the ini file the base widget names, under the page's name as key.
        QSettings defaults(ADSBaseWidget::DefaultStatePath(), QSettings::IniFormat);
        EXPECT_FALSE(defaults.value("STORAGE").toByteArray().isEmpty()) << what;
    }
}

TEST_F(StoragePage, LendingAbovePledgeOnTheLeftAndPickupOnTheRight)
{
    Switches(true, true, true);
    StorageForm page;
    // The width leaves the split free of minimum sizes: a third of 3000 is 1000 for the left
    // column, and the remaining 2000 is far above the pickup panel's minimum of 800.
    page.resize(3000, 1200);
    page.show();
    WaitMs(30);
    const QRect lend = Place(page, kLend);
    const QRect impawn = Place(page, kImpawn);
    const QRect pickup = Place(page, kPickup);
    EXPECT_EQ(lend.left(), impawn.left());
    // QRect::bottom() is top plus height minus one, so a strict comparison is enough to rule out
    // overlap: an area of height 500 at top 0 ends at 499 and the next may start at 500.
    EXPECT_LT(lend.bottom(), impawn.top());
    EXPECT_LT(lend.right(), pickup.left());
    EXPECT_LT(impawn.right(), pickup.left());
    // Pickup spans the full height of the left column, the splitter handle between lending and
    // pledge included, so it is at least as high as both together.
    EXPECT_GE(pickup.height(), lend.height() + impawn.height());

    // Without lending the pledge pages take the page's left.
    Switches(false, true, true);
    StorageForm noLend;
    noLend.resize(3000, 1200);
    noLend.show();
    WaitMs(30);
    EXPECT_LT(Place(noLend, kImpawn).right(), Place(noLend, kPickup).left());
}

TEST_F(StoragePage, DefaultLayoutComesBackWithAThirdForTheLeftColumn)
{
    Switches(true, true, true);
    {
        StorageForm page;
        page.resize(3000, 1200);
        page.show();
        WaitMs(30);
        // The pickup panel moved below the pledge pages, and saved so.
        page.DockManager()->addDockWidget(ads::BottomDockWidgetArea, Dock(page, kPickup), Area(page, kImpawn));
        // The changed layout is saved from a page that is gone before the next one is built, so
        // the second page can know it from the store alone.
        page.SaveUserLayout();
    }
    StorageForm page;
    page.resize(3000, 1200);
    page.show();
    // Evaluated anew on each call, because the docks move while the page lives: true in the
    // default layout, false in the saved one, where pickup lies under the pledge pages in the left
    // column.
    const auto pickupRight = [&] {
        return Place(page, kLend).right() < Place(page, kPickup).left();
    };
    // No events have been processed since show(), so this sees the layout as built. The saved one
    // is applied later from the event loop, which is why the next check waits.
    EXPECT_TRUE(pickupRight()) << "built first";
    EXPECT_TRUE(WaitUntil([&] { return !pickupRight(); }, 5000)) << "then the saved one, 10 ms later";

    page.RestoreDefaultLayout();
    EXPECT_TRUE(WaitUntil(pickupRight, 5000));
    WaitMs(20);
    // Pickup stands alone on the right, so its parent is the splitter between the two columns.
    // Index 0 is the left column with lending and pledge, index 1 is pickup.
    QSplitter* splitter = SplitterOf(page, kPickup);
    ASSERT_NE(splitter, nullptr);
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // Widths of 1000 and 2000 give 0.333, and the tolerance accepts about 0.313 to 0.353. sizes()
    // leaves out the handle while width() includes it, so the next check allows a few pixels.
    EXPECT_NEAR(double(sizes[0]) / (sizes[0] + sizes[1]), 1.0 / 3, 0.02) << sizes[0] << " " << sizes[1];
    EXPECT_NEAR(sizes[0], splitter->width() / 3, 10);
}

// The page as large as a maximised main window leaves it on a 1366x768
// screen, in its default layout (the lending and pledge column a third of
// it): each query page's buttons, 查询 and 新增 among them, stand whole in
// the visible part of their dock, nothing scrolled; the conditions wrap to
// the dock's width.
TEST_F(StoragePage, EveryQueryPagesButtonsStandInItsDockOnALaptopScreen)
{
    Switches(true, true, true);
    StorageForm page;
    const struct
    {
        const char* dock;
        QWidget* panel;
        std::vector<const char*> buttons;
    } docks[] = {
        {kLend, page.LendPage(), {"pushButton_get", "pushButton_add", "pushButton_reset"}},
        {kReturn, page.LendReturnPage(), {"pushButton_get", "pushButton_reset"}},
        {kImpawn, page.ImpawnPage(), {"btnQuery", "btnAdd", "btnReset"}},
        {kCancel, page.ImpawnCancelPage(), {"btnQuery", "btnReset"}},
    };
    // A third of 1317 is 439 pixels, so the left column is narrow enough that the conditions have
    // to wrap for the buttons to fit.
    page.resize(QSize(1317, 636));
    page.show();
    page.RestoreDefaultLayout();
    WaitMs(60);
    for (const auto& d : docks) {
        SCOPED_TRACE(d.dock);
        // Docks that share an area are tabs, and a page behind another tab is not visible. Each
        // has to be brought to the front and laid out before its buttons are measured.
        page.ActivateDockWidget(QString::fromUtf8(d.dock));
        WaitMs(30);
        ads::CDockWidget* dock = Dock(page, d.dock);
        // The search stops at the dock's direct children, so a scroll area deeper inside the page,
        // such as a table, cannot be taken for the dock's own.
        auto* scroll = dock->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(scroll, nullptr) << "the page scrolls in its dock";
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
        QWidget* viewport = scroll->viewport();
        for (const char* name : d.buttons) {
            auto* button = d.panel->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            const QRect where(button->mapTo(viewport, QPoint(0, 0)), button->size());
            // Three conditions together: the button is shown, no part of it is covered or clipped
            // (its rectangle minus its visible region is empty), and it lies wholly inside the
            // viewport.
            EXPECT_TRUE(button->isVisible() && (QRegion(button->rect()) - button->visibleRegion()).isEmpty() &&
                        viewport->rect().contains(where))
                << name << " at " << where.x() << "," << where.y() << " " << where.width() << "x"
                << where.height() << " in the dock's " << viewport->width() << "x" << viewport->height();
            EXPECT_GE(button->width(), button->minimumSizeHint().width()) << name;
        }
    }
}

TEST_F(StoragePage, TheStorageAreaRegistersThePage)
{
    Switches(false, false, true);
    InstallStorageServices();
    // Build() hands back a page without a parent, so the test owns it and the unique_ptr deletes
    // it. The registry is shared by the process, hence the Unregister() at the end.
    std::unique_ptr<QWidget> page(BusinessPages::Build("STORAGE"));
    auto* storage = qobject_cast<StorageForm*>(page.get());
    ASSERT_NE(storage, nullptr);
    EXPECT_NE(storage->PickupPanel(), nullptr);
    EXPECT_EQ(page->parentWidget(), nullptr);
    BusinessPages::Unregister("STORAGE");
}

}  // namespace
