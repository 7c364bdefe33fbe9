// korvane_otcnotices: the OTC post-trade notices in the program's own main
// window on a real X display. Online the stand-in pushes a "K162" and a
// "K252" (the file "otc_push_next" in its settings' folder, bankserver_data
// beside the program); offline the demo data's "otcnotices" section is
// played. The notice pager is pictured on the "K252" and paged back.
// Usage: korvane_otcnotices <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include "client/comm/CSimulateMgr.h"
#include "client/shell/DurationNewsDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"
#include "client/shell/app/ScriptedRun.h"

namespace {

using scripted::Check;
using scripted::Wait;

void PushNotices(bool offline)
{
    if (offline) {
        CSimulateMgr::Instance().ReplayBrcSection("otcnotices");
        return;
    }
    otccheck::AskStandIn("K162 K252");
}

} // namespace

int main(int argc, char** argv)
{
    const auto phase = [](MainWindow& window, bool offline) {
        Wait(1500);
        PushNotices(offline);
        for (int i = 0; i < 40 && !(window.NoticePager() && window.NoticePager()->Count() >= 2); ++i)
            Wait(150);
        DurationNewsDlg* pager = window.NoticePager();
        Check(pager && pager->isVisible() && pager->Count() >= 2, "notice pager shows the pushed notices");
        if (!pager)
            return;
        // Both runs push "K162" first and "K252" second (offline two more follow).
        pager->ShowNotice(1);
        Wait(300);
        Check(pager->windowTitle() == QStringLiteral("推送拆借交易还金参数修改信息"), "second notice: K252 headline");
        scripted::NumberedPicture(QStringLiteral("otc-notice-k252"));
        pager->PreviousButton()->click();
        Wait(300);
        Check(pager->windowTitle() == QStringLiteral("推送询价期权交易行权申请信息"), "paged back: K162 headline");
        scripted::NumberedPicture(QStringLiteral("otc-notice-k162"));
        pager->hide();
    };
    return scripted::RunLoggedIn(argc, argv, "korvane_otcnotices", "otc notices", phase);
}
