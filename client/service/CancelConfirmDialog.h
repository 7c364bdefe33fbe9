#pragma once
// Internal to the client: the base of the suitability dialogs that may not
// be left unnoticed. While it is armed, every way out (a cancel button,
// Escape, the title bar's close) asks "确定取消？" ("取消提示"); a yes disarms
// it and lets the dialog go, a no keeps it open. It does not delete itself:
// its driver owns it.

#include "client/ui/BaseDialog.h"

class CancelConfirmDialog : public BaseDialog
{
    Q_OBJECT
public:
    void reject() override;

protected:
    explicit CancelConfirmDialog(QWidget* parent);

    // Whether leaving asks now: while armed (a subclass may narrow it).
    virtual bool AsksOnLeave() const { return m_armed; }
    bool Armed() const { return m_armed; }
    void Disarm() { m_armed = false; }
    // True when the dialog may be left; asks first while it has to.
    bool ConfirmCancel();

    void closeEvent(QCloseEvent* event) override;

private:
    bool m_armed = true;
};
