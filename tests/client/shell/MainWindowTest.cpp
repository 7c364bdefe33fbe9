/*
 * Drives a MainWindow through its tabs, its ways out, its timers and the notices that reach it
 * over CMessageBus. A ShellEnv is built ahead of the window in each test that needs one, because
 * it writes the module switches the tabs come from and replaces the window's outside steps with
 * counters. Clicks, keys, direct calls and bus messages go in, and waits or Pump let queued work
 * arrive before the checks. Instance() objects are shared by the process, so state left in them
 * can reach later tests.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <future>
#include <memory>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/QueuedCopy.h"
#include "client/comm/ResourceMgr.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPushNotice.h"
#include "client/session/FitnessResult.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/NbTabWidget.h"
#include "client/ui/BusinessPages.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/NavigationBar.h"
#include "client/shell/ShellBusMsg.h"
#include "client/shell/TipsDlg.h"
#include "tests/client/shell/MainWindowTestSupport.h"
#ifdef HAVE_FAKE_VANTORAPI
#include "tests/client/comm/FakeApi.h"
#endif

namespace {
// The line breaks put one character on each line of the tab. They are part of the key too: Page()
// and SwitchToTab() take the same strings that the tabs show.
const QString kRoutine = QStringLiteral("竞\n价\n交\n易");
const QString kStorage = QStringLiteral("仓\n储");
const QString kEtf = QStringLiteral("ETF");

QStringList TabTexts(MainWindow& window)
{
    QStringList texts;
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

struct TabsCase
{
    const char* modules;
    QStringList tabs;
    bool routineBuilt;
};
} // namespace

TEST(MainWindowTest, TabsFollowTheModuleSwitchesAndOnlyTheRoutinePageIsBuiltAtOnce)
{
    // The second case lists Storage before ExchangeTradedFund and still expects the ETF tab first,
    // so the order is the window's own and not that of the file.
    const TabsCase cases[] = {
        {"[module]\nRoutineTransaction=1\nStorage=0\nExchangeTradedFund=0\n", {kRoutine}, true},
        {"[module]\nRoutineTransaction=1\nStorage=1\nExchangeTradedFund=1\n", {kRoutine, kEtf, kStorage}, true},
        {"[module]\nRoutineTransaction=0\nStorage=1\nExchangeTradedFund=0\n", {kStorage}, false},
    };
    for (const TabsCase& c : cases) {
        ShellEnv env(c.modules);
        MainWindow window;
        EXPECT_EQ(TabTexts(window), c.tabs) << c.modules;
        EXPECT_EQ(window.Page(kRoutine) != nullptr, c.routineBuilt) << c.modules;
        // In the third case storage is the sole tab, yet its page must still be absent until
        // something chooses it.
        EXPECT_EQ(window.Page(kStorage), nullptr);
    }
}

TEST(MainWindowTest, AnOptionalTabShowsThePlaceholderUntilChosenAndIsBuiltOnce)
{
    ShellEnv env;
    MainWindow window;
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    auto* placeholder = qobject_cast<QLabel*>(tabs->widget(1));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), QStringLiteral("正在加载中，请稍后..."));

    window.NavBar()->on_tabWidget_tabBarClicked(1);
    QWidget* page = window.Page(kStorage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabs->widget(1), page);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The static_cast holds as long as no other class is registered for STORAGE; a registered
    // factory, such as the QLabel one further down, would make it undefined.
    EXPECT_EQ(static_cast<ADSBaseWidget*>(page)->PageName(), QStringLiteral("STORAGE"));

    // Leaving and coming back must give the same page, and an unknown title must change neither
    // the current tab nor the count.
    window.SwitchToTab(kRoutine);
    window.SwitchToTab(kStorage);
    window.SwitchToTab(QStringLiteral("no such tab"));
    EXPECT_EQ(window.Page(kStorage), page);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST(MainWindowTest, AClickOnEitherHalfOfATabAboveTheScrollButtonsShowsThatTabsOwnPage)
{
    ShellEnv env("[module]\nRoutineTransaction=1\nEnquiryPrice=0\nEarnestMoney=0\nFocusPricing=1\n"
                 "ExchangeTradedFund=1\nStorage=1\n");
    // Pages built without a server tell so in boxes.
    BoxAnswerer boxes;
    // Each half needs a fresh window, because the first click builds the ETF page and the second
    // would no longer meet an unbuilt one.
    for (const bool lower : {true, false}) {
        const char* half = lower ? "lower half" : "upper half";
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.TitleBar()->MaximizeButtonClicked();  // restored, to be made shorter
        NavigationBar* nav = window.NavBar();
        NbTabWidget* tabs = nav->TabWidget();
        QTabBar* bar = tabs->tabBar();
        ASSERT_EQ(tabs->count(), 4);
        ASSERT_EQ(tabs->tabText(2), kEtf);
        // A window whose bar shows "ETF" whole and the upper half of "仓储"
        // below it: building the ETF page puts it back into its tab, and the
        // bar then scrolls "仓储" into view by half a tab.
        const QRect last = bar->tabRect(3);
        // Takes off the distance from the visible bottom of the last tab to its middle: with a
        // fully visible tab of 80 pixels the window loses 40 and half of the tab stays in view.
        window.resize(window.width(), window.height() - (nav->TabShownRect(3).bottom() - last.center().y()));
        QTest::qWait(50);
        ASSERT_EQ(nav->TabShownRect(2), bar->tabRect(2)) << half;
        const int lastShown = nav->TabShownRect(3).height();
        ASSERT_GT(lastShown, last.height() / 3) << half;
        ASSERT_LT(lastShown, last.height() * 2 / 3) << half;

        std::vector<QString> clicked;
        QObject::connect(nav, &NavigationBar::sig_tabClicked,
                         [&clicked](int, const QString& text) { clicked.push_back(text); });
        const QRect tab = bar->tabRect(2);
        // In a tab 80 pixels high the click lands 70 or 10 pixels below the top. Once the bar has
        // scrolled by 40, the lower point lies over the next tab while the upper one is still over
        // ETF, so the lower click is the one that could be taken for storage.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(tab.center().x(), tab.top() + tab.height() * (lower ? 7 : 1) / 8));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.Page(kEtf) != nullptr; }, 3000)) << half;
        // Gives a late tab change time to show itself before the checks.
        QTest::qWait(50);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), kEtf) << half;
        EXPECT_NE(tabs->currentWidget(), nullptr) << half;
        EXPECT_EQ(tabs->currentWidget(), window.Page(kEtf)) << half;
        EXPECT_EQ(window.Page(kStorage), nullptr) << half;
        for (const QString& text : clicked)
            EXPECT_EQ(text, kEtf) << half;
    }
}

// A tab chosen from the keyboard shows its own built page, not the
// placeholder, and the page is built once.
TEST(MainWindowTest, ATabChosenFromTheKeyboardShowsItsOwnBuiltPage)
{
    ShellEnv env;
    BoxAnswerer boxes;
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    ASSERT_EQ(tabs->count(), 2);
    QTabBar* bar = tabs->tabBar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Page(kStorage) != nullptr; }, 3000));
    QWidget* page = window.Page(kStorage);
    EXPECT_EQ(tabs->currentWidget(), page);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::qWait(50);
    EXPECT_EQ(window.Page(kStorage), page);
    EXPECT_EQ(tabs->currentWidget(), page);
    EXPECT_EQ(tabs->count(), 2);
}

namespace {
// qInstallMessageHandler takes a plain function without user data, so KeepMessage reaches the
// test's list through this pointer. It must be set as long as the handler is installed, since the
// handler does not check it for null.
std::vector<QString>* g_messages = nullptr;
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages->push_back(text);
}
} // namespace

TEST(MainWindowTest, BuildingAPageInItsTabPrintsNothing)
{
    ShellEnv env;
    MainWindow window;
    std::vector<QString> messages;
    g_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
    window.SwitchToTab(kStorage);
    // The previous handler goes back first; with the pointer cleared earlier, a message arriving
    // in between would dereference null.
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    ASSERT_NE(window.Page(kStorage), nullptr);
    for (const QString& text : messages)
        EXPECT_FALSE(text.contains(QStringLiteral("index"))) << text.toStdString();
}

TEST(MainWindowTest, ARegisteredPageClassReplacesTheEmptyPageAfterItsLoader)
{
    ShellEnv env;
    int loads = 0;
    // The first function makes the page and the second is its loader, counted here. It captures
    // loads by reference, so the registration must not outlive this test.
    BusinessPages::Register(QStringLiteral("STORAGE"), [] { return new QLabel(QStringLiteral("storage page")); },
                            [&loads] { ++loads; });
    {
        MainWindow window;
        window.SwitchToTab(kStorage);
        auto* page = qobject_cast<QLabel*>(window.Page(kStorage));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->text(), QStringLiteral("storage page"));
        EXPECT_EQ(loads, 1);
    }
    BusinessPages::Unregister(QStringLiteral("STORAGE"));
}

TEST(MainWindowTest, DecliningTheExitQuestionKeepsTheSession)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    BoxAnswerer no(false);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(no.boxes.size(), 1u);
    EXPECT_EQ(no.boxes[0].text, "确定退出交易吗?");
    EXPECT_EQ(env.logouts, 0);
    EXPECT_FALSE(window.IsLoggedOut());
}

TEST(MainWindowTest, ExitSavesLayoutsAndLogsOutOnceWhicheverPathRunsItAgain)
{
    ShellEnv env;
    env.unsentPreOrders = true;
    MainWindow window;
    window.show();
    BoxAnswerer yes(true);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(yes.Has(QStringLiteral("当前存在未发送的本地预埋单，是否保存配置文件？")));
    EXPECT_EQ(env.savedPreOrders, 1);
    EXPECT_EQ(env.clearedPreOrders, 0);
    // close() has already logged out, so this direct call must leave the counter at 1.
    window.Logout();
    EXPECT_EQ(env.logouts, 1);
    // ShellEnv pointed QSettings at its temporary folder, so where native settings are files this
    // reads the layout the window has just saved there.
    QSettings store(QStringLiteral("quelvo"), QStringLiteral("Korvane"));
    EXPECT_FALSE(store.value(QStringLiteral("PMT")).toByteArray().isEmpty());
}

TEST(MainWindowTest, ForcedLogoutShowsTheServerTextAsksNothingAndLogsOutOnce)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    BoxAnswerer yes(true);
    ForceLogoutInfo info{"S1", "您已在别处登录"};
    CMessageBus::Instance().Publish(33, reinterpret_cast<WPARAM>(&info), 0, 0);
    Pump(50);
    // A single box means that the server's text was shown and no exit or pre-order question came
    // with it.
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].title, "退出");
    EXPECT_EQ(yes.boxes[0].text, "您已在别处登录");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(env.logouts, 1);
    EXPECT_EQ(env.clearedPreOrders, 1);
}

TEST(MainWindowTest, InactivityWhileLockedOnlyStopsTheLogoutTimer)
{
    ShellEnv env;
    // Replaces the 0 minutes of ShellEnv. It must come before the window is built, as the timer is
    // expected to run right after construction, with 5 * 60000 = 300000 ms.
    MainWindow::GetServices().autoLogoutMinutes = [] { return 5; };
    MainWindow window;
    EXPECT_TRUE(window.AutoLogoutTimer()->isActive());
    EXPECT_EQ(window.AutoLogoutTimer()->interval(), 5 * 60000);
    window.SetLocked(true);
    window.HandleInactivityTimeOut();
    EXPECT_FALSE(window.AutoLogoutTimer()->isActive());
    EXPECT_EQ(env.logouts, 0);
    // The next input rearms both timers.
    CMessageBus::Instance().Publish(61, 0, 3, 0);
    EXPECT_TRUE(window.AutoLogoutTimer()->isActive());
    EXPECT_TRUE(window.LockTimer()->isActive());
    EXPECT_EQ(window.LockTimer()->interval(), 3 * 60000);
    // The lock minutes travel in the third argument: 3 gave 180000 ms above, and 0 turns the lock
    // timer off.
    CMessageBus::Instance().Publish(61, 0, 0, 0);
    EXPECT_FALSE(window.LockTimer()->isActive());
    // More minutes than a timer holds: the longest interval, never a wrapped one.
    CMessageBus::Instance().Publish(61, 0, 100000, 0);
    EXPECT_TRUE(window.LockTimer()->isActive());
    // 100000 minutes are 6000000000 ms, more than a 32-bit int holds. Cut to 32 bits they would
    // become 1705032704, which is still positive but below this bound of 1728000000 ms (20 days).
    // The longest int interval, about 24.8 days, passes.
    EXPECT_GT(window.LockTimer()->interval(), 20LL * 24 * 60 * 60000);
}

TEST(MainWindowTest, ANewMessageWithPopupFlagOneOpensTheTipPagerOnTop)
{
    ShellEnv env;
    CommSettings::ConnectSystemMessages();
    MainWindow window;
    window.setGeometry(100, 100, 800, 600);
    SysMsgInfo quiet;
    quiet.title = "静默";
    quiet.content = "不弹出";
    quiet.popupMark = 0;
    CSysMsgList::Instance().Add(quiet);
    Pump(20);
    EXPECT_FALSE(window.TipPager()->isVisible());

    SysMsgInfo loud;
    loud.title = "报单错误提示";
    loud.content = "委托价格超出涨跌停板";
    loud.popupMark = 1;
    CSysMsgList::Instance().Add(loud);
    Pump(20);
    TipsDlg* tips = window.TipPager();
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->CurrentId(), loud.id);
    EXPECT_TRUE(tips->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect area = window.geometry();
    // The pager is centred on the window: if it were 300 wide, its x would be 100 + (800 - 300) /
    // 2 = 350.
    EXPECT_EQ(tips->pos(), QPoint(area.left() + (area.width() - tips->width()) / 2,
                                  area.top() + (area.height() - tips->height()) / 2));
    // On top for its first 3000 ms only, then an ordinary window that stays open.
    QElapsedTimer onTop;
    onTop.start();
    EXPECT_TRUE(WaitUntil([tips] { return !(tips->windowFlags() & Qt::WindowStaysOnTopHint); }, 6000));
    // The clock starts when the pager is already up, so it may read less than 3000; 2500 leaves
    // room for that.
    EXPECT_GE(onTop.elapsed(), 2500);
    // Qt hides a widget when setWindowFlags changes its flags, so this also catches a pager that
    // is not shown again afterwards.
    EXPECT_TRUE(tips->isVisible());
    tips->hide();
    // "Marked read" shows nothing.
    CMessageBus::Instance().Publish(48, static_cast<WPARAM>(loud.id), 2, 1);
    Pump(20);
    EXPECT_FALSE(tips->isVisible());
}

TEST(MainWindowTest, CtrlMTogglesTheFundBarAndWritesShowFundInfo)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    ASSERT_TRUE(window.ToolBar()->isVisible());
    // Sent straight to the window, so the shortcut is tested without depending on the keyboard
    // focus.
    QKeyEvent ctrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    QApplication::sendEvent(&window, &ctrlM);
    EXPECT_FALSE(window.ToolBar()->isVisible());
    EXPECT_NE(env.program.Read("config_user.ini").find("ShowFundInfo=0"), std::string::npos);
    QApplication::sendEvent(&window, &ctrlM);
    EXPECT_TRUE(window.ToolBar()->isVisible());
    EXPECT_NE(env.program.Read("config_user.ini").find("ShowFundInfo=1"), std::string::npos);
}

TEST(MainWindowTest, BorderRegionsFollowTheCornersFirst)
{
    const QPoint tl(100, 100), br(900, 700);
    // Near two edges the corner wins: (102, 98) is 2 pixels from both the left and the top edge
    // and gives the top-left region. Along a single edge the band reaches 6 pixels: x = 106 still
    // belongs to the left edge at 100, x = 107 no longer does.
    const struct {
        QPoint cursor;
        int region;
    } cases[] = {
        {{102, 98}, MainWindow::kRegionTopLeft},     {{905, 704}, MainWindow::kRegionBottomRight},
        {{97, 703}, MainWindow::kRegionBottomLeft},  {{899, 105}, MainWindow::kRegionTopRight},
        {{106, 400}, MainWindow::kRegionLeft},       {{894, 400}, MainWindow::kRegionRight},
        {{500, 94}, MainWindow::kRegionTop},         {{500, 706}, MainWindow::kRegionBottom},
        {{500, 400}, MainWindow::kRegionNone},       {{107, 400}, MainWindow::kRegionNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::RegionAt(tl, br, c.cursor), c.region) << c.cursor.x() << "," << c.cursor.y();
}

TEST(MainWindowTest, AfterTheSessionEndedLateNoticesOpenNoWindow)
{
    ShellEnv env;
    MainWindow window;
    window.show();
    {
        // The answerer ends with the close, so a window opened by the late notices is not answered
        // away before the loop below looks for it.
        BoxAnswerer yes(true);
        ASSERT_TRUE(window.close());
    }
    RiskNotice notice;
    notice.notify_title = "风险通知";
    CMessageBus::Instance().Publish(64, reinterpret_cast<WPARAM>(&notice), 0, 0);
    window.PopInformationSlot();
    Pump(20);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
}

TEST(MainWindowTest, ANewBulletinFromTheBroadcastThreadNeverWaitsForTheGuiThread)
{
    ShellEnv env;
    RegisterCommMetaTypes();  // as the program does at start
    MainWindow window;
    // The publisher returns while the GUI thread is busy elsewhere; the
    // pop-up follows from the copy once the GUI thread runs its events.
    auto publisher = std::async(std::launch::async, [] {
        // A local of the publishing thread, gone once the lambda returns; a text shown later has
        // to come from a copy.
        BulletinNotice bulletin{"B-9", "关于调整交易时间的公告"};
        CMessageBus::Instance().Publish(120, reinterpret_cast<WPARAM>(&bulletin), 0, 0);
    });
    // The GUI thread runs no events during this wait, so a publisher that needed it would use up
    // the five seconds and give false.
    const bool returned = publisher.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Not an ASSERT, so that Pump still runs and can release a publisher stuck on the GUI thread.
    // Returning here would instead hang in the destructor of the std::async future.
    EXPECT_TRUE(returned);
    Pump(20);
    ASSERT_EQ(publisher.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the publisher never returned";
    MessageDialog* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<MessageDialog*>(widget); dialog && dialog->isVisible())
            popup = dialog;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("会员公告"));
    EXPECT_EQ(popup->MessageLabel()->text(), QStringLiteral("关于调整交易时间的公告"));
    popup->close();
    Pump(20);
}

TEST(MainWindowTest, NoticeCopiesQueuedFromAnotherThreadAreFreedWhenShownOrWhenTheWindowDiesFirst)
{
    ShellEnv env;
    RegisterCommMetaTypes();
    RiskNotice risk;
    risk.notify_title = "风险通知";
    BulletinNotice bulletin{"B-9", "关于调整交易时间的公告"};
    FitnessResult fitness;
    fitness.state = "0"; // nothing to ask
    OtcPushNotice news;
    news.title = "违约申报";
    // The payload pointers are untyped, so each id must stand next to the record type its handler
    // reads; a wrong pair would compile and be misread.
    const std::pair<int, const void*> notices[] = {{64, &risk},
                                                   {120, &bulletin},
                                                   {ShellBusMsg::kViewBulletin, &bulletin},
                                                   {164, &fitness},
                                                   {OtcBusMsg::kPushNotice, &news}};
    // Waits for the publishing thread while the GUI thread runs no events, so on return the copies
    // exist and their calls are still pending.
    const auto publishFromAnotherThread = [&](bool withDetail) {
        std::async(std::launch::async, [&] {
            for (const auto& [id, payload] : notices)
                if (withDetail || id != ShellBusMsg::kViewBulletin)
                    CMessageBus::Instance().Publish(id, reinterpret_cast<WPARAM>(payload), 0, 0);
        }).wait();
    };
    const int before = LiveQueuedCopies();
    {
        MainWindow window;
        publishFromAnotherThread(true);
        EXPECT_EQ(LiveQueuedCopies(), before + 5);
    }
    // The window died with the five calls pending: their copies went with them.
    EXPECT_EQ(LiveQueuedCopies(), before);
    {
        // The bulletin's detail view asks the server; the others only show.
        MainWindow window;
        publishFromAnotherThread(false);
        EXPECT_EQ(LiveQueuedCopies(), before + 4);
        Pump(20);
        EXPECT_EQ(LiveQueuedCopies(), before);
        ASSERT_NE(window.NoticePager(), nullptr);
    }
}

#ifdef HAVE_FAKE_VANTORAPI
TEST(MainWindowTest, ClosingSendsTheLogoutOnceThenReleasesTheCommunicationCore)
{
    // Taken before ShellEnv puts its counter in place of the logout service, so that the real one
    // can be set again below.
    const MainWindow::Services defaults = MainWindow::GetServices();
    ShellEnv env;
    MainWindow::GetServices().logout = defaults.logout;  // the real "8002" and release
    // The handler is shared by the process, so it is reset here and again at the end. The library
    // path has to be set before Init.
    CCommHandler::Instance().ResetForTest();
    CCommHandler::Instance().SetLibraryPath(FakeApi::Path("full"));
    FakeApi fake;
    fake.SetAnswer("8002", 0, "00000000", "#rsp_msg=ok#");
    CallContext context;
    context.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
    StrRecord2 bound;
    ASSERT_EQ(CCommHandler::Instance().Init(bound, context), 0) << bound.rsp_msg;
    WorkThreadHolder::Create();
    // Calls made up to here, such as those of Init, are left out of the codes examined below.
    const int before = fake.Count();
    {
        MainWindow window;
        window.show();
        BoxAnswerer yes(true);
        ASSERT_TRUE(window.close());
        // A second way out (a late forced logout) sends nothing more.
        window.Logout();
    }
    std::vector<std::string> codes;
    for (int i = before; i < fake.Count(); ++i)
        codes.push_back(fake.At(i).code);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "8002"), 1);
    const auto logout = std::find(codes.begin(), codes.end(), "8002");
    const auto release = std::find(codes.begin(), codes.end(), "0003");
    // Without "8002", logout would be end() and fail the comparison. Without "0003", release would
    // be end() and pass it, which is why that is tested separately.
    EXPECT_TRUE(logout < release && release != codes.end());
    EXPECT_FALSE(WorkThreadHolder::Exists());
    ResourceMgr::Clear();
    CCommHandler::Instance().ResetForTest();
}
#endif
