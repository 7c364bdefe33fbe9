// Internal: the trade registration dialog. A customer registers an RFQ deal
// agreed off the exchange, or changes a registration still open, and sends it
// with R411 (oper_flag 0 to add, 2 to modify). One side of the deal is tied
// to the customer's own seat, number and traders from the session; the other
// side's traders are looked up by seat (R427). Tenors and due dates follow
// the RFQ tenor table. The dialog closes with Accepted only after the server
// took the registration.
#pragma once

#include "client/ui/BaseDialog.h"

#include <cstddef>
#include <string>

class CAlmRecordSet;
class CmbBSRfq;
class CmbData;
class CmbInstRfq;
class CmbTradeID;
class CmbTradePurpose;
class CmbTradeTypeRfq;
class CusDateEdit;
class CusDoubleSpinBox;
class CusSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ReqR411;

class RFQRegDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kModeAdd = 1;
    static constexpr int kModeModify = 2;
    static constexpr const char* kTitleAdd = "交易登记新增";
    static constexpr const char* kTitleModify = "交易登记修改";
    static constexpr const char* kOperationAdd = "登记添加";
    static constexpr const char* kOperationModify = "登记修改";
    static constexpr const char* kTraderQueryCaption = "查询交易员代码";

    // Mode 1 adds; any other mode modifies (fill it with SetRowData first).
    explicit RFQRegDlg(QWidget* parent = nullptr, int mode = kModeAdd);
    ~RFQRegDlg() override;

    // Fills the form from row `row` of a registration list (the modify
    // fill); a missing field reads as empty. Looks up the other side's
    // traders, whose failure box comes before the dialog is shown.
    void SetRowData(const CAlmRecordSet& rows, size_t row);

    // Reads the form into an R411 request in the fixed order of checks; the
    // first failing check is shown in a box and gives false.
    bool CheckInput(ReqR411& request);

    int Mode() const { return m_mode; }
    // The local number of the registration being modified; empty for a new one.
    const std::string& LocalNo() const { return m_localNo; }

public slots:
    void on_btnCommit_clicked();

private slots:
    void on_cmbTradeType_currentIndexChanged(int);
    void on_cmbMyTradeWay_currentIndexChanged(int);
    void on_cmbDue_currentIndexChanged(int index);
    void on_cmbFar_currentIndexChanged(int index);
    void on_edtBuySeatNo_editingFinished();
    void on_edtSellSeatNo_editingFinished();

private:
    void BuildForm();
    // "Broken" unlocks the date at today; another tenor puts in its date
    // from the tenor table and locks the edit.
    void SetTenorDate(CmbData* combo, CusDateEdit* edit);
    // R427 for the seat of one side; the side's trader combo takes the answer.
    void LookUpTraders(bool buyer);
    void ShowCheckFailure(const char* text);

    int m_mode = kModeAdd;
    std::string m_localNo;
    bool m_sending = false;

    QGroupBox* groupBox = nullptr;
    CmbInstRfq* cmbProCode = nullptr;
    CusSpinBox* spNum = nullptr;
    CmbData* cmbDue = nullptr;
    CmbData* cmbFar = nullptr;
    CmbBSRfq* cmbMyTradeWay = nullptr;
    CmbTradeTypeRfq* cmbTradeType = nullptr;
    CusDateEdit* dateDueDate = nullptr;
    CusDateEdit* dateFarDueDate = nullptr;
    QLineEdit* edtBuySeatNo = nullptr;
    QLineEdit* edtSellSeatNo = nullptr;
    CusDoubleSpinBox* dsbPrice = nullptr;
    CusDateEdit* dateDealDate = nullptr;
    QLineEdit* edtBuyAcctNo = nullptr;
    QLineEdit* edtSellAcctNo = nullptr;
    CusDoubleSpinBox* dsbFarPrice = nullptr;
    CusDateEdit* dateRegDate = nullptr;
    CmbTradeID* cmbBuyTraderNo = nullptr;
    CmbTradeID* cmbSellTraderNo = nullptr;
    QLabel* labelTradePurpose = nullptr;
    CmbTradePurpose* cmbTradePurpose = nullptr;
    QLineEdit* edtAddMsg = nullptr;
    QPushButton* btnCommit = nullptr;
};
