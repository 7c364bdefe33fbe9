// shelldemo: shows the shell's windows without the main window.
//
//   shelldemo [login|notices|statusbar|all] [--shot <folder>]
//
// With --shot the windows are saved as PNG pictures into the folder and the
// program exits; boxes that open on the way are saved and closed.

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CommSettings.h"
#include "client/comm/ResourceMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/ClientServices.h"
#include "client/shell/DurationNewsDlg.h"
#include "client/shell/FundSource.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/RiskNotifyDlg.h"
#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Supplies fixed sample figures through the FundSource interface, so the bars show the same
// numbers on each run. The second position has a zero on one side, so both a two-sided and a
// one-sided entry are covered.
class DemoFunds : public FundSource
{
public:
    Fund GetFund() const override { return {1000000.0, 856321.47, 12345.6}; }
    Positions GetPositions() const override { return {{"Au(T+D)", {3, 2}}, {"Ag(T+D)", {0, 15}}}; }
};

// Empty means interactive mode. A folder from --shot switches on the saving, the box closing and
// the timed exit, so it must be set before the code that tests it runs.
QString g_shotDir;
int g_boxCount = 0;

// The suffix makes Qt write PNG: with the folder "out", the name "login" goes to out/login.png. A
// second save under the same name overwrites the first.
void Save(QWidget* widget, const QString& name)
{
    if (g_shotDir.isEmpty())
        return;
    const QString path = QDir(g_shotDir).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    std::printf("saved %s\n", path.toLocal8Bit().constData());
}

// In picture mode no box waits for a user.
void CloseBoxesWhenShooting()
{
    if (g_shotDir.isEmpty())
        return;
    // The timer belongs to qApp, so the application object must exist already. It also fires
    // inside the nested event loop of a modal box, which would otherwise hold up the run.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The visibility test keeps a box that was closed but not deleted from being saved
            // again at each 50 ms tick.
            if (auto* box = qobject_cast<TemplateDialog*>(widget); box && box->isVisible()) {
                // The picture is taken before close(), while the box is still showing. The count
                // rises first, so the names start at box1.
                Save(box, QStringLiteral("box%1").arg(++g_boxCount));
                box->close();
            }
        }
    });
    timer->start(50);
}

RiskNotice DemoNotice()
{
    RiskNotice notice;
    notice.acct_no = "1001000001";
    notice.risk_idx1 = "0.15";
    notice.risk_idx2 = "0.12";
    notice.call_margin = "10000";
    notice.exch_date = "20230515";
    notice.notify_title = "追加保证金通知";
    notice.notify_content = "您的账户风险度已达到追保线，请于下一交易日开市前追加保证金。";
    return notice;
}

void ShowLogin()
{
    // Ending the event loop instead of the process lets main return from exec() with this status
    // and still do its cleanup.
    LoginDlg::GetServices().exitProcess = [](int status) { QApplication::exit(status); };
    auto* login = new LoginDlg;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    // Naming login as the context drops the callback if the window, which deletes itself on close,
    // is gone before the 300 ms are up.
    if (!g_shotDir.isEmpty())
        QTimer::singleShot(300, login, [login] { Save(login, QStringLiteral("login")); });
}

void ShowNotices()
{
    auto* risk = new RiskNotifyDlg;
    risk->SetNotice(DemoNotice());
    risk->show();
    auto* popup = new MessageDialog;
    popup->SetRiskNotice(DemoNotice());
    popup->show();
    auto* news = new DurationNewsDlg;
    news->AddNotice("推送询价即远掉交易撤销成功信息", "询价编号 Q0001 的远期交易已撤销。");
    news->AddNotice("推送询价即远掉交易成交信息", "询价编号 Q0002 已成交。");
    news->show();
    if (!g_shotDir.isEmpty()) {
        // The windows are shown without blocking, so this function returns and the timer fires
        // only once main's event loop is running. The delay gives them time to be laid out and
        // painted.
        QTimer::singleShot(300, risk, [risk, popup, news] {
            Save(risk, QStringLiteral("risk_notice"));
            Save(popup, QStringLiteral("risk_popup"));
            Save(news, QStringLiteral("news"));
        });
    }
}

void ShowBars()
{
    // Static, because its address is handed out and must stay valid after this function returns.
    static DemoFunds funds;
    // Funds, exchange date and messages are set before the bars are built, so whatever a bar reads
    // while being constructed is already there.
    FundSource::Install(&funds);
    CGlobalMgr::Instance().SetExchDate("20230515");
    for (int i = 0; i < 3; ++i) {
        SysMsgInfo msg;
        msg.title = "报单成功";
        msg.content = "演示消息";
        CSysMsgList::Instance().Add(msg);
    }
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* toolBar = new GtToolBar(window);
    window->addToolBar(toolBar);
    toolBar->refreshUiPosiData();
    auto* statusBar = new GtStatusBar(window);
    window->setStatusBar(statusBar);
    statusBar->SetConnectState(1);
    statusBar->SetRisk(86, "21");
    window->setCentralWidget(new QLabel(QStringLiteral("主窗口"), window));
    window->resize(1100, 300);
    window->show();
    // Both bars are children of the window, so they live as long as the context object that guards
    // this callback.
    if (!g_shotDir.isEmpty())
        QTimer::singleShot(1500, window, [window, statusBar, toolBar] {
            Save(window, QStringLiteral("main_bars"));
            Save(statusBar, QStringLiteral("status_bar"));
            Save(toolBar, QStringLiteral("tool_bar"));
        });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QString what = QStringLiteral("all");
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        // The extra step skips the folder name, so "notices --shot out" leaves what as "notices"
        // and g_shotDir as "out".
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            g_shotDir = args[++i];
        else
            what = args[i];
    }
    CSysConfig::Instance().Load();
    InstallClientServices();
    CommSettings::ConnectSystemMessages();
    Util::ApplyStyleSheets();
    // Has to follow the argument loop, which sets the folder, and precede the windows, so that a
    // box opened while they are built is caught too.
    CloseBoxesWhenShooting();

    if (what == QLatin1String("login") || what == QLatin1String("all"))
        ShowLogin();
    if (what == QLatin1String("notices") || what == QLatin1String("all"))
        ShowNotices();
    if (what == QLatin1String("statusbar") || what == QLatin1String("all"))
        ShowBars();
    // Must stay later than the longest picture delay, the 1500 ms of the bars, or their pictures
    // would be lost.
    if (!g_shotDir.isEmpty())
        QTimer::singleShot(2500, &app, [] { QApplication::exit(0); });
    const int result = app.exec();
    // Runs after the event loop has ended but while app still exists, since app is destroyed only
    // when main returns.
    ResourceMgr::Clear();
    return result;
}
