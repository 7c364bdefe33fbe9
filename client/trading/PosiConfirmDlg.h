#pragma once
// Internal to the client: the confirmation of a position's close, lock or
// reverse. The opener builds the orders, hands them over with one fill
// operation and runs the dialog window-modal; "确定" sends them through the
// trade handler and reports the outcome in a box. After a failure the dialog
// stays open for another try. A reverse whose close went out but whose open
// was refused remembers the close: a further "确定" sends only the open
// order, so the position is never closed twice.
//
// GUI thread only; the sends block it until each answer (a reverse waits for
// two answers in a row).

#include "client/comm/OrderRequest.h"
#include "client/ui/BaseDialog.h"

#include <string>

class CmbTradePurpose;
class QLabel;
class QPushButton;
struct OrderAnswer;

// Whether an order of that direction (1 buy, 2 sell) and kind concerns the
// long side of a position: kinds 0 and 1 never; kinds 2 and 3 (a forward
// buy, a buy to open) when buying; every other kind (a close, the delivery
// applications) when selling.
bool CheckSideByKind(int direction, int kind);

class PosiConfirmDlg : public BaseDialog
{
    Q_OBJECT
public:
    enum Mode { kModeNone = -1, kModeClose = 0, kModeReverse = 1, kModeLock = 2 };
    static constexpr int kWidth = 462;
    static constexpr int kHeight = 96;
    // Orders of this dialog add no system message: the dialog's own boxes report.
    static constexpr int kNotifyNever = 3;

    explicit PosiConfirmDlg(QWidget* parent = nullptr);
    ~PosiConfirmDlg() override;

    void SetCloseInfo(const OrderRequest& order);
    void SetLockInfo(const OrderRequest& order);
    void SetReverseInfo(const OrderRequest& closeOrder, const OrderRequest& openOrder);

    int GetMode() const { return m_mode; }
    QString Text() const;
    // A reverse whose close order was accepted.
    bool CloseSent() const { return m_closeSent; }

public slots:
    void on_btnOK_clicked();

protected:
    // The boxes the dialog reports through; tests record them instead.
    virtual void ShowInfo(const QString& text, const QString& title);
    virtual void ShowMessage(const QString& text, const QString& title);

private:
    void BuildForm();
    // 0 when the server accepted the order.
    int Send(OrderAnswer& answer, const OrderRequest& order);
    bool SendReverse();
    void SetReverseText();

    QLabel* m_label = nullptr;
    QLabel* m_labTradePurpose = nullptr;
    CmbTradePurpose* m_cmbTradePurpose = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOK = nullptr;

    int m_mode = kModeNone;
    OrderRequest m_first;   // the close order, or the lock order
    OrderRequest m_second;  // the open order of a reverse
    bool m_closeSent = false;
    bool m_sending = false;
};
