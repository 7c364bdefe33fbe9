// The post-trade steps of the scripted OTC run: the windows of the
// management switcher's "询价续存管理" menu, each opened through its entry
// (bus 137 to the title bar's window factory).
#include <QAction>
#include <QApplication>
#include <QPointer>

#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/posttrade/CSubsistOtcBrokerDlg.h"
#include "client/shell/app/OtcRun.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

// The entry of the management switcher's menus with that text; null when none.
QAction* ManagementEntry(EnquiryPrice& page, const QString& text)
{
    for (QAction* action : page.Management()->KeyActions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

void RunOtcPostTradeSteps(Run& run)
{
    QAction* broker = ManagementEntry(run.page, QStringLiteral("询价违约申报"));
    Check(broker != nullptr, "询价续存管理 offers 询价违约申报");
    if (!broker)
        return;
    broker->trigger();
    Wait(1200);
    QPointer<CSubsistOtcBrokerDlg> dlg = scripted::Shown<CSubsistOtcBrokerDlg>();
    Check(dlg != nullptr, "询价违约申报 opens its window");
    Picture(QStringLiteral("posttrade-broker"));
    if (dlg)
        dlg->close();
    Wait(300);
}

} // namespace otccheck
