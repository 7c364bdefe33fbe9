#pragma once
// Internal to the client: "询价白银仓库调整", the silver warehouse
// adjustments of the customer's deals (deal query kind 8), opened by the
// menu key "OtcWarehouseAdjust". Two tabs of one build, each with its own
// filters, "查询", "同步", export, table and detail: "即远掉白银仓库调整"
// (spot/forward/swap, trade type "25", contract "PAg99.99") opening
// CSubsistSFSWareHouseAdjustMListDataDlg, and "期权白银仓库调整" (options,
// "29", "OAg99.99") opening SubsistOptionWareHouseAdjustMListDataDlg.
//
// The tables show warehouse ids as "[id]name" ("[id]" for an unknown one)
// and empty states with a default text; tab 2 shows "day" as "T+" and the
// value. "同步" sends "I430" oper_flag 1 with the deal number alone when one
// is typed, else the state, contract and dates; an accepted one shows the
// answer's text, resets the contract, state and deal number (not the dates)
// and queries the tab again without the "查询无数据" box. Nothing is sent
// while the window opens.

#include "client/ui/BaseDialog.h"

#include <memory>

class QModelIndex;
class GtTableWidget;

class CSubsistWareHouseAdjustDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcWarehouseAdjust";

    explicit CSubsistWareHouseAdjustDlg(QWidget* parent = nullptr);
    ~CSubsistWareHouseAdjustDlg() override;

    // The tab's query with its filters as they stand; with `notifyEmpty`
    // an answer without deals shows "查询无数据".
    void RunQueryTab1(bool notifyEmpty);
    void RunQueryTab2(bool notifyEmpty);
    // The option tab's query without the box.
    void RefreshList();

    GtTableWidget* Table1() const;
    GtTableWidget* Table2() const;

public slots:
    void on_tab1_m_btnFind_clicked();
    void on_tab1_m_btnSyn_clicked();
    void on_tab1_m_btnExcel_clicked();
    void on_tab2_m_btnFind_clicked();
    void on_tab2_m_btnSyn_clicked();
    void on_tab2_m_btnExcel_clicked();
    void on_tab1_tableWidget_doubleClicked(const QModelIndex& index);
    void on_tab2_tableWidget_doubleClicked(const QModelIndex& index);

private:
    class Tab;
    std::unique_ptr<Tab> m_tab1;
    std::unique_ptr<Tab> m_tab2;
};
