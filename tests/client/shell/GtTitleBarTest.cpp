#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/GtTitleBar.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {
TitleMenuEntry Entry(const char* text, const char* key = "", bool show = true,
                     std::vector<TitleMenuEntry> children = {})
{
    TitleMenuEntry entry;
    entry.text = QString::fromUtf8(text);
    entry.key = QString::fromUtf8(key);
    entry.show = show;
    entry.children = std::move(children);
    return entry;
}

QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// The title bar's drop-down buttons from left to right.
QList<QToolButton*> DropDownButtons(GtTitleBar* bar)
{
    QList<QToolButton*> buttons;
    for (QAction* action : bar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && button->menu())
            buttons << button;
    }
    return buttons;
}

// A shown main window whose title bar has the one menu 系统 (锁屏, key
// "Window"); the title bar's menu source and handler are reset after it.
struct OneMenuWindow
{
    OneMenuWindow()
    {
        TitleMenuEntry root = Entry("", "", true, {Entry("系统", "", true, {Entry("锁屏", "Window")})});
        GtTitleBar::SetMenuSource([root] { return root; });
        window = std::make_unique<MainWindow>();
        window->resize(800, 400);
        window->show();
    }
    ~OneMenuWindow()
    {
        window.reset();
        GtTitleBar::SetMenuSource(nullptr);
        GtTitleBar::SetMenuHandler(nullptr);
    }
    std::unique_ptr<MainWindow> window;
};
} // namespace

TEST(GtTitleBarTest, MenusLeaveOutHiddenEntriesAndPutTheViewButtonSecond)
{
    ShellEnv env;
    std::vector<QString> opened;
    GtTitleBar::SetMenuHandler([&opened](const QString& key) { opened.push_back(key); });
    TitleMenuEntry root = Entry("", "", true, {
        Entry("系统", "", true, {
            Entry("锁屏", "LockScreen"),
            Entry("隐藏", "Hidden", false),
            Entry("空", ""),
            Entry("查询", "QueryKey", true, {Entry("全部隐藏", "X", false)}),
            Entry("报表", "", true, {Entry("日报", "DayReport"), Entry("月报", "MonthReport", false)}),
        }),
        Entry("帮助", "", false, {Entry("关于", "About")}),
    });
    GtTitleBar::SetMenuSource([root] { return root; });
    {
        MainWindow window;
        GtTitleBar* bar = window.TitleBar();
        ASSERT_EQ(bar->MenuButtons().size(), 2u);
        // A hidden top-level entry still gets its button.
        EXPECT_EQ(bar->MenuButtons()[1]->text(), QStringLiteral("帮助"));
        const QList<QToolButton*> buttons = DropDownButtons(bar);
        ASSERT_GE(buttons.size(), 3);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("系统"));
        EXPECT_EQ(buttons[1], bar->ViewButton());
        EXPECT_EQ(window.GetViewMenu(), bar->ViewButton()->menu());

        QMenu* system = bar->MenuButtons()[0]->menu();
        EXPECT_EQ(Texts(system), (QStringList{QStringLiteral("锁屏"), QStringLiteral("查询"), QStringLiteral("报表")}));
        // An entry with children is a submenu even when they are all hidden.
        QMenu* query = system->actions()[1]->menu();
        ASSERT_NE(query, nullptr);
        EXPECT_TRUE(query->actions().isEmpty());
        QMenu* reports = system->actions()[2]->menu();
        ASSERT_NE(reports, nullptr);
        EXPECT_EQ(Texts(reports), QStringList{QStringLiteral("日报")});

        // A choice opens its window once the menu has gone.
        reports->actions()[0]->trigger();
        system->actions()[0]->trigger();
        EXPECT_TRUE(opened.empty());
        ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2u; }, 1000));
        EXPECT_EQ(opened[0], QStringLiteral("DayReport"));
        EXPECT_EQ(opened[1], QStringLiteral("LockScreen"));
    }
    GtTitleBar::SetMenuSource(nullptr);
    GtTitleBar::SetMenuHandler(nullptr);
}

// The pointer left a menu title for its menu's window: once that window
// has closed (and while it runs) the title no longer shows the pointer over
// it, whatever the theme paints for a hovered title.
TEST(GtTitleBarTest, AMenuTitleLosesItsHoverWhenItsWindowOpensAndCloses)
{
    ShellEnv env;
    {
        const OneMenuWindow shown;
        MainWindow& window = *shown.window;
        QToolButton* title = window.TitleBar()->MenuButtons()[0];
        std::vector<bool> hoveredWhileOpen;
        GtTitleBar::SetMenuHandler([&](const QString&) { hoveredWhileOpen.push_back(title->underMouse()); });
        // The pointer came over the title, then went down into its menu and
        // on to the window the entry opened.
        title->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(window.mapToGlobal(QPoint(400, 300)));
        title->menu()->actions()[0]->trigger();
        ASSERT_TRUE(WaitUntil([&] { return !hoveredWhileOpen.empty(); }, 1000));
        EXPECT_FALSE(hoveredWhileOpen[0]);
        EXPECT_FALSE(title->underMouse());

        // Still under the pointer: the title keeps its mark.
        title->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(title->mapToGlobal(title->rect().center()));
        title->menu()->actions()[0]->trigger();
        ASSERT_TRUE(WaitUntil([&] { return hoveredWhileOpen.size() == 2u; }, 1000));
        EXPECT_TRUE(hoveredWhileOpen[1]);
    }
}

// However its menu closes, a title whose menu the pointer left drops its
// hover mark: a choice that opens no window (视图's 默认布局 lays the docks
// out again), Esc, or a click outside the menu.
TEST(GtTitleBarTest, AMenuTitleLosesItsHoverWhenItsMenuClosesWithoutAWindow)
{
    ShellEnv env;
    {
        const OneMenuWindow shown;
        MainWindow& window = *shown.window;
        QToolButton* view = window.TitleBar()->ViewButton();
        ASSERT_NE(view, nullptr);
        int layouts = 0;
        QAction* layout = view->menu()->addAction(QStringLiteral("默认布局"));
        QObject::connect(layout, &QAction::triggered, [&layouts] { ++layouts; });
        GtTitleBar::SetMenuHandler([](const QString&) { ADD_FAILURE() << "no window opens"; });
        struct Case
        {
            const char* how;
            std::function<void(QMenu*)> close;
        };
        const Case cases[] = {
            {"a choice without a window",
             [layout](QMenu* menu) {
                 QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(layout).center());
             }},
            {"Esc", [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); }},
            {"a click outside", [](QMenu* menu) { QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20)); }},
        };
        for (const Case& c : cases) {
            QMenu* menu = view->menu();
            // The pointer came over the title, went down into its menu and
            // then away from both.
            view->setAttribute(Qt::WA_UnderMouse, true);
            QCursor::setPos(window.mapToGlobal(QPoint(400, 300)));
            // The menu runs its own loop until it closes; the close comes
            // from inside it, and a menu still open after two seconds is
            // closed and the case fails.
            QTimer closing;
            closing.setSingleShot(true);
            QObject::connect(&closing, &QTimer::timeout, [&] { c.close(menu); });
            QTimer bound;
            bound.setSingleShot(true);
            QObject::connect(&bound, &QTimer::timeout, menu, &QMenu::hide);
            closing.start(0);
            bound.start(2000);
            view->showMenu();
            EXPECT_TRUE(bound.isActive()) << c.how << ": the menu did not close";
            EXPECT_TRUE(WaitUntil([&] { return !view->underMouse(); }, 1000)) << c.how;
        }
        EXPECT_EQ(layouts, 1);
    }
}

TEST(GtTitleBarTest, WithOneTopLevelEntryTheViewButtonFollowsIt)
{
    ShellEnv env;
    GtTitleBar::SetMenuSource([] { return Entry("", "", true, {Entry("系统", "", true, {Entry("锁屏", "LockScreen")})}); });
    {
        MainWindow window;
        GtTitleBar* bar = window.TitleBar();
        const QList<QToolButton*> buttons = DropDownButtons(bar);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("系统"));
        EXPECT_EQ(buttons[1], bar->ViewButton());
        EXPECT_EQ(bar->ViewButton()->text(), QStringLiteral("视图"));
    }
    GtTitleBar::SetMenuSource(nullptr);
}

TEST(GtTitleBarTest, WithoutMenusThereIsNoViewButton)
{
    ShellEnv env;
    MainWindow window;
    EXPECT_EQ(window.TitleBar()->ViewButton(), nullptr);
    EXPECT_EQ(window.GetViewMenu(), nullptr);
}

TEST(GtTitleBarTest, RestoreKeepsTheWindowInsideTheScreenAndTheTitleFollowsTheWindow)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    EXPECT_TRUE(window.isMaximized());
    // The test screen is smaller than 1440 x 900.
    const QRect available = window.screen()->availableGeometry();
    ASSERT_LT(available.width(), GtTitleBar::kRestoreWidth);
    window.TitleBar()->MaximizeButtonClicked();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_TRUE(available.contains(window.frameGeometry())) << window.frameGeometry().width() << "x"
                                                             << window.frameGeometry().height();
    EXPECT_EQ(window.size(), QSize(1440, 900).boundedTo(available.size()));
    EXPECT_EQ(window.TitleBar()->MaxButton()->toolTip(), QStringLiteral("最大化"));
    window.TitleBar()->MaximizeButtonClicked();
    EXPECT_TRUE(window.isMaximized());
    window.setWindowTitle(QStringLiteral("新标题"));
    EXPECT_EQ(window.TitleBar()->TitleLabel()->text(), QStringLiteral("新标题"));
}

TEST(GtTitleBarTest, ARestoredWindowIs1440By900OnlyWhereTheScreenHasRoomForIt)
{
    struct Case
    {
        const char* screen;
        QRect normal;
        QRect available;
        QRect restored;
    };
    const Case cases[] = {
        {"1920x1080", {100, 50, 700, 400}, {0, 0, 1920, 1040}, {100, 50, 1440, 900}},
        {"1366x768 with a panel", {0, 0, 693, 451}, {0, 0, 1366, 738}, {0, 0, 1366, 738}},
        {"1600x900, moved in", {300, 100, 1440, 900}, {0, 30, 1600, 870}, {160, 30, 1440, 870}},
        {"second screen", {1900, -20, 1440, 900}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 900}},
        {"unknown screen", {10, 20, 0, 0}, {}, {10, 20, 1440, 900}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GtTitleBar::RestoredGeometry(c.normal, c.available), c.restored) << c.screen;
}

namespace {
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
} // namespace

TEST(GtTitleBarTest, DraggingMovesOnlyARestoredWindow)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    GtTitleBar* bar = window.TitleBar();
    const QPoint maximisedAt = window.pos();
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(300, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, QPoint(350, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(350, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), maximisedAt);

    bar->MaximizeButtonClicked();
    window.move(100, 100);
    const QPoint start = window.pos();
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(300, 110), Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, QPoint(350, 140), Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(350, 140), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), start + QPoint(50, 30));
    // After the release a move drags nothing.
    SendMouse(bar, QEvent::MouseMove, QPoint(400, 200), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), start + QPoint(50, 30));
}

namespace {
// The button as it paints itself, on a transparent ground.
QImage Picture(QWidget* button)
{
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}
} // namespace

// The maximise button shows the maximise picture, and offers "最大化", while
// the window is not maximised, and the restore picture with "向下还原" while
// it is, under every theme and however the window got there.
TEST(GtTitleBarTest, TheMaximiseButtonFollowsTheWindowHoweverItsStateChanged)
{
    // No page is built at once: the themes' sheets are slow to lay on one.
    ShellEnv env("[module]\nRoutineTransaction=0\nStorage=1\nEnquiryPrice=0\nEarnestMoney=0\nFocusPricing=0\n"
                 "ExchangeTradedFund=0\n");
    // The theme and the application's sheets go back however the test ends.
    struct ThemeGuard
    {
        ~ThemeGuard()
        {
            CSysConfig::Instance().m_exeDir = exeDir;
            CSysConfig::Instance().m_SysTheme = theme;
            qApp->setStyleSheet(QString());
        }
        const std::string exeDir = CSysConfig::Instance().m_exeDir;
        const int theme = CSysConfig::Instance().m_SysTheme;
    } guard;
    for (int t : {0, 1, 2}) {
        // The shipped themes and their pictures.
        CSysConfig::Instance().m_exeDir = KORVANE_BIN_DIR "/";
        CSysConfig::Instance().m_SysTheme = t;
        Util::ApplyStyleSheets();
        CSysConfig::Instance().m_exeDir = guard.exeDir;

        // The maximise picture: the button of a window never maximised.
        QMainWindow plain;
        auto* plainBar = new GtTitleBar(&plain);
        plain.addToolBar(Qt::TopToolBarArea, plainBar);
        plain.resize(800, 400);
        plain.show();
        const QImage maximisePicture = Picture(plainBar->MaxButton());
        ASSERT_TRUE(HasInk(maximisePicture)) << "theme " << t;

        MainWindow window;
        window.show();  // maximised on its first show
        ASSERT_TRUE(window.isMaximized());
        GtTitleBar* bar = window.TitleBar();
        QToolButton* button = bar->MaxButton();
        window.showNormal();
        const QByteArray normalGeometry = window.saveGeometry();
        window.showMaximized();
        const QByteArray maximisedGeometry = window.saveGeometry();

        auto doubleClickTitle = [bar] {
            const QPoint at = bar->TitleLabel()->mapTo(bar, bar->TitleLabel()->rect().center());
            QMouseEvent event(QEvent::MouseButtonDblClick, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        struct Step
        {
            const char* how;
            std::function<void()> act;
            bool maximised;
        };
        const Step steps[] = {
            {"the button", [button] { button->click(); }, false},
            {"the button again", [button] { button->click(); }, true},
            {"a double-click on the title", doubleClickTitle, false},
            {"a second double-click", doubleClickTitle, true},
            {"showNormal", [&window] { window.showNormal(); }, false},
            {"showMaximized", [&window] { window.showMaximized(); }, true},
            {"the window manager restores", [&window] { window.windowHandle()->setWindowState(Qt::WindowNoState); },
             false},
            {"the window manager maximises",
             [&window] { window.windowHandle()->setWindowState(Qt::WindowMaximized); }, true},
            {"a saved normal geometry", [&] { window.restoreGeometry(normalGeometry); }, false},
            {"a saved maximised geometry", [&] { window.restoreGeometry(maximisedGeometry); }, true},
        };
        for (const Step& step : steps) {
            step.act();
            const bool settled = WaitUntil([&] { return window.isMaximized() == step.maximised; }, 1000);
            ASSERT_TRUE(settled) << "theme " << t << ", " << step.how << ": the window did not change";
            const QImage picture = Picture(button);
            if (step.maximised) {
                EXPECT_NE(picture, maximisePicture) << "theme " << t << ", " << step.how;
                EXPECT_TRUE(HasInk(picture)) << "theme " << t << ", " << step.how;
                EXPECT_EQ(button->toolTip(), QStringLiteral("向下还原")) << "theme " << t << ", " << step.how;
            } else {
                EXPECT_EQ(picture, maximisePicture) << "theme " << t << ", " << step.how;
                EXPECT_EQ(button->toolTip(), QStringLiteral("最大化")) << "theme " << t << ", " << step.how;
            }
        }
    }
}
