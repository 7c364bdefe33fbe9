// korvane_otcpopups: the system-message pop-ups of an OTC inquiry ("I402")
// sent through the OTC request facade, in the program's own main window on a
// real X display: one the stand-in accepts, then one it refuses (the switch
// file "otc_refuse_next" in its settings' folder, bankserver_data beside the
// program). Offline the demo data accepts the inquiry and nothing refuses it.
// Usage: korvane_otcpopups <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QPushButton>
#include <QTextEdit>

#include <fstream>

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/MainWindow.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/app/ScriptedRun.h"

namespace {

using scripted::Check;
using scripted::Wait;

// Sends a spot inquiry as the order form would; the pop-up that follows is
// pictured, checked for its caption and closed.
void SendAndPicture(MainWindow& window, int expected, const QString& caption, const QString& picture)
{
    ReqI402 request;
    request.list_counter_member_id = "002100,";
    request.bs = "b";
    request.otc_trade_type = "25";
    request.trade_init_mode = "1";
    request.prod_code = "Au99.99";
    request.volume = 2;
    request.period = "SPOT";
    request.valid_time = "5";
    RspI402 answer;
    const int result =
        OtcRequestApi::SendSfsInquiry(answer, request, "即远期询价", CommHandlerBase::kNotifyAlways);
    Check(result == expected, qPrintable(picture + QStringLiteral(": result")));
    Wait(600);
    TipsDlg* tips = window.TipPager();
    Check(tips && tips->isVisible() &&
              (tips->windowTitle() + tips->ContentView()->toPlainText()).contains(caption),
          qPrintable(picture + QStringLiteral(": pop-up ") + caption));
    scripted::NumberedPicture(picture);
    if (tips && tips->isVisible())
        if (auto* ok = tips->findChild<QPushButton*>(QStringLiteral("pushButton")))
            ok->click();
    Wait(300);
}

} // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    scripted::RunArgs args;
    if (!scripted::ParseRunArgs(argc, argv, "korvane_otcpopups", args))
        return 2;
    if (!scripted::StartClient())
        return -1;
    if (!scripted::LogIn(args.offline, args.user, args.password))
        return 1;
    const bool offline = args.offline;
    return scripted::RunMainWindow("otc pop-ups", [offline](MainWindow& window) {
        SendAndPicture(window, 0, QStringLiteral("即远期询价成功"), QStringLiteral("otc-accepted"));
        if (offline)
            return;
        std::ofstream(QCoreApplication::applicationDirPath().toStdString() + "/bankserver_data/otc_refuse_next");
        SendAndPicture(window, -1, QStringLiteral("即远期询价失败"), QStringLiteral("otc-refused"));
    });
}
