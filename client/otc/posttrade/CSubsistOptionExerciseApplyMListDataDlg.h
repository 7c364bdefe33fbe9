#pragma once
// Internal to the client: one option deal of "期权行权申请" as its list row
// shows it, with the one application "申请行权": after "确认要行权吗？",
// "I420" oper_flag 2 for the session's customer against the row's
// counterparty. The button is always enabled until an application is
// accepted; success shows "请求成功，稍后请手动刷新流水... ..." alone.

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class QPushButton;

class CSubsistOptionExerciseApplyMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    explicit CSubsistOptionExerciseApplyMListDataDlg(QWidget* parent);
    ~CSubsistOptionExerciseApplyMListDataDlg() override;

public slots:
    void on_m_btnApply_clicked();

protected:
    bool CheckOperation(int operFlag, const std::string& code) override;
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    void ShowSuccess(const std::string& message) override;

private:
    QPushButton* m_btnApply = nullptr;
};
