/*
 * Supplies the shell with a table that pairs menu keys with functions building the report windows,
 * and opens the day statement on request. The windows are created only when an entry's create
 * function is called, not when the table is built. An entry may also carry a function that passes
 * a record to a window already open.
 */
#include "client/reports/ReportsInstaller.h"

#include "client/comm/OrderRequest.h"
#include "client/reports/CContractDetailsDlg.h"
#include "client/reports/CReportDlg.h"
#include "client/reports/CTradeStateDlg.h"
#include "client/reports/ClosePosTrialDlg.h"
#include "client/reports/CurCustomDataDlg.h"
#include "client/reports/QueryForceCosOrderDlg.h"
#include "client/reports/StatementDlg.h"
#include "client/reports/StatementRequests.h"
#include "client/session/CGlobalMgr.h"

std::vector<ReportWindow> ReportsWindows()
{
    std::vector<ReportWindow> windows;
    // The third member is left empty where a window takes no record; calling an empty
    // std::function throws, so a caller has to test it first.
    windows.push_back({"QryDayBalSheet", [](QWidget* main) { return new CReportDlg(CReportDlg::kDay, main); }, {}});
    windows.push_back({"QryMonBalSheet", [](QWidget* main) { return new CReportDlg(CReportDlg::kMonth, main); }, {}});
    windows.push_back({"CusTradeInfo", [](QWidget* main) { return new CurCustomDataDlg(main); }, {}});
    windows.push_back({"ForcedLiqInquiry",
                       [](QWidget* main) {
                           auto* window = new QueryForceCosOrderDlg(main);
                           window->Setup("ForcedLiqInquiry");  // shown whatever the result
                           return window;
                       },
                       {}});
    windows.push_back({"TryClosePosi",
                       [](QWidget* main) {
                           auto* window = new ClosePosTrialDlg(main);
                           // Starts without a position. A record that arrives later goes through
                           // the argument function below, which runs InitTrial again on the same
                           // window.
                           window->InitTrial("TryClosePosi", nullptr);
                           return window;
                       },
                       [](QWidget* window, WPARAM record) {
                           // The positions panel's record (bus 122), valid during the call.
                           if (auto* trial = qobject_cast<ClosePosTrialDlg*>(window); trial && record)
                               trial->InitTrial("TryClosePosi", reinterpret_cast<const OrderRequest*>(record));
                       }});
    windows.push_back({"ContractDetails", [](QWidget* main) { return new CContractDetailsDlg(main); }, {}});
    windows.push_back({"TradeState", [](QWidget* main) { return new CTradeStateDlg(main); }, {}});
    return windows;
}

void OpenDailyStatement(QWidget* parent)
{
    const std::string date = CGlobalMgr::Instance().GetLastExchDate();
    RptDataRsp data;
    // Fetched before the viewer is built, so a failure leaves no empty window behind.
    if (StatementQuery::Fetch(data, StatementQuery::kDayReportId, date, "查询日结单") != 0)
        return;
    auto* viewer = new StatementDlg(parent);
    // The viewer tells a day from a month by the length of this text, and it reads the local data
    // only during the call, so the data may go out of scope while the window stays open.
    viewer->ShowReport(date, data);
    viewer->show();
}
