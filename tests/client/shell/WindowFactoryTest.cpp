/*
 * Drives WindowFactory with menu keys and bus messages and checks which window opens, when an open
 * one is raised instead of rebuilt, and which keys act without opening a window. Most tests use
 * the fixture's own factory, whose class lookup, program starter and closer are replaced, so
 * logging out neither starts a program nor closes anything. Others go through the shared
 * WindowFactory::Program() and delete the windows they opened there, since it outlives them. A
 * window stays findable under its key until it is destroyed. The last test stands apart and
 * follows the links of the shipped help pages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QPointer>
#include <QWidget>

#include <fstream>

#include "ShellTestSupport.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/service/CTransferFundDlg.h"
#include "client/service/CustInfoDlg.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/ServiceInstaller.h"
#include "client/session/FitnessResult.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/DialogTest.h"
#include "client/shell/PendingWindowDlg.h"
#include "client/shell/WindowFactory.h"
#include "client/ui/CPageQueryDlg.h"
#include "tests/client/comm/FakeCommHandler.h"

#include "client/ui/MenuDlgBase.h"

namespace {

class WindowFactoryTest : public GuiTest
{
protected:
    WindowFactoryTest() : factory(&mainWindow)
    {
        // Column definition of the one paged query used here. It has a single column, match_no,
        // and PagedQueryClassWinsOverTheFixedKeys expects the part of MainInfo before the
        // separator bytes as the window title.
        program.Write("List/AcctDeferMatchFlow.ini",
                      "[Info]\nMainInfo=延期成交流水\xEF\xBD\x9C\nQueryCtl=\nAllColumnIDs=match_no\nAllColumnNames=成交编号\n"
                      "AllColumnWidths=100\nAllColumnAligns=1\nUserColumnIndexs=0\n[setting]\n");
        // An empty answer means that no class is configured for the key, and the fixed keys then
        // decide. Tests fill classNames to change that.
        factory.SetClassNameLookup([this](const std::string& key) {
            const auto found = classNames.find(key);
            return found == classNames.end() ? std::string() : found->second;
        });
        factory.SetProgramStarter([this] {
            ++starts;
            return true;
        });
        // Records whether the question was to be skipped and reports closeSucceeds, so a test can
        // play a main window that refuses to close.
        factory.SetMainWindowCloser([this](bool withoutQuestion) {
            closes.push_back(withoutQuestion);
            return closeSucceeds;
        });
    }
    ~WindowFactoryTest() override
    {
        // Members are destroyed in reverse order, so the factory would go before mainWindow and
        // its children. Deleting the windows here lets them report their end to a factory that
        // still exists. Only direct children are listed, because deleting one also deletes its own
        // children and would leave dangling pointers in a deeper list.
        for (QWidget* child : mainWindow.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
    }

    ProgramDir program;
    FakeRefData refData;
    // Must stay above the factory, whose constructor is given its address.
    QWidget mainWindow;
    WindowFactory factory;
    std::map<std::string, std::string> classNames;
    int starts = 0;
    std::vector<bool> closes;
    bool closeSucceeds = true;
};

TEST_F(WindowFactoryTest, EveryFixedKeyOpensSomethingOrActs)
{
    CSysConfig::Instance().SetOffline(true);  // lets the test page open
    // A creator that returns null stands for an action without a window, which keeps a real lock
    // screen from appearing in the test.
    factory.RegisterWindow("LockScreen", [](QWidget*) { return nullptr; });
    BusListener fitness({BusMsgId::kFitness}, false);
    QStringList opened;
    factory.SetFileOpener([&](const QString& path) { opened << path; });
    const std::set<std::string> noWindow = {"LockScreen", "Instructions", "FitnessEvaluate"};
    // The keys come from the factory itself, so a newly added one is covered without a change
    // here. It must open a visible child of the main window unless it is listed in noWindow.
    for (const std::string& key : WindowFactory::FixedKeys()) {
        factory.OnMenuItem(QString::fromStdString(key));
        QWidget* window = factory.FindOpenWindow(key);
        if (noWindow.count(key)) {
            EXPECT_EQ(window, nullptr) << key;
            continue;
        }
        ASSERT_NE(window, nullptr) << key;
        EXPECT_TRUE(window->isVisible()) << key;
        EXPECT_EQ(window->parentWidget(), &mainWindow) << key;
        EXPECT_EQ(dynamic_cast<MenuDlgBase*>(window)->MenuKey(), key);
    }
    EXPECT_NE(qobject_cast<DialogTest*>(factory.FindOpenWindow("Test")), nullptr);
    // The keys without a window must still act: one opens the help file and one publishes the
    // fitness message, each exactly once.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("help/index.html"));
    ASSERT_EQ(fitness.messages.size(), 1u);
}

TEST_F(WindowFactoryTest, FitnessEvaluateAsksForTheQuestionnaire)
{
    struct Listener : CSubscriberBase
    {
        // The payload is a pointer passed as WPARAM, so the state is copied out while the message
        // is being delivered.
        void OnMessage(int, WPARAM w, LPARAM, int) override { state = reinterpret_cast<FitnessResult*>(w)->state; }
        std::string state;
    } listener;
    CMessageBus::Instance().Subscribe(BusMsgId::kFitness, &listener);
    factory.OnMenuItem("FitnessEvaluate");
    CMessageBus::Instance().UnsubscribeAll(&listener);
    EXPECT_EQ(listener.state, "4");
}

TEST_F(WindowFactoryTest, AnOpenKeyIsRaisedAndAClosedOneBuiltAgain)
{
    factory.OnMenuItem("CusInfo");
    // QPointer turns null when the window is deleted, which is how the test notices the end of a
    // window that deletes itself.
    QPointer<QWidget> first = factory.FindOpenWindow("CusInfo");
    ASSERT_FALSE(first.isNull());
    // A hidden window still counts as open. The next request must show this same object again and
    // not build another.
    first->hide();
    factory.OnMenuItem("CusInfo");
    EXPECT_EQ(factory.FindOpenWindow("CusInfo"), first.data());
    EXPECT_TRUE(first->isVisible());

    first->close();  // deletes itself; its destruction tells the registry
    // The deletion does not have to happen inside close(), so the test waits for it before looking
    // at the registry.
    ASSERT_TRUE(WaitDeleted(first));
    EXPECT_EQ(factory.OpenCount(), 0u);
    factory.OnMenuItem("CusInfo");
    QWidget* second = factory.FindOpenWindow("CusInfo");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
}

TEST_F(WindowFactoryTest, OtcQuoteOpensThePublicBestQuoteBoardOnce)
{
    // The factory of the program: the areas' windows are registered.
    WindowFactory& programFactory = WindowFactory::Program();
    programFactory.OnMenuItem(QStringLiteral("OtcQuote"));
    QPointer<QWidget> board = programFactory.FindOpenWindow("OtcQuote");
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board->objectName(), QStringLiteral("COtcPublicQtDlg"));
    EXPECT_EQ(board->windowTitle(), QStringLiteral("公开报价最优行情"));
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(board->isModal());
    auto* tabs = board->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    programFactory.OnMenuItem(QStringLiteral("OtcQuote"));
    EXPECT_EQ(programFactory.FindOpenWindow("OtcQuote"), board.data()) << "raised, not built again";
    // The shared factory outlives this test. A board left open would be raised by a later request
    // and would add to the OpenCount() of 1 that InstalledFactoryTakesTheTitleBarsMenuKeys
    // expects.
    delete board.data();
}

// "OtcOpenPrice": the customer's own public quotes over the main window,
// with the key stored in the window.
TEST_F(WindowFactoryTest, OtcOpenPriceOpensTheOwnPublicQuotesWithItsKey)
{
    WindowFactory& programFactory = WindowFactory::Program();
    programFactory.OnMenuItem(QStringLiteral("OtcOpenPrice"));
    QPointer<QWidget> list = programFactory.FindOpenWindow("OtcOpenPrice");
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list->objectName(), QStringLiteral("COtcOpenPriceDlg"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("公开报价"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    // FindOpenWindow returns a plain QWidget, so the stored key can only be reached through this
    // cast.
    auto* keyed = dynamic_cast<MenuDlgBase*>(list.data());
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->MenuKey(), "OtcOpenPrice");
    programFactory.OnMenuItem(QStringLiteral("OtcOpenPrice"));
    EXPECT_EQ(programFactory.FindOpenWindow("OtcOpenPrice"), list.data()) << "raised, not built again";
    delete list.data();
}

TEST_F(WindowFactoryTest, PagedQueryClassWinsOverTheFixedKeys)
{
    classNames["AcctDeferMatchFlow"] = "CPageQueryDlg";
    // CusInfo is also a fixed key and opens a CustInfoDlg when no class is configured. With this
    // entry the same key must give the paged query, which shows that the class lookup is asked
    // first.
    classNames["CusInfo"] = "CPageQueryDlg";
    factory.OnMenuItem("AcctDeferMatchFlow");
    auto* query = qobject_cast<CPageQueryDlg*>(factory.FindOpenWindow("AcctDeferMatchFlow"));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->windowTitle(), "延期成交流水");
    EXPECT_EQ(query->MenuKey(), "AcctDeferMatchFlow");
    factory.OnMenuItem("CusInfo");
    EXPECT_NE(qobject_cast<CPageQueryDlg*>(factory.FindOpenWindow("CusInfo")), nullptr);
}

TEST_F(WindowFactoryTest, UnknownKeysOpenNothing)
{
    factory.OnMenuItem("NoSuchKey");
    factory.OnMenuItem("TakeDelivery");  // only as a menu entry of a paged query
    EXPECT_EQ(factory.OpenCount(), 0u);
}

TEST_F(WindowFactoryTest, RegisteredWindowsReplaceTheStandIn)
{
    factory.RegisterWindow("BatchTrade", [](QWidget* main) {
        auto* window = new PendingWindowDlg("own", main);
        window->setObjectName("BatchTradeDlg");
        return window;
    });
    factory.OnMenuItem("BatchTrade");
    ASSERT_NE(factory.FindOpenWindow("BatchTrade"), nullptr);
    EXPECT_EQ(factory.FindOpenWindow("BatchTrade")->objectName(), "BatchTradeDlg");
}

TEST_F(WindowFactoryTest, CustomerServiceKeysAndLoginStepsReachTheirArea)
{
    factory.OnMenuItem("ModifyLoginPsw");
    factory.OnMenuItem("ModifyFundPsw");
    factory.OnMenuItem("FundTransfer");
    auto* login = qobject_cast<ModifyPwdDlg*>(factory.FindOpenWindow("ModifyLoginPsw"));
    auto* fund = qobject_cast<ModifyPwdDlg*>(factory.FindOpenWindow("ModifyFundPsw"));
    ASSERT_TRUE(login && fund);
    // One dialog class serves both password keys, and the kind tells them apart: 0 for the login
    // password, 1 for the fund password.
    EXPECT_EQ(login->Kind(), 0);
    EXPECT_EQ(fund->Kind(), 1);
    EXPECT_NE(qobject_cast<CTransferFundDlg*>(factory.FindOpenWindow("FundTransfer")), nullptr);
    const LoginDlg::Services& services = LoginDlg::GetServices();
    using Forced = int (*)(QWidget*);
    using Reset = void (*)(QWidget*);
    // target() returns null unless the stored callable has exactly the named type, so these
    // aliases must match the installed functions' signatures. Comparing addresses shows which
    // function is installed without calling it and opening its dialog.
    ASSERT_NE(services.forcedPasswordChange.target<Forced>(), nullptr);
    EXPECT_EQ(*services.forcedPasswordChange.target<Forced>(), &RunForcedPasswordChange);
    ASSERT_NE(services.resetPassword.target<Reset>(), nullptr);
    EXPECT_EQ(*services.resetPassword.target<Reset>(), &OpenResetPassword);
    using Driver = void (*)();
    ASSERT_NE(MainWindow::GetServices().suitabilityDialogs.target<Driver>(), nullptr);
    EXPECT_EQ(*MainWindow::GetServices().suitabilityDialogs.target<Driver>(), &RunSuitabilityDialogs);
}

TEST_F(WindowFactoryTest, CustomerInformationIsAskedOnceForEachWindow)
{
    FakeCommHandler handler;
    factory.OnMenuItem("CusInfo");
    QPointer<QWidget> first = factory.FindOpenWindow("CusInfo");
    ASSERT_NE(qobject_cast<CustInfoDlg*>(first.data()), nullptr);
    factory.OnMenuItem("CusInfo");  // raised, not asked again
    // Opening the window sends request 1020 once. The second menu click found it open, so the list
    // still has a single entry.
    EXPECT_EQ(handler.Codes(), std::vector<std::string>({"1020"}));
    first->close();
    ASSERT_TRUE(WaitDeleted(first));
    factory.OnMenuItem("CusInfo");
    // The handler keeps the earlier request, so the one sent by the rebuilt window makes two.
    EXPECT_EQ(handler.Codes(), std::vector<std::string>({"1020", "1020"}));
}

// A fixed key whose area installed no window (its creator taken back here:
// every fixed key has one in the program) shows the stand-in page, titled
// with its menu caption or, without one, its key.
TEST_F(WindowFactoryTest, StandInPageIsTitledWithItsMenuCaption)
{
    for (const char* key : {"OtcCancle", "OtcLendParaModify"})
        factory.RegisterWindow(key, nullptr);
    factory.SetCaptionLookup([](const std::string& key) { return key == "OtcCancle" ? "询价交易撤销" : ""; });
    factory.OnMenuItem("OtcCancle");
    factory.OnMenuItem("OtcLendParaModify");
    for (const char* key : {"OtcCancle", "OtcLendParaModify"})
        ASSERT_NE(dynamic_cast<PendingWindowDlg*>(factory.FindOpenWindow(key)), nullptr) << key;
    EXPECT_EQ(factory.FindOpenWindow("OtcCancle")->windowTitle(), QStringLiteral("询价交易撤销"));
    EXPECT_EQ(factory.FindOpenWindow("OtcLendParaModify")->windowTitle(), QStringLiteral("OtcLendParaModify"));
}

TEST_F(WindowFactoryTest, LockScreenIsNeverRegistered)
{
    int built = 0;
    factory.RegisterWindow("LockScreen", [&](QWidget*) {
        ++built;
        auto* lock = new PendingWindowDlg("LockScreen", nullptr);
        // With its key emptied, the window cannot be found under "LockScreen", so the second
        // request builds another one and the count reaches 2.
        lock->SetMenuKey("");
        return lock;
    });
    factory.OnMenuItem("LockScreen");
    factory.OnMenuItem("LockScreen");
    EXPECT_EQ(built, 2);
    EXPECT_EQ(factory.FindOpenWindow("LockScreen"), nullptr);
    // These windows have no parent, so the fixture's destructor does not reach them and they are
    // deleted here. topLevelWidgets() returns a list of its own, which deleting a window does not
    // change during the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<PendingWindowDlg*>(w) && w->windowTitle() == "LockScreen")
            delete w;
}

TEST_F(WindowFactoryTest, SettingsRequestOpensThePreferencesAtTheNamedPage)
{
    // The page names published below must match the Key attributes in this file, which is written
    // before the settings dialog is first asked for.
    program.Write("Setting/OptionMenuZ.xml", "<main_menu><item Key=\"OpSystem\" Text=\"系统选项\" show=\"1\"/>"
                                             "<item Text=\"表格设置\" ColType=\"Folder\" show=\"1\">"
                                             "<item Key=\"AcctDeferMatchFlow\" Text=\"延期成交流水\" "
                                             "ColType=\"SetColumn\" show=\"1\"/></item></main_menu>");
    // A table's "列设置": the dialog, on that table's column page.
    std::string page = "AcctDeferMatchFlow";
    // The page name travels as the address of a local string. The dialog is looked up on the next
    // line, so the request has to be handled before Publish returns.
    CMessageBus::Instance().Publish(WindowFactory::kOpenSettingsPage, reinterpret_cast<WPARAM>(&page), 0, 1);
    auto* settings = qobject_cast<COptionSettingDlg*>(factory.FindOpenWindow("UserSetting"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    auto* columns = qobject_cast<OptionSetColumn*>(settings->stackedWidget->currentWidget());
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->TableName(), "AcctDeferMatchFlow");
    // One box for the single column match_no in the definition the fixture wrote.
    EXPECT_EQ(columns->Boxes().size(), 1u);
    std::string other = "OpSystem";
    // With the dialog already open, a second request only switches its page.
    CMessageBus::Instance().Publish(WindowFactory::kOpenSettingsPage, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(factory.FindOpenWindow("UserSetting"), settings);  // the same dialog
    EXPECT_EQ(settings->stackedWidget->currentWidget(), settings->PageOf("OpSystem"));
    factory.OnMenuItem("UserSetting");
    // The bus request filed the dialog under the menu key, so the menu entry finds it too and adds
    // no second one.
    EXPECT_EQ(factory.FindOpenWindow("UserSetting"), settings);

    // This message carries no payload. It must lead to the same window as the FundTransfer menu
    // key.
    CMessageBus::Instance().Publish(WindowFactory::kFundTransfer, 0, 0, 1);
    EXPECT_NE(factory.FindOpenWindow("FundTransfer"), nullptr);
}

TEST_F(WindowFactoryTest, LogoutClosesWithoutTheQuestionThenStartsANewProgram)
{
    factory.OnMenuItem("Logout");
    // True tells the closer to skip the question. The new program is started only after the closer
    // has reported success.
    EXPECT_EQ(closes, std::vector<bool>({true}));
    EXPECT_EQ(starts, 1);

    closeSucceeds = false;  // the main window stayed: no second program
    factory.OnMenuItem("Logout");
    EXPECT_EQ(starts, 1);

    factory.OnMenuItem("Exit");
    // Exit passes false, so the closer is free to ask the user.
    EXPECT_EQ(closes.back(), false);
    EXPECT_EQ(starts, 1);
}

TEST_F(WindowFactoryTest, DefaultCloserAsksTheMainWindowToCloseWithoutTheQuestion)
{
    // No closer is set, so the factory's default one runs. The starter is still replaced, because
    // a successful close would otherwise start a real program.
    WindowFactory plain(&mainWindow);
    int started = 0;
    plain.SetProgramStarter([&] {
        ++started;
        return true;
    });
    // Shown first, so that the later isVisible() check really proves a close.
    mainWindow.show();
    plain.OnMenuItem("Logout");
    // The wish to skip the question is passed as a dynamic property, which a plain QWidget can
    // carry as well, so the factory does not need the main window's class.
    EXPECT_TRUE(mainWindow.property("closeWithoutQuestion").toBool());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_EQ(started, 1);
}

TEST_F(WindowFactoryTest, TestPageOpensOnlyOfflineOrWhenTheDeveloperSettingAllowsIt)
{
    // Set explicitly because the configuration is shared by the process and
    // EveryFixedKeyOpensSomethingOrActs switches it to offline.
    CSysConfig::Instance().SetOffline(false);
    factory.OnMenuItem("Test");
    EXPECT_EQ(factory.FindOpenWindow("Test"), nullptr);

    // A second program folder whose settings text turns on the test page. Offline is still false,
    // so the page can open only because of this setting.
    ProgramDir developer("DeveloperTestPage=1\n");
    factory.OnMenuItem("Test");
    EXPECT_NE(factory.FindOpenWindow("Test"), nullptr);
}

}  // namespace

#include "client/shell/GtTitleBar.h"

namespace {

TEST_F(WindowFactoryTest, InstalledFactoryTakesTheTitleBarsMenuKeys)
{
    // From here on the title bar's menu keys go to the shared factory and not to the fixture's
    // own, so the windows are looked up there.
    WindowFactory::Install();
    WindowFactory::Program().SetFileOpener([](const QString&) {});
    QMainWindow window;
    GtTitleBar bar(&window);
    bar.OnMenuItem("OtcBroker");
    QPointer<QWidget> opened = WindowFactory::Program().FindOpenWindow("OtcBroker");
    ASSERT_FALSE(opened.isNull());
    bar.OnMenuItem("OtcBroker");
    // Counts the windows of the shared factory, so it holds only while other tests leave none open
    // there. The second click must have raised the first window.
    EXPECT_EQ(WindowFactory::Program().OpenCount(), 1u);
    // Deleting the window directly must also free its key, as the next line checks.
    delete opened.data();
    EXPECT_EQ(WindowFactory::Program().FindOpenWindow("OtcBroker"), nullptr);
    // The handler is static and would otherwise stay in place for title bars created by later
    // tests.
    GtTitleBar::SetMenuHandler(nullptr);
}

// The help document that "使用说明" opens is shipped beside the program, in
// Chinese, and every page it links to is there too.
TEST(ShippedHelp, TheDocumentAndEveryPageItLinksToExist)
{
    // The build supplies the program's output folder as a string literal, which the compiler joins
    // with "/help".
    const QDir help(QStringLiteral(KORVANE_BIN_DIR "/help"));
    ASSERT_TRUE(help.exists(QStringLiteral("index.html")));
    QStringList pending{QStringLiteral("index.html")};
    QSet<QString> seen;
    // Takes the target of href and src. A target containing # or : does not match at all, so
    // anchors and addresses with a scheme are not followed: "login.html" is taken,
    // "login.html#top" is not.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    while (!pending.isEmpty()) {
        const QString page = pending.takeFirst();
        // Pages may link to each other, so without this check a circle of links would keep the
        // loop running forever.
        if (seen.contains(page))
            continue;
        seen.insert(page);
        // Names are resolved against the help folder itself and not against the linking page's
        // folder. A missing target fails the test here.
        QFile file(help.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        // Files reached through src, such as pictures, only have to open. The Chinese title is
        // required of .html pages alone.
        if (page.endsWith(QLatin1String(".html")))
            EXPECT_TRUE(text.contains(QStringLiteral("使用说明"))) << page.toStdString();
        for (auto it = link.globalMatch(text); it.hasNext();)
            pending << it.next().captured(1);
    }
    // These pages have to be reached by following links from index.html. Merely lying in the
    // folder is not enough.
    for (const char* page : {"login.html", "mainwindow.html", "queries.html", "lockscreen.html", "offline.html"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(page))) << page;
}

}  // namespace
