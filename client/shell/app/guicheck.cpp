// korvane_guicheck: drives the program's own windows through the scripted
// check (scripts/check-gui) on a real X display with a window manager:
//   phase "first":  log in, picture of the main window, move the depth panel
//                   above the quotations, picture; the windows a user meets
//                   (risk degree in the status bar, risk notice pop-up and
//                   view, tip pager, tips list, query windows from the menu,
//                   a match sheet's print preview, bulletin query), each with
//                   a picture; exit through the question;
//                   then the preferences (PreferencesRun.h): every page,
//                   the dark theme, two columns of the entrust flow hidden,
//                   an optional instrument, a default amount, a stop setting;
//   phase "second": log in, the preferences are kept (offline an opening
//                   match makes the stop pre-orders), the moved layout is back, "&默认布局" restores
//                   the built one, a lock that comes while a question box
//                   runs (the box takes no click until unlocked), lock,
//                   wrong and right password, exit.
//   phase "startup": the start-up steps up to the login window, then exit
//                   (start-up benchmark);
//   phase "login":   log in and show the main window with its routine page,
//                   then log out and exit without the question (benchmark);
//   phase "shot":    log in, close the start-up prompts, choose Au(T+D) on
//                   the quotation board and save the main window as
//                   main-window.png (the README's picture).
// Usage: korvane_guicheck first|second|startup|login|shot <picture dir> [--offline] [user] [password]
// The pictures of a phase go to <picture dir>/online/<phase>/, or
// <picture dir>/offline/<phase>/ with --offline.
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/CommSettings.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/shell/ClientServices.h"
#include "client/shell/DialogTest.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/app/PreferencesRun.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/QueryMemberNoticeDlg.h"
#include "client/shell/QueryTipsDlg.h"
#include "client/shell/RiskNotifyDlg.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/UnReadBulletinsDlg.h"
#include "client/shell/UpdateModel.h"
#include "client/shell/VerificationCodeLabel.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/TemplateDialog.h"

namespace {
QString g_pictures;

using scripted::Check;
using scripted::MenuAction;
using scripted::Shown;
using scripted::Wait;

void Picture(const QString& name)
{
    Wait(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(g_pictures + "/" + name + ".png");
    std::printf("picture %s.png\n", qPrintable(name));
}

// Answers every modal box "yes" while it runs (the exit questions).
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(200);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                std::printf("answered box: %s\n", qPrintable(box->windowTitle()));
                ++m_answered;
                box->accept();
            }
        });
        m_timer.start();
    }
    int Answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};

bool g_quick = false;

ads::CDockWidget* Dock(ADSBaseWidget* page, const char* title)
{
    return page && page->DockManager() ? page->DockManager()->findDockWidget(QString::fromUtf8(title)) : nullptr;
}

int AreaTop(ADSBaseWidget* page, const char* title)
{
    ads::CDockWidget* dock = Dock(page, title);
    if (!dock || !dock->dockAreaWidget())
        return -1;
    return dock->dockAreaWidget()->mapTo(page, QPoint(0, 0)).y();
}

const char* const kDepth = "多档行情(F3)";
const char* const kQuotes = "竞价行情(F1)";

void FirstPhase(MainWindow& window, ADSBaseWidget* page)
{
    Check(window.isMaximized(), "main window maximised");
    Check(window.GetViewMenu() != nullptr, "view button present");
    if (QMenu* view = window.GetViewMenu()) {
        const auto actions = view->actions();
        Check(!actions.isEmpty() && actions.last()->text() == QStringLiteral("&默认布局"), "view menu ends with &默认布局");
    }
    Picture(QStringLiteral("main"));
    ads::CDockWidget* depth = Dock(page, kDepth);
    Check(depth != nullptr, "depth panel exists");
    Check(AreaTop(page, kDepth) == AreaTop(page, kQuotes), "built layout: depth beside the quotations");
    if (depth)
        page->DockManager()->addDockWidget(ads::TopDockWidgetArea, depth);
    Wait(300);
    Check(AreaTop(page, kDepth) < AreaTop(page, kQuotes), "moved: depth above the quotations");
    Picture(QStringLiteral("moved"));
}

QString FieldText(QWidget* window, const char* name)
{
    auto* edit = window ? window->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
    return edit ? edit->text() : QString();
}

void LeftPress(QWidget* target)
{
    const QPoint at = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The windows a user meets besides the main window, as they appear.
void WindowsPhase(MainWindow& window)
{
    // The unconfirmed-statement notice: its "查看" opens the day statement of
    // the last exchange date (bus 113).
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* notice = qobject_cast<MessageDialog*>(w);
        if (!notice || !notice->isVisible() || notice->GetKind() != MessageDialog::kStatements)
            continue;
        Picture(QStringLiteral("statement-notice"));
        notice->CheckButton()->click();
        Wait(800);
        QWidget* viewer = nullptr;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (v->isVisible() && v->objectName() == QLatin1String("StatementDlg"))
                viewer = v;
        Check(viewer != nullptr, "statement notice: 查看 opens the day statement");
        Picture(QStringLiteral("statement-from-notice"));
        if (viewer)
            viewer->close();
        break;
    }
    // The start-up prompts (unconfirmed statements, unread bulletins) are closed first.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<MessageDialog*>(w) || qobject_cast<UnReadBulletinsDlg*>(w)))
            w->close();
    }
    Wait(300);

    // A risk broadcast: the status bar shows the degree and grade on its colour.
    CustRiskDegree degree;
    degree.risk_degree1 = "0.856";
    degree.risk_grade = "21";
    CMessageBus::Instance().Publish(BusMsgId::kRiskDegree, reinterpret_cast<WPARAM>(&degree), 0, 0);
    Wait(300);
    Check(window.StatusBarWidget()->RiskLabel()->text().contains(QStringLiteral("风险度 86% [追保]")),
          "status bar: 风险度 86% [追保]");
    Picture(QStringLiteral("status-bar"));

    // A risk notice: the corner pop-up, then its view.
    RiskNotice notice;
    notice.acct_no = "1000000001";
    notice.risk_idx1 = "0.15";
    notice.risk_idx2 = "1.78";
    notice.call_margin = "10000";
    notice.exch_date = "20230515";
    notice.notify_title = "追加保证金通知";
    notice.notify_content = "您的账户风险度已达追保线，请及时追加保证金。";
    CMessageBus::Instance().Publish(BusMsgId::kRiskNotice, reinterpret_cast<WPARAM>(&notice), 0, 1);
    Wait(300);
    auto* popup = Shown<MessageDialog>();
    Check(popup && popup->windowTitle() == QStringLiteral("风险通知"), "risk notice pop-up 风险通知");
    Picture(QStringLiteral("risk-popup"));
    if (popup)
        popup->CheckButton()->click();
    Wait(300);
    auto* view = Shown<RiskNotifyDlg>();
    Check(FieldText(view, "RiskEdit") == QStringLiteral("15%") &&
              FieldText(view, "CallMarginEdit") == QStringLiteral("10,000.00") &&
              FieldText(view, "ExchDateEdit") == QStringLiteral("2023-05-15"),
          "risk notice view: 15%, 10,000.00, 2023-05-15");
    Picture(QStringLiteral("risk-notice"));
    if (view)
        view->close();

    // A system message with its pop-up flag: the tip pager, centred.
    SysMsgInfo message;
    message.title = "委托成功";
    message.content = "Au(T+D) 买 开仓 3手 451.80 委托已报入交易所。";
    message.popupMark = 1;
    CSysMsgList::Instance().Add(message);
    Wait(500);
    Check(window.TipPager()->isVisible(), "tip pager shown");
    Picture(QStringLiteral("tip"));
    window.TipPager()->close();

    // The message counts of the status bar open the tips list.
    LeftPress(window.StatusBarWidget()->MessagesLabel());
    Wait(300);
    Check(window.StatusBarWidget()->TipsList()->isVisible(), "tips list shown");
    Picture(QStringLiteral("tips-list"));
    window.StatusBarWidget()->TipsList()->close();

    // A paged query from the menu: its title, conditions and pager.
    if (QAction* entrust = MenuAction(window, QStringLiteral("查询"), QStringLiteral("委托查询")))
        entrust->trigger();
    Wait(500);
    auto* query = Shown<CPageQueryDlg>();
    Check(query && query->windowTitle() == QStringLiteral("委托流水"), "委托查询 opens 委托流水");
    Picture(QStringLiteral("query-menu"));
    if (query)
        query->close();
    Wait(300);

    // The OTC match flow query, answered, and a row's match sheet.
    auto* flow = new CPageQueryDlg(&window);
    flow->InitQuery("AcctSFSMatchFlow");
    flow->show();
    flow->onCheck();
    Wait(300);
    Check(flow->Table()->rowCount() > 0, "match flow query answered");
    Picture(QStringLiteral("query"));
    bool previewed = false;
    QTimer::singleShot(1000, [&previewed] {
        auto* preview = Shown<QPrintPreviewDialog>();
        previewed = preview && preview->windowTitle() == QStringLiteral("打印预览");
        Picture(QStringLiteral("match-sheet"));
        if (preview)
            preview->reject();
    });
    if (flow->Table()->rowCount() > 0)
        flow->tableDoubleClick(flow->Table()->item(0, 0));
    Check(previewed, "match sheet: 打印预览");
    flow->close();
    Wait(300);

    // A window of an area still to come, from the menu: its caption.
    if (QAction* password = MenuAction(window, QStringLiteral("客户服务"), QStringLiteral("修改登录密码")))
        password->trigger();
    Wait(300);
    Picture(QStringLiteral("pending"));
    if (QWidget* pending = window.TitleBar() ? QApplication::activeWindow() : nullptr; pending && pending != &window)
        pending->close();
    Wait(300);

    // The developer test page: offline only.
    if (CSysConfig::Instance().IsOffline()) {
        window.TitleBar()->OnMenuItem(QStringLiteral("Test"));
        Wait(300);
        auto* test = Shown<DialogTest>();
        Check(test && test->windowTitle() == QStringLiteral("测试"), "offline: the test page opens");
        Picture(QStringLiteral("test-page"));
        if (test)
            test->close();
        Wait(300);
    }

    // The member bulletin query, answered.
    window.TitleBar()->OnMenuItem(QStringLiteral("QueryMemNotice"));
    Wait(300);
    auto* bulletins = Shown<QueryMemberNoticeDlg>();
    Check(bulletins != nullptr, "bulletin query shown");
    if (bulletins) {
        if (auto* button = bulletins->findChild<QPushButton*>(QStringLiteral("btnQuery")))
            button->click();
        Wait(300);
        Picture(QStringLiteral("bulletins"));
        bulletins->close();
    }
    Wait(300);
}

// A left click as the window system delivers it, where a modal window's
// block applies.
void ClickThroughWindow(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* top = widget->window();
    if (top->windowHandle())
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(top, widget->rect().center()));
}

QPushButton* ButtonOf(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// A question box runs its own loop when the inactivity lock comes: the box
// stays but takes no click while locked; after the unlock it is answered.
void LockOverABox(MainWindow& window)
{
    bool blocked = false;
    QTimer::singleShot(800, [&] {
        TemplateDialog* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TemplateDialog*>(w); b && b->isVisible())
                box = b;
        Picture(QStringLiteral("box-before-lock"));
        CMessageBus::Instance().Publish(150, reinterpret_cast<WPARAM>("LockScreen"), 0, 1);
        Wait(800);
        LockScreenDialog* lock = LockScreenDialog::Active();
        Check(box && lock && window.IsLocked(), "locked while the box runs");
        if (!box || !lock)
            return;
        ClickThroughWindow(ButtonOf(box, QStringLiteral("确定")));
        Wait(200);
        blocked = box->isVisible();
        Check(blocked, "the box takes no click while locked");
        Picture(QStringLiteral("locked-over-box"));
        lock->PasswordEdit()->setText(QString::fromLocal8Bit(qgetenv("KORVANE_CHECK_PASSWORD")));
        ClickThroughWindow(lock->UnlockButton());
        Wait(800);
        Check(window.isVisible() && !window.IsLocked(), "unlocked over the box");
        Picture(QStringLiteral("unlocked-box-back"));
        ClickThroughWindow(ButtonOf(box, QStringLiteral("确定")));
        Wait(300);
        if (box->isVisible())
            box->reject();
    });
    const bool answered = AskYesNo(&window, QStringLiteral("确认下单吗?"), QStringLiteral("委托确认"));
    Check(blocked && answered, "the box is answered after the unlock");
}

void SecondPhase(MainWindow& window, ADSBaseWidget* page)
{
    Check(AreaTop(page, kDepth) < AreaTop(page, kQuotes), "restart: the moved layout came back");
    Picture(QStringLiteral("restored"));
    if (QMenu* view = window.GetViewMenu()) {
        QAction* restore = view->actions().isEmpty() ? nullptr : view->actions().last();
        if (restore)
            restore->trigger();
        Wait(300);
        Check(AreaTop(page, kDepth) == AreaTop(page, kQuotes), "&默认布局: the built layout is back");
    }
    LockOverABox(window);
    // The lock as the inactivity timer opens it: bus 150 with "LockScreen".
    CMessageBus::Instance().Publish(150, reinterpret_cast<WPARAM>("LockScreen"), 0, 1);
    Wait(800);
    LockScreenDialog* lock = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* l = qobject_cast<LockScreenDialog*>(w))
            lock = l;
    }
    Check(lock != nullptr && lock->isVisible(), "lock screen shown");
    Check(!window.isVisible() && window.IsLocked(), "main window hidden and locked");
    Picture(QStringLiteral("locked"));
    if (!lock)
        return;
    lock->close();
    Wait(200);
    Check(lock->isVisible(), "a close from outside keeps the lock");
    lock->PasswordEdit()->setText(QStringLiteral("wrong-pw1"));
    lock->UnlockButton()->click();
    Check(lock->MessageLabel()->text() == QStringLiteral("密码错误！"), "wrong password: 密码错误！");
    Picture(QStringLiteral("wrong-password"));
    lock->PasswordEdit()->setText(QString::fromLocal8Bit(qgetenv("KORVANE_CHECK_PASSWORD")));
    lock->UnlockButton()->click();
    Wait(800);
    Check(window.isVisible() && window.isMaximized() && !window.IsLocked(), "unlocked: main window back maximised");
    Picture(QStringLiteral("unlocked"));
}

// The main window as a newcomer first sees it: the start-up prompts closed,
// the quotation board raised and Au(T+D) chosen on it, so that the depth
// panel and the order entry show its prices.
void ShotPhase(MainWindow& window, ADSBaseWidget* page)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    Wait(300);
    auto* routine = qobject_cast<RoutineTransaction*>(page);
    auto* board = routine ? qobject_cast<QuotationDlg*>(routine->Panel(Qt::Key_F1)) : nullptr;
    // The board lists an instrument once its first quotation came.
    int row = -1;
    for (int waited = 0; board && row < 0 && waited < 10000; waited += 200) {
        row = board->FindRow(InsInfo("Au(T+D)"));
        if (row < 0)
            Wait(200);
    }
    Check(row >= 0, "Au(T+D) on the quotation board");
    if (row >= 0) {
        CusTableView* table = board->Table();
        const QModelIndex index = table->model()->index(row, 1);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
    }
    // A few quotations move the board and fill the depth panel.
    Wait(2500);
    Picture(QStringLiteral("main-window"));
}
} // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: korvane_guicheck first|second|startup|login|shot <picture dir> [--offline] [user] [password]\n");
        return 2;
    }
    const QString phase = QString::fromLocal8Bit(argv[1]);
    bool offline = false;
    QStringList rest;
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--offline"))
            offline = true;
        else
            rest << arg;
    }
    g_pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + (offline ? "/offline/" : "/online/") + phase;
    QDir().mkpath(g_pictures);
    const QString user = rest.value(0, QStringLiteral("1000000001"));
    const QString password = rest.value(1, QStringLiteral("abc123"));
    qputenv("KORVANE_CHECK_PASSWORD", password.toLocal8Bit());

    if (!scripted::StartClient())
        return -1;

    if (phase == QLatin1String("startup")) {
        // Up to the login window as the program runs it: update check,
        // meta types, the dialog (which binds the communication core) shown.
        UpdateModel updates;
        RunUpdateCheck(updates);
        LoginDlg login;
        login.show();
        QTimer::singleShot(0, &login, [&login] {
            std::printf("login window shown: %d\n", login.isVisible() ? 1 : 0);
            login.reject();
        });
        app.exec();
        return 0;
    }
    // The picture's board shows every instrument (its "显示全部合约", in
    // memory only): the demo users have chosen none.
    if (phase == QLatin1String("shot"))
        CSysConfig::Instance().m_QtLoadAllInst = true;
    g_quick = phase == QLatin1String("login");
    // The quick run (the login phase alone) takes no picture of the dialog.
    const auto loginPicture = [](const QString& name) {
        if (!(g_quick && name == QLatin1String("login")))
            Picture(name);
    };
    if (!scripted::LogIn(offline, user, password, g_quick ? 0 : 800, loginPicture))
        return 1;
    int logouts = 0;
    MainWindow::Services& services = MainWindow::GetServices();
    auto realLogout = services.logout;
    services.logout = [&] {
        ++logouts;
        realLogout();
    };
    auto window = std::make_unique<MainWindow>();
    window->show();
    Wait(g_quick ? 0 : 1500);
    if (g_quick) {
        window->SetCloseWithoutQuestion(true);
        QTimer::singleShot(0, window.get(), [&] { window->close(); });
        app.exec();
        std::printf("main window shown, logged out %d\n", logouts);
        return logouts == 1 ? 0 : 1;
    }
    auto* page = qobject_cast<ADSBaseWidget*>(window->Page(QStringLiteral("竞\n价\n交\n易")));
    Check(page != nullptr, "routine page built at once");
    if (phase == QLatin1String("shot")) {
        ShotPhase(*window, page);
        window->SetCloseWithoutQuestion(true);
        QTimer::singleShot(0, window.get(), [&] { window->close(); });
        app.exec();
        window.reset();
        std::printf("CHECK shot: %d failure(s)\n", scripted::Failures());
        return scripted::Failures() == 0 ? 0 : 1;
    }
    if (phase == QLatin1String("first")) {
        FirstPhase(*window, page);
        WindowsPhase(*window);
        scripted::PreferencesPhase(*window, page, Picture);
    }
    else {
        scripted::PreferencesKeptPhase(*window, page, offline, Picture);
        SecondPhase(*window, page);
    }

    BoxAnswerer answerer;
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    app.exec();
    Check(answerer.Answered() >= 1, "exit asked 确定退出交易吗?");
    Check(logouts == 1, "logged out once");
    window.reset();
    std::printf("CHECK %s: %d failure(s)\n", qPrintable(phase), scripted::Failures());
    return scripted::Failures() == 0 ? 0 : 1;
}
