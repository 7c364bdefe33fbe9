// reportsdemo: logs in offline (the demo data answers every request), then
// opens the statement and account windows one after the other:
//   reportsdemo [--shots <folder>]
// With --shots each window is saved as <folder>/<name>.png and the program
// ends; without, the windows stay open.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/reports/CContractDetailsDlg.h"
#include "client/reports/CReportDlg.h"
#include "client/reports/CTradeStateDlg.h"
#include "client/reports/ClosePosTrialDlg.h"
#include "client/reports/CurCustomDataDlg.h"
#include "client/reports/QueryForceCosOrderDlg.h"
#include "client/reports/ReportsInstaller.h"
#include "client/reports/StatementDlg.h"
#include "client/session/CTradeHandler.h"
#include "client/session/SessionInstaller.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/SettingsInstaller.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "client/ui/TemplateDialog.h"
#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

namespace {

// The picture folder; empty means that no pictures are taken. It also decides the last argument of
// RunDemoSteps.
QString g_shots;

// Pending events are handled first, so a window just shown or changed gets painted before it is
// grabbed. This happens without a picture folder too. A null window is accepted, which lets the
// steps pass a QPointer whose window is gone.
void Save(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    if (g_shots.isEmpty() || !window)
        return;
    // The window as it is painted on the display.
    const QPixmap picture = window->grab();
    picture.save(g_shots + "/" + name + ".png");
}

// Closes the first visible standard box (after its picture).
void AnswerBox(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<TemplateDialog*>(w); box && box->isVisible()) {
            // The picture has to come before accept(), which hides the box.
            Save(box, name);
            box->accept();
            return;
        }
}

// Logs in, then queries positions, storage and funds and stores quotes for two instruments, so
// that the windows have data to show. Only a failed login gives false; the result of the query is
// not looked at.
bool LogIn()
{
    if (!OfflineDemoLogIn())
        return false;
    CTradeHandler& trade = CTradeHandler::Instance();
    UserInfoReq positions;
    positions.qry_defer = "1";
    positions.qry_storage = "1";
    positions.qry_fund = "1";
    UserInfoRsp rsp;
    trade.QueryCustInfo(rsp, positions, 2);
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}});
    StoreQuote("mAu(T+D)", {{"last", "451.10"}, {"bid1", "451.05"}, {"ask1", "451.15"}});
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Windows close one after the other; the steps end the program.
    app.setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString dir = QCoreApplication::applicationDirPath();
    // From here on relative paths start at the program's folder. That includes a relative folder
    // after --shots, which is created further down.
    QDir::setCurrent(dir);
    CSysConfig::Instance().Load(dir.toStdString() + "/");
    // Set before LogIn, which sends the first requests.
    CSysConfig::Instance().SetOffline(true);
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallOrderServices();
    InstallRefDataLookups();
    CTextMgr::Instance().LoadCommonIni();
    CTextMgr::Instance().Load();
    Util::ApplyStyleSheets();
    const QStringList args = app.arguments();
    const int shotsAt = args.indexOf(QStringLiteral("--shots"));
    // "--shots" as the last argument, with no folder behind it, is ignored and the windows stay
    // open.
    if (shotsAt >= 0 && shotsAt + 1 < args.size()) {
        g_shots = args[shotsAt + 1];
        QDir().mkpath(g_shots);
    }
    if (!LogIn()) {
        std::fprintf(stderr, "reportsdemo: the offline login failed\n");
        return 1;
    }

    // A QPointer turns null when its window is deleted, so a later step can test whether its
    // window still exists. The steps capture these variables by reference; they live until main
    // returns, which is after the event loop has ended.
    QPointer<CReportDlg> dayQuery;
    QPointer<StatementDlg> notice;
    QPointer<CReportDlg> monthQuery;
    QPointer<ClosePosTrialDlg> trial;
    QPointer<CurCustomDataDlg> custom;
    QPointer<QueryForceCosOrderDlg> forced;
    QPointer<CTradeStateDlg> states;
    QPointer<CContractDetailsDlg> details;
    // A window is usually opened or clicked in one step and pictured in a later one, so the order
    // of the steps matters: each relies on what the earlier ones left open.
    RunDemoSteps({
        [&] {
            dayQuery = new CReportDlg(CReportDlg::kDay);
            dayQuery->move(40, 40);
            dayQuery->show();
        },
        [&] {
            Save(dayQuery, "01-day-query");
            dayQuery->QueryButton()->click();
        },
        [&] {
            // The viewer exists only if the query of the step before opened one; without it the
            // step does nothing. The later viewer steps check the same.
            if (dayQuery && dayQuery->Viewer()) {
                dayQuery->Viewer()->move(60, 60);
                Save(dayQuery->Viewer(), "02-day-statement");
            }
        },
        [&] {
            if (dayQuery && dayQuery->Viewer())
                dayQuery->Viewer()->PreviewButton()->click();
        },
        [&] {
            if (dayQuery && dayQuery->Viewer()) {
                Save(dayQuery->Viewer()->Preview(), "03-print-preview");
                dayQuery->Viewer()->Preview()->close();
            }
        },
        [&] {
            if (dayQuery && dayQuery->Viewer()) {
                // Started before the click, because the click may not return while the message box
                // is open. The timer still fires inside the box's own event loop and AnswerBox
                // closes it.
                QTimer::singleShot(600, [] { AnswerBox(QStringLiteral("04-affirmed")); });
                dayQuery->Viewer()->AffirmButton()->click();
            }
        },
        [&] {
            // What the start-up notice's "查看" runs (bus 113 in the main window).
            OpenDailyStatement(nullptr);
            // The statement opened above is found among the top-level windows, as the call's
            // result is not used. If several are visible, the last one found is kept.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* viewer = qobject_cast<StatementDlg*>(w); viewer && viewer->isVisible())
                    notice = viewer;
        },
        [&] {
            Save(notice, "05-statement-from-notice");
            if (notice)
                notice->close();
            // The month query is opened and run in one step, so only its statement gets a picture
            // and not the query window.
            monthQuery = new CReportDlg(CReportDlg::kMonth);
            monthQuery->move(40, 40);
            monthQuery->show();
            monthQuery->QueryButton()->click();
        },
        [&] {
            if (monthQuery && monthQuery->Viewer()) {
                monthQuery->Viewer()->move(60, 60);
                Save(monthQuery->Viewer(), "06-month-statement");
                monthQuery->Viewer()->CloseButton()->click();
            }
        },
        [&] {
            trial = new ClosePosTrialDlg;
            // Called first without a position and then with one; the picture shows the state after
            // the second call and the click on the trial button.
            trial->InitTrial("TryClosePosi", nullptr);
            // From the short position: the close the demo data's trial answers.
            OrderRequest position;
            position.ins = InsInfo("Au(T+D)");
            position.tradeType.direction = 1;
            // The position is a local of this step, so the pointer is good only until the step
            // ends.
            trial->InitTrial("TryClosePosi", &position);
            trial->move(80, 80);
            trial->show();
        },
        [&] { trial->TrialButton()->click(); },
        [&] {
            Save(trial, "07-close-trial-from-position");
            trial->close();
            custom = new CurCustomDataDlg;
            custom->move(40, 40);
            custom->show();
        },
        [&] { Save(custom, "08-instant-positions"); custom->Tabs()->setCurrentIndex(1); },
        [&] { Save(custom, "09-instant-storage"); custom->Tabs()->setCurrentIndex(2); },
        [&] {
            Save(custom, "10-instant-funds");
            custom->close();
            forced = new QueryForceCosOrderDlg;
            forced->Setup("ForcedLiqInquiry");
            forced->resize(1200, 420);
            forced->move(40, 40);
            forced->show();
            forced->onCheck();
        },
        [&] {
            Save(forced, "11-forced-close-orders");
            forced->close();
            states = new CTradeStateDlg;
            states->move(20, 20);
            states->show();
        },
        [&] {
            // A burst of state changes as the broadcast thread would publish it.
            const char* const codes[] = {"Au99.99", "Au99.95", "Au(T+D)", "mAu(T+D)", "Ag(T+D)", "Au(T+5)"};
            int n = 0;
            for (const char* code : codes) {
                InstStateUpdate update;
                update.instID = code;
                // The states alternate along the list, starting with "6": "Au99.99" gets "6",
                // "Au99.95" gets "5", "Au(T+D)" gets "6" again.
                update.tradeState = (n++ % 2) ? "5" : "6";
                // The message carries the address of update, which lives for one pass of the loop.
                CMessageBus::Instance().Publish(27, reinterpret_cast<WPARAM>(&update), 0, 1);
            }
        },
        [&] {
            Save(states, "12-trade-states");
            states->close();
            details = new CContractDetailsDlg;
            details->move(40, 40);
            details->show();
        },
        [&] { Save(details, "13-contract-details"); },
    }, 700, !g_shots.isEmpty());
    // The steps run from this event loop. Closing a window does not end it, because quitting on
    // the last closed window was turned off above.
    return app.exec();
}
