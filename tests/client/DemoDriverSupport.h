#pragma once
// Shared by the demo drivers (client/<area>/demo): the client's start-up
// without a login, the command line "[view] [--shot <file.png>]", and the
// picture saved after a moment.

#include "client/refdata/RefDataInstaller.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/SettingsInstaller.h"
#include "client/settings/StyleSheets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

struct DemoArgs
{
    QString view;  // the first argument unless it is an option; else the default
    QString shot;  // the file after "--shot"; empty without one
};

inline DemoArgs ParseDemoArgs(const QStringList& args, const QString& defaultView)
{
    DemoArgs parsed;
    parsed.view = args.size() > 1 && !args[1].startsWith("--") ? args[1] : defaultView;
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    parsed.shot = shotAt >= 0 && shotAt + 1 < args.size() ? args[shotAt + 1] : QString();
    return parsed;
}

// Loads the configuration in Chinese (offline: without the servers),
// installs the settings, reference-data and session services, then the
// driver's own (installAreas), and loads the texts and the style sheets.
inline void StartDemoClient(bool offline, const std::function<void()>& installAreas)
{
    CSysConfig::Instance().Load();
    CSysConfig::Instance().SetLanguage(0);
    if (offline)
        CSysConfig::Instance().SetOffline(true);
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    installAreas();
    CTextMgr::Instance().LoadCommonIni();
    CTextMgr::Instance().Load();
    Util::ApplyStyleSheets();
}

// Logs the demo customer in offline: the demo data (Simulate/Data.ini)
// answers the login, and the post-login initialisation loads the reference
// tables, menus and settings as after a real login. False when refused.
inline bool OfflineDemoLogIn()
{
    LoginRequest request;
    request.oper_flag = 1;
    request.user_id = "1001000001";
    request.term_type = "03";
    LoginAnswer answer;
    CTradeHandler& trade = CTradeHandler::Instance();
    if (trade.Login(answer, request, {}, 2) != 0)
        return false;
    trade.InitAfterLogin(answer, request);
    return true;
}

// Runs the steps one after the other, `intervalMs` apart, so that each
// window is painted before the next step; after the last one the program
// ends when `quitAtEnd` is set.
inline void RunDemoSteps(std::vector<std::function<void()>> steps, int intervalMs, bool quitAtEnd)
{
    auto* index = new size_t(0);
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, index, steps, quitAtEnd] {
        if (*index >= steps.size()) {
            timer->stop();
            if (quitAtEnd)
                QApplication::quit();
            return;
        }
        steps[(*index)++]();
    });
    timer->start(intervalMs);
}

// After delayMs saves the window (or the whole screen, boxes included) as a
// PNG picture to `shot` and quits; nothing without a file.
inline void SaveShotLater(QWidget* window, const QString& shot, int delayMs, bool wholeScreen)
{
    if (shot.isEmpty())
        return;
    QTimer::singleShot(delayMs, [window, shot, wholeScreen] {
        if (wholeScreen)
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        else
            window->grab().save(shot);
        QApplication::quit();
    });
}
