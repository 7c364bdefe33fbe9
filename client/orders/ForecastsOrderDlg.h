#pragma once
// Internal to the client: the forecast-order window ("交易预报单"). The
// customer lists forecast orders ("4073"), creates one with the ordinary
// order request carrying its send settings (a time window of the exchange
// day, send type "4", or a trading-state change of the instrument, send
// type "3"), changes the send condition of one and revokes one. The list
// changes only on "查询" and after a successful add, modify or revoke, each
// of which queries again. The two "转" buttons run the exchange-time
// converter. GUI thread; every request blocks the window until it returns.

#include "client/orders/ForecastOrderRecords.h"
#include "client/ui/BaseDialog.h"

#include <QTime>

#include <map>
#include <string>

class CCmbCodeTable;
class CCmbInst;
class CmbTradeType;
class GtTableWidget;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidgetItem;
class QTimeEdit;

class ForecastsOrderDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1060;
    static constexpr int kHeight = 643;
    // The list file of the table's columns.
    static constexpr const char* kListName = "ForecastsOrder";

    // What "保存" and "取消" act on; nothing sets it back to none.
    enum EditMode { kModeNone = 0, kModeAdd = 2, kModeModify = 3 };

    explicit ForecastsOrderDlg(QWidget* parent = nullptr);
    ~ForecastsOrderDlg() override;

    // True when the inputs pass; otherwise the first failure's message is
    // shown and its widget has the focus.
    bool CheckInput();
    // Every order and send field back to nothing chosen, 0 and 00:00:00.
    void ClearOrderInfo();
    // Runs the converter modally; the converted time, or an invalid time when
    // it was closed without a conversion or the server's text is not a time.
    QTime ConvertExchangeTime();

    EditMode Mode() const { return m_mode; }
    // The rows of the last list answer, by exchange date and number.
    const std::map<std::string, ForecastOrderRow>& Rows() const { return m_rows; }

    // The form, for the tests and the driver.
    CCmbInst* cmbQryInst = nullptr;
    CCmbCodeTable* cmbQrySendType = nullptr;
    CCmbCodeTable* cmbQrySendStat = nullptr;
    QPushButton* btnQry = nullptr;
    QPushButton* btnClose = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QGroupBox* group_OrderInfo = nullptr;
    CCmbInst* cmbInst = nullptr;
    CmbTradeType* cmbTradeType = nullptr;
    QDoubleSpinBox* dbspinPrice = nullptr;
    QSpinBox* spinAmt = nullptr;
    QLabel* lbUpLimit = nullptr;
    QLabel* lbDownLimit = nullptr;
    QGroupBox* group_SendInfo = nullptr;
    CCmbCodeTable* cmbSendType = nullptr;
    QGroupBox* group_SendTime = nullptr;
    QTimeEdit* timeStart = nullptr;
    QPushButton* btnTranStart = nullptr;
    QTimeEdit* timeEnd = nullptr;
    QPushButton* btnTransEnd = nullptr;
    QGroupBox* group_SendStat = nullptr;
    CCmbCodeTable* cmbSrcStat = nullptr;
    CCmbCodeTable* cmbTargetStat = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnRevoke = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void on_btnQry_clicked();
    void on_cmbInst_currentIndexChanged(int index);
    void on_tableWidget_itemClicked(QTableWidgetItem* item);
    void on_btnAdd_clicked();
    void on_btnModify_clicked();
    void on_btnCancel_clicked();
    void on_cmbSendType_currentIndexChanged(int index);
    void on_btnSave_clicked();
    void on_btnRevoke_clicked();
    void on_btnTranStart_clicked();
    void on_btnTransEnd_clicked();
    void on_btnClose_clicked();
    void on_cmbTradeType_currentIndexChanged(int index);

private:
    void BuildForm();
    void InitDialog();
    void FillRow(int row, const ForecastOrderRow& record);
    // The send-type rule for the time and state groups.
    void ApplySendType();
    void SaveNew();
    void SaveModified();
    // The key of the order shown in the form; empty (after the message)
    // when no listed order is shown.
    std::string ShownOrderKey();
    // Fills the send condition of an order or a request from the form: the
    // two states of a state-triggered order, the window of a time-triggered one.
    template <typename Rec>
    void FillSendCondition(Rec& rec, const std::string& sendType) const;
    // Shows the outcome of a modify or revoke; true on success.
    bool ReportChange(int callResult, const RspForecastOrder& answer, const QString& success);
    void AfterSuccess(const QString& message);

    EditMode m_mode = kModeNone;
    std::map<std::string, ForecastOrderRow> m_rows;
    // The order whose row was clicked last and whose fields the form shows:
    // modify and revoke act on it, whatever row the keyboard moved to since.
    std::string m_shownKey;
};
