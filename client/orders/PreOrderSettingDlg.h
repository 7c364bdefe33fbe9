#pragma once
// Internal to the client: the dialog that turns an order prepared on the
// order-entry panel into a local pre-order: sent later by hand, sent when the
// instrument enters a tradable state again, or sent when the quotation meets
// a condition. It fills a PreOrderInfo and hands it to the pre-order manager;
// a refused creation leaves the dialog open with its inputs. GUI thread.

#include "client/comm/OrderRequest.h"
#include "client/ui/BaseDialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;

class PreOrderSettingDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 602;
    static constexpr int kHeight = 235;

    explicit PreOrderSettingDlg(QWidget* parent = nullptr);

    // Copies the order, sets the price box up for its instrument at the
    // current last price (0 without quotation) and writes the summary.
    void SetOrder(const OrderRequest& order);

    // The form, for the panel's tests and the driver.
    QRadioButton* rdbHandSend = nullptr;
    QRadioButton* rdbTradeStateSend = nullptr;
    QRadioButton* rdbCondiSend = nullptr;
    QWidget* widgetCondi = nullptr;
    QLabel* lbWhen = nullptr;
    QComboBox* cbPriceType = nullptr;
    QComboBox* cbCmpMode = nullptr;
    QDoubleSpinBox* dsbPriceEdit = nullptr;
    QLabel* lbTime = nullptr;
    QCheckBox* checkIsServer = nullptr;
    QLabel* lbTips = nullptr;
    QWidget* widget_2 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void RadionBtnSlot();
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    void BuildForm();

    OrderRequest m_order;
};
