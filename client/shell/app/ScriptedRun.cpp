/*
 * Carries a scripted run from its command line to its exit code, with the dialogs answered by
 * timers. Start-up must come first, then the login, then the main window, since each stage uses
 * what the one before set up. Checks add to one failure count for the whole process, and pictures
 * share one folder and one running number. Modal dialogs block the code that opens them, so the
 * work on them is queued beforehand and runs inside their own event loops.
 */
#include "client/shell/app/ScriptedRun.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QPointer>
#include <QPushButton>
#include <QCheckBox>
#include <QTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

#include "client/comm/CommMetaTypes.h"
#include "client/comm/CommSettings.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/ClientServices.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/VerificationCodeLabel.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/TemplateDialog.h"

namespace scripted {
namespace {
int g_failures = 0;
QString g_pictures;
int g_picture = 0;
} // namespace

void Check(bool ok, const char* what)
{
    std::printf("CHECK %s %s\n", ok ? "ok" : "FAIL", what);
    std::fflush(stdout);
    if (!ok)
        ++g_failures;
}

int Failures()
{
    return g_failures;
}

// A nested event loop keeps timers, painting and dialog watchers running, so windows may open,
// close or be deleted before this returns.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Captions must match exactly, including any "&" in them. Only the direct entries of a menu are
// searched, not its submenus, and the first match wins.
QAction* MenuAction(MainWindow& window, const QString& top, const QString& entry)
{
    for (QToolButton* button : window.TitleBar()->MenuButtons()) {
        if (button->text() != top || !button->menu())
            continue;
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == entry)
                return action;
        }
    }
    return nullptr;
}

void SetPictureDir(const QString& dir)
{
    g_pictures = dir;
    QDir().mkpath(g_pictures);
}

const QString& PictureDir()
{
    return g_pictures;
}

void NumberedPicture(const QString& name)
{
    // Pending paint events are handled first, so that the grab shows the current state. Window id
    // 0 grabs the whole screen, including any box in front.
    QCoreApplication::processEvents();
    // The number is raised before use and padded to two digits: the first picture named "login"
    // becomes "01-login".
    const QString file = QStringLiteral("%1-%2").arg(++g_picture, 2, 10, QLatin1Char('0')).arg(name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(g_pictures + "/" + file + ".png");
    std::printf("picture %s.png\n", qPrintable(file));
    std::fflush(stdout);
}

bool ParseRunArgs(int argc, char** argv, const char* program, RunArgs& args)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture dir> [--offline] [user] [password]\n", program);
        return false;
    }
    // The flag may stand anywhere after the folder; what remains is read by position. "pics
    // --offline 42" leaves only "42", which becomes the user, and the password takes its default.
    QStringList rest;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--offline"))
            args.offline = true;
        else
            rest << arg;
    }
    // The folder and the default user both depend on the flag, so this has to follow the loop.
    SetPictureDir(QDir(QString::fromLocal8Bit(argv[1])).absolutePath() +
                  (args.offline ? "/offline" : "/online"));
    args.user = rest.value(0, args.offline ? QStringLiteral("1001000001") : QStringLiteral("1000000001"));
    args.password = rest.value(1, QStringLiteral("abc123"));
    return true;
}

// Needs the application object to exist, because the program's folder is asked from it. A logging
// failure returns before the later steps, and the earlier ones are not undone.
bool StartClient()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    StartupSteps::UseChineseLocale();
    CSysConfig::Instance().Load(programDir.toStdString() + "/");
    InstallClientServices();
    if (StartupSteps::ConfigureLogging("log.cfg") != 0)
        return false;
    Util::ApplyStyleSheets();
    RegisterCommMetaTypes();
    CommSettings::ConnectSystemMessages();
    StartupSteps::InstallServices();
    ADSBaseWidget::SetDefaultStateDir(programDir);
    return true;
}

DialogWatcher::DialogWatcher()
{
    // Poll is pure virtual here. The timer fires only from an event loop, so the first call comes
    // after the derived constructor, provided that one runs no loop itself.
    m_timer.setInterval(150);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

bool DialogWatcher::AnswerStandardBox(QWidget* widget)
{
    // Marked on the box itself: a new box may take the address of one deleted before.
    static const char* const kAnswered = "scriptedAnswered";
    auto* box = qobject_cast<TemplateDialog*>(widget);
    if (!box || !box->isVisible() || !box->TextEdit() || box->property(kAnswered).toBool())
        return false;
    // Set before the delayed answer: polls come every 150 ms and the answer after 400 ms, so an
    // unmarked box would be recorded again at about 150 and 300 ms.
    box->setProperty(kAnswered, true);
    const QString text = box->TextEdit()->toPlainText();
    texts.push_back(box->windowTitle() + ": " + text);
    std::printf("box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(text.simplified()));
    std::fflush(stdout);
    QPointer<TemplateDialog> guard(box);
    QTimer::singleShot(400, box, [guard] {
        if (!guard)
            return;
        NumberedPicture(QStringLiteral("box-") + guard->windowTitle());
        guard->accept();
    });
    return true;
}

// The title is part of each kept text and can match too. Texts stay after their box is gone, so an
// earlier box can satisfy a later check.
bool DialogWatcher::Saw(const QString& text) const
{
    for (const QString& t : texts)
        if (t.contains(text))
            return true;
    return false;
}

bool LogIn(bool offline, const QString& user, const QString& password, int delayMs,
           const std::function<void(const QString&)>& picture, const LoginHooks& hooks)
{
    LoginDlg login;
    // Queued before exec, which blocks until the dialog ends; the references captured here stay
    // valid while exec keeps this frame alive.
    QTimer::singleShot(delayMs, [&] {
        if (hooks.before)
            hooks.before(login);
        if (picture)
            picture(QStringLiteral("login"));
        login.UserNameEdit()->setText(user);
        login.PasswordEdit()->setText(password);
        login.CodeEdit()->setText(login.CodeLabel()->Code());
        if (offline && login.OfflineBox())
            login.OfflineBox()->setChecked(true);
        // Started before the click, because the click may not return while a box it raised is
        // open. The ticks then run inside that box's loop.
        auto* watcher = new QTimer(&login);
        QObject::connect(watcher, &QTimer::timeout, [&login, &picture, &hooks] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || box == &login)
                return;
            // A box the hook claims is left alone, but is offered again every 300 ms while it
            // stays the active modal window.
            if (hooks.dialog && hooks.dialog(box))
                return;
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>())
                texts << label->text();
            std::printf("login box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(texts.join(" | ")));
            if (picture)
                picture(QStringLiteral("login-box"));
            box->accept();
            // A notice ("提示") lets the login go on; a failure ends it.
            if (box->windowTitle().contains(QStringLiteral("失败")))
                login.reject();
        });
        watcher->start(300);
        login.LoginButton()->click();
    });
    const bool accepted = login.exec() == QDialog::Accepted;
    Check(accepted, "login accepted");
    return accepted;
}

int RunMainWindow(const char* name, const std::function<void(MainWindow&)>& phase)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    Wait(1500);
    // The start-up notices (unread bulletins, statements) are not part of the run.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get() && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    Wait(300);
    // The phase runs outside the main event loop, so timers and watchers advance only while it
    // waits or a dialog runs.
    phase(*window);

    window->SetCloseWithoutQuestion(true);
    // Queued so that the close happens inside exec; a quit requested before the loop starts has no
    // effect on it.
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QCoreApplication::exec();
    window.reset();
    std::printf("CHECK %s: %d failure(s)\n", name, g_failures);
    // The count covers the whole process, so a check that failed before this function was called
    // also makes the run fail.
    return g_failures == 0 ? 0 : 1;
}

int RunLoggedIn(int argc, char** argv, const char* program, const char* name,
                const std::function<void(MainWindow&, bool offline)>& phase)
{
    GlobalApplication app(argc, argv);
    RunArgs args;
    if (!ParseRunArgs(argc, argv, program, args))
        return 2;
    if (!StartClient())
        return -1;
    if (!LogIn(args.offline, args.user, args.password))
        return 1;
    const bool offline = args.offline;
    return RunMainWindow(name, [&phase, offline](MainWindow& window) { phase(window, offline); });
}

} // namespace scripted
