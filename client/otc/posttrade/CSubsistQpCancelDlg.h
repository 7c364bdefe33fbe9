#pragma once
// Internal to the client: "询价交易撤销", the cancellation of the
// customer's OTC deals, opened by the menu key "OtcCancle": the tab
// "即远掉交易撤销" (CSubsistSFSCanelDlg, spot/forward/swap deals) first,
// then "拆借交易撤销" (CSubsistLendCanelDlg, lending deals). Each page
// queries and cancels on its own (CPostTradeCancelPage).
//
// Lending page: the state is the "entr_stat" text mapped through the code
// table "b_oper_flag_cancel"; "I418" oper_flag 2, trade type "28";
// "annualrate" shows as percent to the deal's last digit, "interest" as
// money. SFS page: the state is the text itself; oper_flag 1, the
// code of the row's trade type text in "b_otc_trade_type"; "stor_id" and
// "remote_stor_id" show "[id]name".

#include "client/otc/posttrade/CPostTradeCancelPage.h"
#include "client/ui/BaseDialog.h"

class QTabWidget;

class CSubsistLendCanelDlg : public CPostTradeCancelPage
{
    Q_OBJECT
public:
    explicit CSubsistLendCanelDlg(QWidget* parent = nullptr);
    ~CSubsistLendCanelDlg() override;

protected:
    QString StateText(const QString& cell) const override;
    std::string CancelTradeType(int row) const override;
    QString WithdrawQuestion(const QString& custId, const QString& matchNo) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;
};

class CSubsistSFSCanelDlg : public CPostTradeCancelPage
{
    Q_OBJECT
public:
    explicit CSubsistSFSCanelDlg(QWidget* parent = nullptr);
    ~CSubsistSFSCanelDlg() override;

protected:
    QString StateText(const QString& cell) const override;
    std::string CancelTradeType(int row) const override;
    QString WithdrawQuestion(const QString& custId, const QString& matchNo) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;
};

class CSubsistQpCancelDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcCancle";

    explicit CSubsistQpCancelDlg(QWidget* parent = nullptr);
    ~CSubsistQpCancelDlg() override;

    QTabWidget* Tabs() const { return tabWidget; }
    CSubsistSFSCanelDlg* SfsPage() const { return m_sfs; }
    CSubsistLendCanelDlg* LendPage() const { return m_lend; }

private:
    QTabWidget* tabWidget = nullptr;
    CSubsistSFSCanelDlg* m_sfs = nullptr;
    CSubsistLendCanelDlg* m_lend = nullptr;
};
