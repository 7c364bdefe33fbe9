#pragma once
// Internal to the client: "拆借还金参数修改", the list of the customer's
// lending deals whose return variety and warehouse either side may apply to
// change (deal query kind 6), opened by the menu key "OtcLendParaModify".
// "同步" asks the exchange to synchronise one deal (the number typed, after
// a question) or the deals of the filters ("I422", oper_flag 2) and queries
// again; a double-click opens the deal in CSubsistLendParaModifyMListDataDlg.
//
// Cells: an empty or "0" "entr_stat" shows "未申请"; the warehouse columns
// "new_storeid", "ware_stor_id" and "back_stor_id" show "[id]name".

#include "client/otc/posttrade/CPostTradeListDlg.h"

class CmbParaModifyState;

class CSubsistLendParaModifyDlg : public CPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcLendParaModify";

    explicit CSubsistLendParaModifyDlg(QWidget* parent = nullptr);
    ~CSubsistLendParaModifyDlg() override;

public slots:
    void on_m_btnSyn_clicked();

protected:
    void OpenDetail(int row) override;
    void FillQuery(ReqI427& request) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;

private:
    CmbParaModifyState* m_cmbParaModifyState = nullptr;
    QPushButton* m_btnSyn = nullptr;
};
