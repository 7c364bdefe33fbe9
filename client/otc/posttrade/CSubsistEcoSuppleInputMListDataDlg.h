#pragma once
// Internal to the client: one spot, forward or swap deal of
// "即远掉经纪机构补录入" as its list row shows it, with the broker entry of
// the own side: the combo offers the brokers of the reference query
// ("I111" kind 5, asked once when the dialog opens; the first broker is
// current whatever the deal shows) and "录入" sends "I419" oper_flag 1 for
// the deal under the session's codes, with the chosen broker's name from a
// fresh broker query. An accepted entry shows
// "操作成功，稍后请手动刷新流水... ..." and disables "录入"; the dialog
// stays open and nothing is queried again.

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class QComboBox;
class QPushButton;

class CSubsistEcoSuppleInputMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    CSubsistEcoSuppleInputMListDataDlg(QWidget* parent, GtTableWidget* table, int row);
    ~CSubsistEcoSuppleInputMListDataDlg() override;

    QComboBox* BrokerCombo() const { return m_cmbBokerid; }
    QPushButton* ApplyButton() const { return m_btnApply; }

public slots:
    void on_m_btnApply_clicked();

protected:
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    void Succeeded(const std::string& message) override;

private:
    // The brokers of "I111" kind 5 as "[id]name" items with the id as data;
    // a failed query leaves the combo empty.
    void FillBrokers();

    QComboBox* m_cmbBokerid = nullptr;
    QPushButton* m_btnApply = nullptr;
};
