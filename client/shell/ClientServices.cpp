#include "client/shell/ClientServices.h"

#include "client/etf/EtfInstaller.h"
#include "client/fixing/FixingInstaller.h"
#include "client/orders/BatchTradeDlg.h"
#include "client/orders/ForecastsOrderDlg.h"
#include "client/orders/OrdersInstaller.h"
#include "client/otc/OtcInstaller.h"
#include "client/preferences/PreferencesInstaller.h"
#include "client/preferences/PreferencesServices.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/reports/ReportsInstaller.h"
#include "client/rfq/RfqInstaller.h"
#include "client/service/ServiceInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/WindowFactory.h"
#include "client/storage/StorageInstaller.h"
#include "client/trading/TradingInstaller.h"
#include "client/trading/StorePickupServices.h"
#include "client/ui/ADSBaseWidget.h"

#include <QTimer>

namespace {

// The account queries' and statements' windows, in every factory of the program.
void RegisterReportWindows(WindowFactory& factory)
{
    for (const ReportWindow& window : ReportsWindows()) {
        factory.RegisterWindow(window.key, window.create);
        if (window.argument)
            factory.RegisterArgument(window.key, window.argument);
    }
}

// The batch order and forecast-order windows, in every factory of the program.
void RegisterOrderWindows(WindowFactory& factory)
{
    factory.RegisterWindow("BatchTrade", [](QWidget* main) { return new BatchTradeDlg(main); });
    factory.RegisterWindow("ForecastsOrder", [](QWidget* main) { return new ForecastsOrderDlg(main); });
}

// The fixing-price query windows of the menus, in every factory of the program.
void RegisterFixingWindows(WindowFactory& factory)
{
    factory.RegisterClass("FpPageQueryDlg", CreateFpPageQueryWindow);
}

// The RFQ instrument query window of the menus, in every factory of the program.
void RegisterRfqWindows(WindowFactory& factory)
{
    factory.RegisterWindow("ProdCodeInfo",
                           [](QWidget* main) { return CreateRfqProdCodeInfoWindow(main, "ProdCodeInfo"); });
}

// The OTC public best-quote board of the menus, in every factory of the program.
// The customer's own public quotes, too.
void RegisterOtcWindows(WindowFactory& factory)
{
    factory.RegisterWindow("OtcQuote", CreateOtcQuoteWindow);
    factory.RegisterWindow("OtcOpenPrice", CreateOtcOpenPriceWindow);
}

// The customer-service windows of the menus, in every factory of the program.
void RegisterServiceWindows(WindowFactory& factory)
{
    for (const ServiceWindow& window : ServiceWindows())
        factory.RegisterWindow(window.key, window.create);
}

// The OTC post-trade lists of the menus, in every factory of the program.
void RegisterOtcPostTradeWindows(WindowFactory& factory)
{
    for (const auto& window : OtcPostTradeWindows())
        factory.RegisterWindow(window.first, window.second);
}

// "提货" of the storage panel: the storage page's navigation tab, then its
// pickup dock once the page has been built (a page without that dock, or no
// page yet, only changes the tab).
class ShellPickupServices : public StorePickupServices
{
public:
    void ShowPickup() override
    {
        MainWindow* main = MainWindow::Instance();
        if (!main)
            return;
        const QString tab = QStringLiteral("仓\n储");
        const bool builtBefore = main->Page(tab) != nullptr;
        main->SwitchToTab(tab);
        auto* page = qobject_cast<ADSBaseWidget*>(main->Page(tab));
        if (!page)
            return;
        page->ActivateDockWidget(QStringLiteral("提货"));
        // A page built just now restores the user's layout a moment later,
        // which may put another tab in front of the dock: raised again after.
        if (!builtBefore)
            QTimer::singleShot(2 * ADSBaseWidget::kRestoreDelayMs, page,
                               [page] { page->ActivateDockWidget(QStringLiteral("提货")); });
    }
};

// The preferences dialog of the menu key "UserSetting" and of a table's
// "列设置" (bus 116), in every factory of the program.
void RegisterPreferencesWindows(WindowFactory& factory)
{
    factory.RegisterWindow(kPreferencesMenuKey, CreatePreferencesWindow);
    factory.RegisterArgument(kPreferencesMenuKey, ShowPreferencesPage);
}

// The system page's refresh period: the main window's timer.
class ShellPreferencesServices : public PreferencesServices
{
public:
    void SetRefreshPeriod(int seconds) override
    {
        // The timers come with the main window's construction.
        if (MainWindow* main = MainWindow::Instance(); main && main->RefreshTimer())
            main->SetRefreshTimer(seconds);
    }
};

}  // namespace

void InstallClientServices()
{
    static ShellPickupServices pickup;
    StorePickupServices::Install(&pickup);
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallOrderServices();
    InstallRfqServices();
    InstallFixingServices();
    InstallOtcServices();
    InstallTradingServices();
    InstallStorageServices();
    InstallEtfServices();
    static const bool fixingInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterFixingWindows);
        return true;
    }();
    (void)fixingInstalled;
    static const bool reportsInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterReportWindows);
        return true;
    }();
    (void)reportsInstalled;
    static const bool orderWindowsInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterOrderWindows);
        return true;
    }();
    (void)orderWindowsInstalled;
    static const bool rfqWindowsInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterRfqWindows);
        return true;
    }();
    (void)rfqWindowsInstalled;
    static const bool otcWindowsInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterOtcWindows);
        return true;
    }();
    (void)otcWindowsInstalled;
    static const bool otcPostTradeInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterOtcPostTradeWindows);
        return true;
    }();
    (void)otcPostTradeInstalled;
    MainWindow::GetServices().dailyStatement = OpenDailyStatement;
    static ShellPreferencesServices preferences;
    PreferencesServices::Install(&preferences);
    InstallPreferencesServices();
    static const bool preferencesInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterPreferencesWindows);
        return true;
    }();
    (void)preferencesInstalled;
    InstallServiceServices();
    static const bool serviceWindowsInstalled = [] {
        WindowFactory::AddAreaRegistration(RegisterServiceWindows);
        return true;
    }();
    (void)serviceWindowsInstalled;
    LoginDlg::GetServices().forcedPasswordChange = RunForcedPasswordChange;
    LoginDlg::GetServices().resetPassword = OpenResetPassword;
    MainWindow::GetServices().suitabilityDialogs = RunSuitabilityDialogs;
}
