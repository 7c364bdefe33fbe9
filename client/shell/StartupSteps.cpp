#include "client/shell/StartupSteps.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "client/comm/PktControlImpl.h"
#include "client/shell/FundSource.h"
#include "client/shell/GtTitleBar.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/settings/MenuItem.h"
#include "client/settings/MenuMgr.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/WindowFactory.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogger.h"

namespace StartupSteps {

int ConfigureLogging(const std::string& path)
{
    // The log folders of the file devices must exist: the devices make only
    // their day folders. "clog" is the program's, "log" the library's (it
    // runs in the program's directory).
    QDir().mkpath(QStringLiteral("clog"));
    QDir().mkpath(QStringLiteral("log"));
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

void UseChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

TitleMenuEntry MenuTree(const MenuItem* item)
{
    TitleMenuEntry entry;
    if (!item)
        return entry;
    entry.text = QString::fromStdString(item->menu_name);
    entry.key = QString::fromStdString(item->action_id);
    entry.show = item->show;
    for (const MenuItem* child : item->children)
        entry.children.push_back(MenuTree(child));
    return entry;
}

void InstallServices()
{
    LoginDlg::Services& login = LoginDlg::GetServices();
    if (!login.postLoginInit) {
        // Reference tables, menus, module switches, local pre-orders and the
        // first refresh.
        login.postLoginInit = [](const LoginAnswer& answer, const LoginRequest& request) {
            CTradeHandler::Instance().InitAfterLogin(answer, request);
        };
    }
    GtTitleBar::SetMenuSource([] { return MenuTree(MenuMgr::GetMenuTable().GetRoot()); });
    // Menu entries open their windows through the factory; an entry whose menu
    // file names a generic window class ("CPageQueryDlg") opens that class.
    GtTitleBar::SetMenuHandler([](const QString& key) {
        WindowFactory& factory = WindowFactory::Program();
        factory.SetClassNameLookup([](const std::string& actionId) {
            const MenuItem* item = MenuMgr::GetMenuTable().FindItem(actionId);
            return item ? item->class_name : std::string();
        });
        factory.SetCaptionLookup([](const std::string& actionId) {
            const MenuItem* item = MenuMgr::GetMenuTable().FindItem(actionId);
            return item ? item->menu_name : std::string();
        });
        factory.OnMenuItem(key);
    });
    // The fund tool bar shows the customer calculator's money and positions.
    FundSource::Install(&FundSource::CustomerInfo());
    // Combo boxes and cells read the reference tables from here on.
    InstallRefDataLookups();
    MainWindow::GetServices().autoLogoutMinutes = [] {
        return std::atoi(GetSysParaMap().GetParaValue("ClientTraderAutoLogoutInvTime", "0").c_str());
    };
}

} // namespace StartupSteps
