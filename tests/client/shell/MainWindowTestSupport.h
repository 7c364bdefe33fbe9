// Shared helpers of the main-window tests: a program folder with the module
// switches, layout stores in temporary folders, the main window's outside
// steps replaced by counters, and a box answerer that says yes or no.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/ADSBaseWidget.h"
#include "client/shell/MainWindow.h"
#include "client/ui/TemplateDialog.h"
#include "tests/client/BoxAnswerer.h"
#include "tests/client/shell/ShellTestSupport.h"

// The widget tests' one application object, made before anything else.
struct GuiAppFirst
{
    GuiAppFirst() { EnsureGuiApp(); }
};

// A base is constructed before the members, so the application exists ahead of them. Declare a
// ShellEnv before the window: the window then starts with the replaced services and is destroyed
// before the saved ones return.
class ShellEnv : private GuiAppFirst
{
public:
    explicit ShellEnv(const std::string& modules = "[module]\nRoutineTransaction=1\nEnquiryPrice=0\nEarnestMoney=0\n"
                                                    "FocusPricing=0\nExchangeTradedFund=0\nStorage=1\n",
                      const std::string& userLines = std::string())
        : program(std::string(), userLines)
    {
        // The three files get the same switches, so it does not matter which of them is read.
        // Reload and LoadModuleVisibility must follow the writes to pick them up.
        for (const char* file : {"moduleShowG.ini", "moduleShowF.ini", "moduleShowZ.ini"})
            program.Write(file, modules);
        program.Reload();
        CSysConfig::Instance().LoadModuleVisibility();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
        ADSBaseWidget::SetDefaultStateDir(m_store.path());
        MainWindow::Services& services = MainWindow::GetServices();
        m_saved = services;
        services.logout = [this] { ++logouts; };
        services.postWork = [this](const char* action) { work.push_back(action); };
        services.autoLogoutMinutes = [] { return 0; };
        services.hasUnsentPreOrders = [this] { return unsentPreOrders; };
        services.savePreOrders = [this] { ++savedPreOrders; };
        services.clearPreOrders = [this] { ++clearedPreOrders; };
    }
    ~ShellEnv()
    {
        // The replaced services hold this object's address and must not outlive it.
        MainWindow::GetServices() = m_saved;
        ADSBaseWidget::SetDefaultStateDir(QString());
    }

    QString StorePath() const { return m_store.path(); }

    ProgramDir program;
    int logouts = 0;
    std::vector<std::string> work;
    // Looked up each time the service is called, so a test can still change it after building the
    // window.
    bool unsentPreOrders = false;
    int savedPreOrders = 0;
    int clearedPreOrders = 0;

private:
    QTemporaryDir m_store;
    MainWindow::Services m_saved;
};

// Runs a local event loop for about ms milliseconds, so that queued calls are delivered and timers
// fire. The quit timer must be started before exec(), which blocks until quit().
inline void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
