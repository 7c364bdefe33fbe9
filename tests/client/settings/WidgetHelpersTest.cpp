/*
 * Checks helpers for widgets and prices: marking a dock tab through a dynamic property, setting up
 * views and price boxes, stepping a price along its tick, and listing CSS files in a fixed order.
 * A price box takes its decimals and step from a tick, which is given directly or looked up in the
 * shared CInstMgr; tests that fill this table empty it again. Boxes must round as
 * Business::FormatInstPrice does, so that one price never shows as two.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProxyStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include "HelpersGuiApp.h"
#include "client/comm/InsInfo.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"

namespace {

// Counts how often a widget is polished.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    // Notes the widget and passes the call on, so that it is still polished as usual. The list
    // keeps order and repeats, which lets a test see a needless second polish.
    void polish(QWidget* widget) override
    {
        polished << widget;
        QProxyStyle::polish(widget);
    }
    QList<QWidget*> polished;
};

// Adds nothing to GuiTest, whose constructor makes sure that the QApplication exists before a test
// builds a widget.
class WidgetHelpersTest : public GuiTest
{
};

TEST_F(WidgetHelpersTest, ActiveOrderFlagMarksTheDockTabOnce)
{
    QWidget window;
    auto* manager = new ads::CDockManager(&window);
    auto* panel = new QWidget;
    auto* orders = new QTableView(panel);
    auto* dock = new ads::CDockWidget(QString::fromUtf8("委托"));
    dock->setWidget(panel);
    manager->addDockWidget(ads::CenterDockWidgetArea, dock);

    ads::CDockWidgetTab* tab = dock->tabWidget();
    ASSERT_NE(tab, nullptr);
    auto* style = new CountingStyle;
    // QWidget::setStyle does not take ownership, so the window becomes the parent that deletes the
    // style.
    style->setParent(&window);
    tab->setStyle(style);
    // setStyle can polish the tab itself; clearing the list leaves only what the flag causes.
    style->polished.clear();
    auto* title = tab->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    const QList<QWidget*> tabAndTitle = {tab, title};

    // The helper is given the table inside the panel and has to find the tab of the enclosing dock
    // from there.
    EXPECT_TRUE(Util::SetDockActiveOrderFlag(orders, true));
    EXPECT_TRUE(tab->property("activeOrder").toBool());
    // Qt matches property selectors when a widget is polished, so the changed property shows only
    // after a new polish, of the title as well as the tab.
    EXPECT_EQ(style->polished, tabAndTitle);
    EXPECT_TRUE(Util::SetDockActiveOrderFlag(orders, true));  // already set: no re-polish
    EXPECT_EQ(style->polished, tabAndTitle);
    EXPECT_TRUE(Util::SetDockActiveOrderFlag(orders, false));
    EXPECT_FALSE(tab->property("activeOrder").toBool());
    EXPECT_EQ(style->polished, tabAndTitle + tabAndTitle);
}

// The result tells whether a dock was found, not whether anything changed: setting a flag that is
// already set returns true, while a widget outside a dock and a null pointer give false.
TEST_F(WidgetHelpersTest, ActiveOrderFlagOutsideADockChangesNothing)
{
    QWidget window;
    auto* child = new QLabel(&window);
    EXPECT_FALSE(Util::SetDockActiveOrderFlag(child, true));
    EXPECT_FALSE(Util::SetDockActiveOrderFlag(nullptr, true));
    EXPECT_FALSE(window.property("activeOrder").isValid());
    EXPECT_FALSE(child->property("activeOrder").isValid());
}

TEST_F(WidgetHelpersTest, ReadOnlySingleSelectionView)
{
    QTableView view;
    Util::SetViewReadOnlySingle(&view);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
    Util::SetViewReadOnlySingle(nullptr);
    Util::SetDwmFrame(view.winId(), true);  // nothing to do on this platform
}

TEST_F(WidgetHelpersTest, PriceSpinBoxFollowsTheTick)
{
    // The decimals are those needed to write the tick: 0.05 takes two, 0.5 one, 1 and 5 none. The
    // range does not depend on the tick.
    const struct
    {
        double tick;
        int decimals;
    } cases[] = {{0.05, 2}, {1, 0}, {5, 0}, {0.5, 1}, {0.001, 3}};
    for (const auto& c : cases) {
        QDoubleSpinBox spin;
        Util::ApplyPriceTick(&spin, c.tick);
        EXPECT_EQ(spin.decimals(), c.decimals) << c.tick;
        EXPECT_DOUBLE_EQ(spin.singleStep(), c.tick);
        EXPECT_EQ(spin.minimum(), 0);
        EXPECT_EQ(spin.maximum(), 100000000);
    }
    // A price box reads and shows "." even where the user's locale writes
    // "12,5" (read by that locale, a typed 12.5 would become 125).
    {
        // Holds the current default locale. The box takes the German one while it is built, and
        // the default is put back at once so that nothing later runs with it.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QDoubleSpinBox german;
        QLocale::setDefault(saved);
        Util::ApplyPriceTick(&german, 0.01);
        german.setValue(1234.5);
        EXPECT_EQ(german.text(), QStringLiteral("1234.50"));
        EXPECT_DOUBLE_EQ(german.valueFromText(QStringLiteral("12.5")), 12.5);
    }
    // An instrument the table does not know: two decimals, step 0.01.
    QDoubleSpinBox spin;
    EXPECT_TRUE(Util::SetupPriceSpinBox(&spin, InsInfo("NOT.KNOWN")));
    EXPECT_EQ(spin.decimals(), 2);
    EXPECT_DOUBLE_EQ(spin.singleStep(), 0.01);
    EXPECT_EQ(spin.maximum(), 100000000);
}

TEST_F(WidgetHelpersTest, PriceSpinBoxTakesTheTickOfTheInstrumentTable)
{
    const struct
    {
        const char* inst;
        double tick;
        int decimals;
    } cases[] = {{"Au(T+D)", 0.05, 2}, {"Ag(T+D)", 1, 0}};
    for (const auto& c : cases) {
        InstRecord record;
        record.key = InsInfo(c.inst);
        record.key.bourseId = "01";
        record.tick = c.tick;
        CInstMgr::Instance().AddInst(record);
    }
    // Both instruments are in the table by now, so each lookup has to pick its own record by code
    // and bourse.
    for (const auto& c : cases) {
        InsInfo key(c.inst);
        key.bourseId = "01";
        QDoubleSpinBox spin;
        EXPECT_TRUE(Util::SetupPriceSpinBox(&spin, key));
        EXPECT_EQ(spin.decimals(), c.decimals) << c.inst;
        EXPECT_DOUBLE_EQ(spin.singleStep(), c.tick) << c.inst;
    }
    CInstMgr::Instance().ClearInsts();
}

// Prices near a half-point: the box must show what the confirmation shows
// (one rounding of the decimal reading), not Qt's rounding of the binary value.
TEST_F(WidgetHelpersTest, PriceBoxShowsThePriceTheConfirmationShows)
{
    // As doubles, 1.005 and 2.675 lie just below the half and would round down; read as decimals
    // they are exact halves and go up. Rounding twice would also go wrong: 2.0004995 taken to six
    // decimals is 2.000500, which then gives 2.001 instead of 2.000.
    const struct
    {
        double tick;
        double price;
        const char* shown;
    } cases[] = {
        {0.01, 1.005, "1.01"},         {0.01, 2.675, "2.68"},      {0.01, 300.1249999, "300.12"},
        {0.01, 300.125, "300.13"},     {0.001, 2.0004995, "2.000"}, {0.001, 2.0005, "2.001"},
        {0.01, 0.0049999, "0.00"},     {0.01, 0.005, "0.01"},       {0.05, 399.995, "400.00"},
        {1, 2.5, "3"},                 {0.5, 10.25, "10.3"},
    };
    InsInfo key("Pt.TEST");
    key.bourseId = "01";
    for (const auto& c : cases) {
        InstRecord record;
        record.key = key;
        record.tick = c.tick;
        CInstMgr::Instance().AddInst(record);
        QDoubleSpinBox spin;
        // A new box has two decimals and a maximum of 99.99, so setValue would round 1.005 and
        // clamp 300.125 before the helper sees them.
        spin.setDecimals(8);
        spin.setRange(-1, 1000);
        spin.setValue(c.price);
        Util::SetupPriceSpinBox(&spin, key);  // the price the box held is rounded the same way
        // The tick sets only the number of decimals; the price is not moved onto it. 10.25 on a
        // tick of 0.5 shows 10.3.
        EXPECT_EQ(spin.text().toStdString(), c.shown) << c.price << " on " << c.tick;
        Util::SetPriceValue(&spin, c.price);
        EXPECT_EQ(spin.text().toStdString(), c.shown) << c.price << " on " << c.tick;
        EXPECT_EQ(spin.text().toStdString(), Util::RemoveCommas(Business::FormatInstPrice(c.price, key)))
            << c.price << " on " << c.tick;
        // The next case stores the same key with another tick, so this record has to go first.
        CInstMgr::Instance().ClearInsts();
    }
}

TEST(SteppedPrice, LandsOnTheTickThenMovesByWholeTicks)
{
    const struct
    {
        double price;
        double tick;
        int steps;
        int decimals;
        double expected;
    } cases[] = {
        {300.13, 0.05, 1, 2, 300.15},   {300.13, 0.05, -1, 2, 300.10}, {300.13, 0.05, 3, 2, 300.25},
        {300.13, 0.05, -3, 2, 300.00},  {300.15, 0.05, 1, 2, 300.20},  {300.15, 0.05, -1, 2, 300.10},
        {300.13, 0.05, 0, 2, 300.13},   {0.3, 0.1, 1, 1, 0.4},         {0.7, 0.1, -1, 1, 0.6},
        {-0.03, 0.05, 1, 2, 0.00},      {-0.03, 0.05, -1, 2, -0.05},   {12, 5, 1, 0, 15},
        {12, 5, -1, 0, 10},             {1.0049, 0.01, 1, 2, 1.01},    {2.0004995, 0.001, -1, 3, 1.999},
        {7.77, 0, 1, 2, 7.77},          // no tick: no step
        {-0.004, 0.01, 0, 2, 0.00},     // no step: rounded only, and no negative zero
    };
    for (const auto& c : cases) {
        const double stepped = Util::SteppedPrice(c.price, c.tick, c.steps, c.decimals);
        EXPECT_NEAR(stepped, c.expected, 1e-9) << c.price << " " << c.tick << " " << c.steps;
        // EXPECT_NEAR cannot tell -0.0 from 0.0, but as text it would read "-0.00". One step up
        // from -0.03 on 0.05 is such a case.
        EXPECT_FALSE(std::signbit(stepped) && stepped == 0) << c.price << " " << c.steps;
    }
}

TEST(ListCssFiles, FilesByNameThenSubfolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("x/y"));
    ASSERT_TRUE(root.mkpath("W"));
    for (const char* name : {"a.css", "B.css", "a.qss", "x/c.css", "x/y/d.css", "W/e.css", "notes.txt"}) {
        QFile f(root.filePath(name));
        // Opening for writing creates the file; it stays empty, since only names matter here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::link(root.path(), root.filePath("x/loop"));  // a link back up is not followed

    // Names sort without regard to case, so a.css precedes B.css and W precedes x. The files of a
    // folder come before its subfolders at each level, and a.qss and notes.txt are left out.
    const QStringList expected = {root.filePath("a.css"), root.filePath("B.css"), root.filePath("W/e.css"),
                                  root.filePath("x/c.css"), root.filePath("x/y/d.css")};
    EXPECT_EQ(Util::ListCssFiles(dir.path()), expected);
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(Util::ListCssFiles(root.filePath("missing")).isEmpty());
}

}  // namespace
