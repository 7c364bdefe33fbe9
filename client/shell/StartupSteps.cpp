#include "client/shell/StartupSteps.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>

#include <cstdio>
#include <memory>

#include "client/comm/PktControlImpl.h"
#include "client/settings/CSysConfig.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/LoginDlg.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogger.h"

namespace StartupSteps {

int ConfigureLogging(const std::string& path)
{
    // The log folder of the file device ("clog") must exist: the device
    // makes only its day folders.
    QDir().mkpath(QStringLiteral("clog"));
    auto config = std::make_unique<CConfigImpl>();
    if (config->Load(path) != 0) {
        std::fprintf(stderr, "Korvane: cannot read the logging settings \"%s\"\n", path.c_str());
        return -1;
    }
    CConfig* logger = config->GetSubCfg("logger");
    if (!logger || CLogger::Instance()->Init(logger) != 0 || CLogger::Instance()->Start() != 0) {
        std::fprintf(stderr, "Korvane: \"%s\" has no usable \"logger\" settings\n", path.c_str());
        return -1;
    }
    if (CConfig* logControl = config->GetSubCfg("LogControl"))
        PktControlImpl::Instance().Configure(logControl);
    return 0;
}

void LoadApplicationFont(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        return;
    qDebug().noquote() << "[using fontfamilies]:(" + families.join(QStringLiteral(", ")) + ")";
    QFont font = QApplication::font();
    font.setFamily(families.first());
    font.setPointSize(10);
    QApplication::setFont(font);
}

void InstallServices()
{
    LoginDlg::Services& login = LoginDlg::GetServices();
    if (!login.postLoginInit) {
        login.postLoginInit = [](const LoginAnswer&, const LoginRequest&) {
            CSysConfig::Instance().LoadModuleVisibility();
        };
    }
    // Until the account's menu files are read, the title bar offers the lock
    // screen so the "视图" button and the lock are reachable.
    GtTitleBar::SetMenuSource([] {
        TitleMenuEntry root;
        TitleMenuEntry system;
        system.text = QStringLiteral("系统");
        TitleMenuEntry lock;
        lock.text = QStringLiteral("锁屏");
        lock.key = QStringLiteral("LockScreen");
        system.children.push_back(lock);
        root.children.push_back(system);
        return root;
    });
}

} // namespace StartupSteps
