#include "client/shell/ClientServices.h"

#include "client/fixing/FixingInstaller.h"
#include "client/orders/BatchTradeDlg.h"
#include "client/orders/ForecastsOrderDlg.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/reports/ReportsInstaller.h"
#include "client/rfq/RfqInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"
#include "client/shell/MainWindow.h"
#include "client/shell/WindowFactory.h"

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

}  // namespace

void InstallClientServices()
{
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallOrderServices();
    InstallRfqServices();
    InstallFixingServices();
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
    MainWindow::GetServices().dailyStatement = OpenDailyStatement;
}
