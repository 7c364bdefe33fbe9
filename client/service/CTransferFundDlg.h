#pragma once
// Internal to the client: "出入金", where the customer applies for a move of
// margin money between bank and trading account ("3101" operation 3: "入金"
// in, "出金" out) and lists the day's transfers ("3101" operation 5). The
// fund panel shows the current, usable and withdrawable balance the account
// state holds; "刷新资金" asks "1020", and every fund update of the account
// state (bus 22, from any thread) refreshes the panel on the GUI thread.
//
// The amount is taken with two decimals up to 9999999999.99 and travels as
// exactly the two-decimal text that the confirmation shows; its words in
// Chinese capitals are made from that same text.

#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

class CmbData;
class CusDoubleSpinBox;
class GtTableWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class SMSVerificationBtn;

class CTransferFundDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 796;
    static constexpr int kHeight = 517;
    // The largest amount the box takes.
    static constexpr double kMaxAmount = 9999999999.99;
    static constexpr const char* kListName = "TransferFund";
    static constexpr const char* kBourse = "01";

    explicit CTransferFundDlg(QWidget* parent = nullptr);
    ~CTransferFundDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The amount as it travels: two decimals, no separators.
    std::string AmountText() const;

    CusDoubleSpinBox* AmountBox() const { return dspbFund; }
    QLabel* WordsLabel() const { return lbDXValue; }
    QComboBox* BankCombo() const { return cmbBanck; }
    bool SettleBankShown() const { return m_settleBank; }
    GtTableWidget* FlowTable() const { return tableWidget; }
    QLabel* BalanceLabel() const { return lbBalValue; }
    QLabel* CanUseLabel() const { return lbCanUseValue; }
    QLabel* CanTakeLabel() const { return lbCanTakeValue; }
    QPushButton* InButton() const { return btnIn; }
    QPushButton* OutButton() const { return btnOut; }
    SMSVerificationBtn* SmsButton() const { return btnSMSCode; }

public slots:
    void on_btnIn_clicked();
    void on_btnOut_clicked();
    void on_btnRefreshFund_clicked();
    void on_btnRefreshFlow_clicked();
    void on_dspbFund_valueChanged(const QString& text);
    void on_cmbBankAcct_currentIndexChanged(int index);

private:
    void BuildForm();
    void BuildInputColumn();
    void BuildButtonGroup();
    void BuildFundGroup();
    void ConnectSlots();
    void FillSettleBanks();
    void RefreshFundPanel();
    // Pass: the amount text and the password; fail: the box was shown, or
    // the amount box refused its typed text and says why itself.
    bool CheckInput(std::string& amount, std::string& password);
    void Transfer(const char* accessWay);

    // The fund password's rule; a bound below 1 is not set.
    int m_pwdMin = 6;
    int m_pwdMax = 16;
    int m_pwdExact = -1;
    bool m_settleBank = false;
    bool m_sending = false;

    QLabel* lbChoiceBankAcct = nullptr;
    CmbData* cmbBankAcct = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QPlainTextEdit* plainTextEdit = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* lbBalance = nullptr;
    CusDoubleSpinBox* dspbFund = nullptr;
    QLabel* lbDXTitle = nullptr;
    QLabel* lbDXValue = nullptr;
    QLabel* lbBank = nullptr;
    QComboBox* cmbBanck = nullptr;
    QLabel* lbSMSCode = nullptr;
    QWidget* widgetSMSCode = nullptr;
    QLineEdit* edtSMSCode = nullptr;
    SMSVerificationBtn* btnSMSCode = nullptr;
    QLabel* lbPsw = nullptr;
    QLineEdit* edFund_Pwd = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QPushButton* btnIn = nullptr;
    QPushButton* btnOut = nullptr;
    QPushButton* btnRefreshFund = nullptr;
    QPushButton* btnRefreshFlow = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLabel* lbBalValue = nullptr;
    QLabel* lbCanUseValue = nullptr;
    QLabel* lbCanTakeValue = nullptr;
    GtTableWidget* tableWidget = nullptr;
};
