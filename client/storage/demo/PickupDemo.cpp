#include "client/storage/demo/PickupDemo.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/storage/CLendNoQureyDlg.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/ui/GtTableWidget.h"

#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kClickDelayMs = 300;

void Click(QWidget* window, const QString& button)
{
    window->findChild<QPushButton*>(button)->click();
}

// The account and the trade day of the offline customer, as its login
// leaves them in the session; the cities of its warehouses.
void LoadSession()
{
    LoginRequest request;
    request.oper_flag = 1;
    LoginAnswer answer;
    CTradeHandler::Instance().Login(answer, request, {}, CommHandlerBase::kNotifyNever);
    CGlobalMgr::Instance().StoreLoginAnswer(request, answer);
    CCityInfoMgr::GetInstance();
}

// The pickup panel listed (its "查询" pressed); with `button`, that button
// is pressed a moment after the panel shows, on the first (accepted) sheet
// for the password change.
QWidget* MakePanel(bool lend, const QString& button)
{
    CSysConfig& config = CSysConfig::Instance();
    config.m_StorageLend = lend;
    config.m_TakeGoodGoldForward = true;
    config.m_TakeGoodRemark = true;
    auto* panel = new CTakeGoodDlg;
    Click(panel, QStringLiteral("btnQuery"));
    panel->setWindowTitle(QStringLiteral("storagedemo: 提货"));
    if (!button.isEmpty()) {
        QTimer::singleShot(kClickDelayMs, panel, [panel, button] {
            if (button == QStringLiteral("btnModifyPsw"))
                panel->Table()->selectRow(0);
            Click(panel, button);
        });
    }
    return panel;
}

QWidget* MakePicker()
{
    auto* picker = new CLendNoQureyDlg;
    Click(picker, QStringLiteral("btnQuery"));
    picker->LendTable()->selectRow(0);
    return picker;
}

}  // namespace

bool IsPickupView(const QString& view)
{
    return view.startsWith(QStringLiteral("pickup")) || view == QStringLiteral("picker");
}

QWidget* MakePickupView(const QString& view)
{
    if (!IsPickupView(view))
        return nullptr;
    LoadSession();
    if (view == QStringLiteral("picker"))
        return MakePicker();
    if (view == QStringLiteral("pickup-nosel"))
        return MakePanel(true, QStringLiteral("btnCancel"));
    if (view == QStringLiteral("pickup-password"))
        return MakePanel(true, QStringLiteral("btnModifyPsw"));
    return MakePanel(view != QStringLiteral("pickup-nolend"), QString());
}

bool PickupViewShotsScreen(const QString& view)
{
    return view == QStringLiteral("pickup-nosel") || view == QStringLiteral("pickup-password");
}
