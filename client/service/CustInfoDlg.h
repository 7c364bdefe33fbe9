#pragma once
// Internal to the client: "客户信息查看", the customer's basic account data:
// trading code, bank account, name and account state from one "1020" asked
// when the window is built, and the agency from the session. The values are
// shown as plain text, whatever the server sends. A failed query still opens
// the window with what the answer holds.

#include "client/ui/BaseDialog.h"

class QFormLayout;
class QLabel;

class CustInfoDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 553;
    static constexpr int kHeight = 388;
    static constexpr const char* kMenuKey = "CusInfo";

    explicit CustInfoDlg(QWidget* parent = nullptr);

    QLabel* GoldNumLabel() const { return labelGoldNum; }
    QLabel* BankAccountLabel() const { return labelBankAccount; }
    QLabel* CustNameLabel() const { return labelCustName; }
    QLabel* AccountStateLabel() const { return labelAccountState; }
    QLabel* BranchLabel() const { return labelBranch; }
    QFormLayout* Form() const { return formLayout; }

private:
    void BuildForm();
    void LoadCustInfo();

    QFormLayout* formLayout = nullptr;
    QLabel* labelGoldNum = nullptr;
    QLabel* labelBankAccount = nullptr;
    QLabel* labelCustName = nullptr;
    QLabel* labelAccountState = nullptr;
    QLabel* labelBranch = nullptr;
    QLabel* lbeBankName = nullptr;
    QLabel* lbeBindBankNo = nullptr;
    QLabel* lbeBindBankName = nullptr;
};
