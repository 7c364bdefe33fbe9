#pragma once
// Internal to the client: one lending deal of "拆借主动还金申请" as its
// list row shows it, with the one application "还金申请": the active gold
// return of the deal ("I424", oper_flag 1), for the session's customer.
// No synchronisation follows; the button stays usable for every deal until
// an application is accepted.

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class CSubsistLendActveReturnApplyDlg;
class QPushButton;

class CSubsistLendActveReturnApplyMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    explicit CSubsistLendActveReturnApplyMListDataDlg(CSubsistLendActveReturnApplyDlg* parent);
    ~CSubsistLendActveReturnApplyMListDataDlg() override;

    QPushButton* ApplyButton() const { return pushButton; }

public slots:
    void on_pushButton_clicked();

protected:
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;

private:
    QPushButton* pushButton = nullptr;
};
