#pragma once
// Internal to the client: "即远掉手工输入参考价格变更", the list of the
// customer's spot, forward and swap deals whose reference prices are entered
// by hand (deal query kind 9), opened by the menu key "OtcInputParaByHand".
// "同步" asks the exchange to synchronise the change states ("I429",
// oper_flag 1) and queries again; a double-click opens the deal in
// CSubsistChangeRefPriceByMaualInputMListDataDlg, where a change is applied
// for, withdrawn, agreed to or refused.
//
// Cells: "new_refprice" and "new_re_refprice" show "0" as empty and gain a
// "0" before a leading "."; an empty "entr_stat" shows "未申请".

#include "client/otc/posttrade/CPostTradeListDlg.h"

class CmbRefPriceChangeState;

class SubsistChangeRefPriceByMaualInputDlg : public CPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcInputParaByHand";

    explicit SubsistChangeRefPriceByMaualInputDlg(QWidget* parent = nullptr);
    ~SubsistChangeRefPriceByMaualInputDlg() override;

public slots:
    void on_m_btnSyn_clicked();

protected:
    void OpenDetail(int row) override;
    void FillQuery(ReqI427& request) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;

private:
    CmbRefPriceChangeState* m_cmbRefPriceChangeState = nullptr;
    QPushButton* m_btnSyn = nullptr;
};
