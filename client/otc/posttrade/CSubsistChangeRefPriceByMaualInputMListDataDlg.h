#pragma once
// Internal to the client: one spot, forward or swap deal of
// "即远掉手工输入参考价格变更" as its list's current row shows it, with the
// change of its reference prices by manual input ("I429"): "申请" applies for
// new near and far prices (oper_flag 2, apply_flag "1"), "撤销" withdraws
// the own application ("2"), "同意" and "拒绝" answer the counterparty's
// (oper_flag 3, cmnfirm_flag "0" and "1"). An accepted request is followed
// by the synchronisation of the deal (oper_flag 1).
//
// Which buttons and price fields are enabled follows the application state
// ("未申请" and a withdrawn application, "取消申请", alike; "本方已申请",
// "对方已申请"; any other enables nothing), the deal's state and which legs'
// reference price is "手工输入" (see RefPriceEnabling).

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class QLineEdit;
class QPushButton;

class CSubsistChangeRefPriceByMaualInputMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    // What is enabled for a deal: the four buttons and the two price fields.
    struct Enabling
    {
        bool apply = true, cancel = true, agree = true, refuse = true;
        bool nearPrice = true, farPrice = true;
    };
    // The texts the list shows: the application state, the deal's state and
    // the two legs' reference-price types.
    static Enabling RefPriceEnabling(const QString& entrStat, const QString& matchState, const QString& nearType,
                                     const QString& farType);

    // Fills itself from the deal's row of the list's table.
    CSubsistChangeRefPriceByMaualInputMListDataDlg(QWidget* parent, GtTableWidget* table, int row);
    ~CSubsistChangeRefPriceByMaualInputMListDataDlg() override;

    QLineEdit* NearPrice() const { return m_editNewRefPrice; }
    QLineEdit* FarPrice() const { return m_editNewReRefPrice; }

public slots:
    void on_m_btnApply_clicked();
    void on_m_btnAgree_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnRefuse_clicked();

protected:
    void AfterFill(GtTableWidget* table, int row) override;
    bool CheckOperation(int operFlag, const std::string& code) override;
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    int Synchronise(const PostTradeIdentity& own, std::string& message) override;
    QString SuccessSuffix() const override;

private:
    QLineEdit* m_editNewRefPrice = nullptr;
    QLineEdit* m_editNewReRefPrice = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnAgree = nullptr;
    QPushButton* m_btnRefuse = nullptr;
};
