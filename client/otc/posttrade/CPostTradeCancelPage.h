#pragma once
// Internal to the client: a page of the deal cancellation window
// "询价交易撤销" (CSubsistQpCancelDlg): the customer's deals of one kind
// (deal query kind 1, one OTC trade type), and the cancellation of the
// current row's deal ("I418"): "申请撤销" applies (cancel_flag "1"),
// "取消撤销" withdraws the application ("2"), each after a question. A page
// has no detail: a row click enables the button its state allows
// ("未申请" or "取消申请": "申请撤销"; "申请": "取消撤销"; any other
// state leaves both). The deal must be the session's customer's; the
// request names the customer by the session's code. An accepted request
// ("00000000" or "000000") shows the answer's text, disables both buttons
// and queries again silently.
//
// A member brings its constants, its state text, the trade type it sends,
// its withdrawal question and its cell rewrites. Nothing is sent while the
// page opens. GUI thread; every request blocks it for its exchange.

#include "client/otc/posttrade/PostTradeQuery.h"

#include <QDialog>
#include <QString>

class CmbEntrState2;
class CusDateEdit;
class GtTableWidget;
class QLineEdit;
class QModelIndex;
class QPushButton;

class CPostTradeCancelPage : public QDialog, public PostTradeQuery
{
    Q_OBJECT
public:
    struct Spec
    {
        const char* objectName;
        const char* layoutKey;  // the column file List/<layoutKey>.ini
        const char* tradeType;  // "otc_trade_type" of the query
        const char* queryTitle; // the request's title and the "查询无数据" box's
        int cancelOperFlag;     // "oper_flag" of "I418"
        int width;
        int height;
        int gridHorizontalSpacing;
        int gridVerticalSpacing; // -1: the style's
        int spacerWidth;
        bool stretch; // group box 2, table 8
    };

    ~CPostTradeCancelPage() override;

    GtTableWidget* Table() const { return tableWidget; }

public slots:
    void on_m_btnFind_clicked();
    void on_m_btnApplyCancel_clicked();
    void on_m_btnCancelCancel_clicked();
    void on_tableWidget_clicked(const QModelIndex& index);
    void on_m_btnExcel_clicked();

protected:
    CPostTradeCancelPage(QWidget* parent, const Spec& spec);

    // The application state the row's "entr_stat" text stands for.
    virtual QString StateText(const QString& cell) const = 0;
    // "otc_trade_type" of the cancellation for the row.
    virtual std::string CancelTradeType(int row) const = 0;
    // The question before a withdrawal.
    virtual QString WithdrawQuestion(const QString& custId, const QString& matchNo) const = 0;

    GtTableWidget* ListTable() const override;
    QWidget* ListWidget() override;
    std::string QueryTitle() const override;
    void FillQuery(ReqI427& request) const override;

private:
    void Cancel(const char* cancelFlag);

    const Spec m_spec;
    QLineEdit* m_editMatchNo = nullptr;
    CusDateEdit* m_timeTradeDateStart = nullptr;
    CusDateEdit* m_timeTradeDateEnd = nullptr;
    CmbEntrState2* m_cmbLocalDeclareState = nullptr;
    QPushButton* m_btnFind = nullptr;
    QPushButton* m_btnApplyCancel = nullptr;
    QPushButton* m_btnCancelCancel = nullptr;
    QPushButton* m_btnExcel = nullptr;
    GtTableWidget* tableWidget = nullptr;
    bool m_busy = false;
};
