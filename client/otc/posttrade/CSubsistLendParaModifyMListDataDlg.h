#pragma once
// Internal to the client: one lending deal of "拆借还金参数修改" as its list
// row shows it, with the change of its return variety and warehouse
// ("I422"): "申请" applies for the variety and warehouse chosen (oper_flag 1,
// otc_port_operation_flag "1"), "撤销" withdraws the own application ("2"),
// "同意" and "拒绝" answer the counterparty's (oper_flag 3, "0" and "1"). An
// accepted request is followed by the synchronisation of the deal
// (oper_flag 2).
//
// By the application state the list shows: "未申请", and a withdrawn
// application ("取消申请") alike, offers the varieties of the contract's
// metal, which its id names in any case ("Au": Au99.99, Au99.95; "Ag":
// Ag99.99), each with the id the variety table holds for its name ("201",
// "202" and "208" where it holds none), and the warehouses whose variety
// types name the chosen one's id or type, with only "申请"; any other state
// shows the pending variety and warehouse, both disabled, with "撤销"
// ("本方已申请"), "同意" and "拒绝" ("对方已申请"), or no action at all (a
// state no text is known for).

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class QComboBox;
class QPushButton;

class CSubsistLendParaModifyMListDataDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    explicit CSubsistLendParaModifyMListDataDlg(QWidget* parent);
    ~CSubsistLendParaModifyMListDataDlg() override;

    QComboBox* VarietyCombo() const { return m_cmbNewVarietyId; }
    QComboBox* StoreCombo() const { return m_cmbNewStorId; }

public slots:
    void on_m_btnApply_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnAgree_clicked();
    void on_m_btnRefuse_clicked();
    // The warehouses of the chosen variety, the first current.
    void on_m_cmbNewVarietyId_currentIndexChanged(int index);

protected:
    void AfterFill(GtTableWidget* table, int row) override;
    bool CheckOperation(int operFlag, const std::string& code) override;
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    int Synchronise(const PostTradeIdentity& own, std::string& message) override;

private:
    QComboBox* m_cmbNewVarietyId = nullptr;
    QComboBox* m_cmbNewStorId = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnAgree = nullptr;
    QPushButton* m_btnRefuse = nullptr;
};
