#pragma once
// Internal to the client: the two silver warehouse adjustment details of
// "询价白银仓库调整", one deal each as its tab's row shows it, with the
// actions of "I430": "申请" (oper_flag 2, entr_flag "1") with the new
// warehouse chosen, "撤销" (2, "2"), "同意" (3, cmnfirm_flag "0") and "拒绝"
// (3, "1"), each followed by the synchronisation of the deal (oper_flag 1).
//
// The row's state decides: "本方已申请" only "撤销", "对方已申请" "同意" and
// "拒绝", "未申请" and "取消申请" only "申请", any other text nothing (the
// spot/forward/swap detail's warehouse combos with it; the option detail's
// one combo stays enabled). In "未申请" the warehouse combo lists the
// warehouses serving the variety of the deal's OTC instrument ("[id]name",
// data the id, the first current; every warehouse for an empty variety);
// otherwise it holds the row's requested warehouse alone, data the id
// between "[" and "]". A success re-queries the tab the deal came from.

#include "client/otc/posttrade/CPostTradeDetailDlg.h"

class CSubsistWareHouseAdjustDlg;
class QComboBox;
class QHBoxLayout;
class QPushButton;

class CWareHouseAdjustDetailDlg : public CPostTradeDetailDlg
{
    Q_OBJECT
public:
    ~CWareHouseAdjustDetailDlg() override;

    // The id of a shown warehouse "[id]name": the text between the first
    // "[" and the "]" after it; "" without both.
    static std::string StoreIdOf(const QString& shown);

    // Fills the form from the deal's row (done once, when built).
    void LoadFromRow();
    // One action: the role (oper_flag 2 or 3) and its operation.
    void SendAdjustment(int role, const std::string& operation);

    QComboBox* NearStore() const { return m_cmbNewStorId; }
    QComboBox* FarStore() const { return m_cmbNewRemoteStorId; }

    // The member's form (the spot/forward/swap one adds both legs and the
    // far leg's combo).
    struct Form;

public slots:
    void on_m_btnApply_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnAgree_clicked();
    void on_m_btnRefuse_clicked();

protected:
    // Builds the form and fills it from the deal's row of the tab's table.
    CWareHouseAdjustDetailDlg(QWidget* parent, GtTableWidget* table, int row, const Form& form);

    // The header row: customer, state, the combo(s), the four buttons.
    void BuildHeader(QWidget* parent, QHBoxLayout* row);

    void AfterFill(GtTableWidget* table, int row) override;
    bool CheckOperation(int operFlag, const std::string& code) override;
    int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                      std::string& message) override;
    int Synchronise(const PostTradeIdentity& own, std::string& message) override;
    void RefreshOwner() override;

private:
    // The trade type of the requests: the action's, the synchronisation's.
    std::string ActionTradeType() const;
    std::string SynchroniseTradeType() const;

    const bool m_sfs;
    QComboBox* m_cmbNewStorId = nullptr;
    QComboBox* m_cmbNewRemoteStorId = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnAgree = nullptr;
    QPushButton* m_btnRefuse = nullptr;
};

// "期权白银仓库调整": one option deal (trade type "29").
class SubsistOptionWareHouseAdjustMListDataDlg : public CWareHouseAdjustDetailDlg
{
    Q_OBJECT
public:
    SubsistOptionWareHouseAdjustMListDataDlg(QWidget* parent, GtTableWidget* table, int row);
};

// "即远掉白银仓库调整": one spot, forward or swap deal; the far leg's
// warehouse for a swap ("掉期") only.
class CSubsistSFSWareHouseAdjustMListDataDlg : public CWareHouseAdjustDetailDlg
{
    Q_OBJECT
public:
    CSubsistSFSWareHouseAdjustMListDataDlg(QWidget* parent, GtTableWidget* table, int row);
};
