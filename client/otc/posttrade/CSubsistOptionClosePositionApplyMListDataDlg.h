#pragma once
// Internal to the client: one option deal of "期权平仓申请" as its list row
// shows it, with the close-out actions of "I421" for the session's
// customer: "申请" (oper_flag 2, opt_cov_flag "1") with the premium typed,
// "撤销" (2, "2"), "同意" (3, "3") and "拒绝" (3, "4"), each followed by the
// synchronisation of the deal (oper_flag 1). The row's close-out state
// decides what can be used: "未申请" and a withdrawn close-out ("取消申请")
// the premium and "申请", "本方已申请" "撤销", "对方已申请" "同意" and
// "拒绝", any other text nothing. The premium is required for "申请" only;
// the other actions send the row's premium as it stands, empty or not.

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class QLineEdit;
class QPushButton;

class CSubsistOptionClosePositionApplyMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    explicit CSubsistOptionClosePositionApplyMListDataDlg(QWidget* parent);
    ~CSubsistOptionClosePositionApplyMListDataDlg() override;

    QLineEdit* Premium() const { return m_editClosPositionAmount; }

public slots:
    void on_m_btnApply_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnAgree_clicked();
    void on_m_btnRefuse_clicked();

protected:
    void AfterFill(GtTableWidget* table, int row) override;
    bool CheckOperation(int operFlag, const std::string& code) override;
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    int Synchronise(const PostTradeIdentity& own, std::string& message) override;

private:
    QLineEdit* m_editClosPositionAmount = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnAgree = nullptr;
    QPushButton* m_btnRefuse = nullptr;
};
