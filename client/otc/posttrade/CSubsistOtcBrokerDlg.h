#pragma once
// Internal to the client: "询价违约申报", where the customer declares a
// default on one of its OTC deals, withdraws the declaration, and
// synchronises the declaration states. Two tabs of the same build, each
// with its own filters, buttons, table and query: the spot, forward and swap
// deals ("即远掉违约申报") and the option deals ("期权违约申报").
//
// "查询" lists the tab's deals ("I427", query kind 3); a single click on a
// deal enables "违约申报" for one not yet declared ("未申请") or "取消申报"
// for one declared ("已申请"), neither for another state; both act on the
// current deal after a question ("I425" oper_flag 1 or 2) and list again,
// silently, once the request is accepted. "同步" sends the filters ("I425"
// oper_flag 3), not a deal. A deal of another customer is refused before
// the question, and the requests name the customer by the session's code.
//
// Nothing is sent while the window opens. GUI thread; every request blocks
// it for its exchange.

#include "client/ui/BaseDialog.h"

#include <memory>

class QModelIndex;

class CSubsistOtcBrokerDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcBroker";
    static constexpr int kWidth = 946;
    static constexpr int kHeight = 610;

    explicit CSubsistOtcBrokerDlg(QWidget* parent = nullptr);
    ~CSubsistOtcBrokerDlg() override;

    // The tab's query; `notifyEmpty` shows "查询无数据" for an answer
    // without deals.
    void RunQueryTab1(bool notifyEmpty);
    void RunQueryTab2(bool notifyEmpty);

private slots:
    void on_tab1_m_btnFind_clicked();
    void on_tab1_m_btnSyn_clicked();
    void on_tab1_m_btnBroker_clicked();
    void on_tab1_m_btnCancelBroker_clicked();
    void on_tab1_m_btnExcel_clicked();
    void on_tab1_tableWidget_clicked(const QModelIndex& index);
    void on_tab2_m_btnFind_clicked();
    void on_tab2_m_btnSyn_clicked();
    void on_tab2_m_btnBroker_clicked();
    void on_tab2_m_btnCancelBroker_clicked();
    void on_tab2_m_btnExcel_clicked();
    void on_tab2_tableWidget_clicked(const QModelIndex& index);

private:
    class Tab;

    std::unique_ptr<Tab> m_tab1;
    std::unique_ptr<Tab> m_tab2;
};
