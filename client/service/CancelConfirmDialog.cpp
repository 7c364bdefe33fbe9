/*
 * Both ways out, reject() and the close event, go through ConfirmCancel() and reach BaseDialog
 * only when it returns true.
 */
#include "client/service/CancelConfirmDialog.h"

#include <QCloseEvent>

#include "client/ui/StandardBoxes.h"

CancelConfirmDialog::CancelConfirmDialog(QWidget* parent) : BaseDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool CancelConfirmDialog::ConfirmCancel()
{
    if (!AsksOnLeave())
        return true;
    if (!AskYesNo(this, QStringLiteral("确定取消？"), QStringLiteral("取消提示")))
        return false;
    // Disarmed at once, so a close that also runs through reject() does not ask twice.
    Disarm();
    return true;
}

void CancelConfirmDialog::reject()
{
    if (ConfirmCancel())
        BaseDialog::reject();
}

void CancelConfirmDialog::closeEvent(QCloseEvent* event)
{
    if (!ConfirmCancel()) {
        event->ignore();
        return;
    }
    BaseDialog::closeEvent(event);
}
