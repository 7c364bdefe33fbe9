// Korvane: settings, logging, crash handler, update check, login, main
// window. The program works in its own directory whatever the directory it
// was started from, so every relative file name ("log.cfg", "clog/",
// "AdsDefaultState.ini", the update definitions) is found beside it.
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QVector>

#include <exception>
#include <memory>

#include "client/comm/CommMetaTypes.h"
#include "client/comm/CommSettings.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/shell/ClientServices.h"
#include "client/shell/CrashHandler.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/UpdateModel.h"

namespace {
// Startup runs as one fixed sequence on the stack: the application object comes first, settings
// and logging follow, and login decides whether the main window is built at all. The result
// becomes the process exit code: -1 when logging can't be configured, 0 when login is not
// accepted, otherwise what the event loop returns.
int Run(int argc, char** argv)
{
    // Qt reads the scaling attribute while the application object is constructed, so it must be
    // set before app exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    GlobalApplication app(argc, argv);
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    StartupSteps::UseChineseLocale();
    QCoreApplication::setApplicationVersion(QStringLiteral("V3.0.2023010501"));
    QApplication::setWindowIcon(QIcon(programDir + QStringLiteral("/images/qj.png")));
    CrashHandler::Install((programDir + QStringLiteral("/Dumps")).toStdString());

    CSysConfig::Instance().Load(programDir.toStdString() + "/");
    InstallClientServices();
    if (StartupSteps::ConfigureLogging("log.cfg") != 0)
        return -1;

    StartupSteps::LoadApplicationFont(programDir + QStringLiteral("/font/Alibaba_PuHuiTi_2.0_65_Medium_65_Medium.ttf"));
    Util::ApplyStyleSheets();
    CGlobalMgr::PrintMacro();

    UpdateModel updates;
    RunUpdateCheck(updates);

    RegisterCommMetaTypes();
    // Queued connections look up argument types by name, so the spelling with the reference needs
    // its own registration.
    qRegisterMetaType<QVector<int>>("QVector<int>&");
    CommSettings::ConnectSystemMessages();
    StartupSteps::InstallServices();
    ADSBaseWidget::SetDefaultStateDir(programDir);

    {
        // The inner block destroys the dialog before the main window is built.
        LoginDlg login;
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    auto window = std::make_unique<MainWindow>();
    window->show();
    const int code = app.exec();
    // Widgets must be destroyed while app still exists, so the window goes before Run returns.
    window.reset();
    return code;
}
} // namespace

int main(int argc, char** argv)
{
    try {
        // An exception leaving Run unwinds its locals first, so app is already gone when the
        // handler logs.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        qDebug() << "触发异常 ： " << e.what();
        return -1;
    }
}
