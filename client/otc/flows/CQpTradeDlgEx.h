#pragma once
// Internal to the client: the OTC inquiry flows, the first page of the
// inquiry-management page. Two radio buttons under a stack switch between the
// inquiries the own side sent ("本方发起的报单", shown first) and those it
// received ("本方接收的报单"); both tables stay live while hidden.

#include <QWidget>

class QRadioButton;
class QStackedWidget;
class CQpTradeInfoSendFlowDlg;
class CQpTradeInfoRecvFlowDlg;

class CQpTradeDlgEx : public QWidget
{
    Q_OBJECT
public:
    explicit CQpTradeDlgEx(QWidget* parent = nullptr);
    ~CQpTradeDlgEx() override;

    CQpTradeInfoSendFlowDlg* SendFlow() const { return m_send; }
    CQpTradeInfoRecvFlowDlg* RecvFlow() const { return m_recv; }
    QStackedWidget* Stack() const { return m_stack; }
    QRadioButton* SendButton() const { return m_rdSend; }
    QRadioButton* ReceiveButton() const { return m_rdReceive; }

public slots:
    void on_rdSend_clicked();
    void on_rdReceive_clicked();

private:
    QStackedWidget* m_stack = nullptr;
    QRadioButton* m_rdSend = nullptr;
    QRadioButton* m_rdReceive = nullptr;
    CQpTradeInfoSendFlowDlg* m_send = nullptr; // children of the stack
    CQpTradeInfoRecvFlowDlg* m_recv = nullptr;
};
