// Internal: the main window's status bar: system-message counts (a click
// opens the message list), the trade date, a clock, the long link's state and
// the customer's risk degree on the colour of its grade (a click asks again).
// One second after it is up it asks the risk degree and the pending risk
// notices; afterwards the risk follows the broadcasts.
#pragma once

#include "client/comm/CSubscriberBase.h"

#include <QStatusBar>

#include <string>

class QLabel;
class QTimer;
class QueryTipsDlg;

class GtStatusBar : public QStatusBar, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 999;
    static constexpr int kConnectStateMsg = 30;
    static constexpr int kSysInitMsg = 32;
    static constexpr int kSysMsg = 48;
    static constexpr int kRiskDegreeMsg = 63;
    static constexpr int kRiskNoticeMsg = 64;

    explicit GtStatusBar(QWidget* parent = nullptr);
    ~GtStatusBar() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    void UpdateExchDate();
    void SetConnectState(int state);
    void UpdateMessageCounts();
    void SetRisk(int percent, const std::string& riskCode);
    void QueryRisk();
    void QueryRiskNotices();

    // Integer part of (degree × 100 + 0.5).
    static int RiskPercent(const std::string& degree);

    QLabel* MessagesLabel() const { return m_messages; }
    QLabel* DateLabel() const { return m_date; }
    QLabel* ClockLabel() const { return m_clock; }
    QLabel* ConnectIconLabel() const { return m_connectIcon; }
    QLabel* RiskLabel() const { return m_risk; }
    QueryTipsDlg* TipsList() const { return m_tips; }
    int ConnectState() const { return m_connectState; }

public slots:
    void TimeoutSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_messages = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_connectCaption = nullptr;
    QLabel* m_connectIcon = nullptr;
    QLabel* m_risk = nullptr;
    QueryTipsDlg* m_tips = nullptr;
    QTimer* m_timer = nullptr;
    bool m_firstTick = false;
    int m_connectState = -1;
};
