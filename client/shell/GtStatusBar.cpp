/*
 * Shows message counts, trade date, clock, link state and risk degree, fed by a timer, bus
 * messages and clicks. The constructor fills the labels from the current managers, while the first
 * timer tick starts the risk query. Bus messages can come from other threads, so OnMessage takes
 * what it needs and posts the label change to the GUI thread. Queried and broadcast risk figures
 * both pass through RiskPercent and SetRisk, which keeps their rounding and colours alike.
 */
#include "client/shell/GtStatusBar.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/BusinessTexts.h"
#include "client/session/AccountQueryRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/NumberText.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/shell/QueryTipsDlg.h"
#include "client/shell/ShellWidgets.h"
#include "client/ui/CtrlUtl.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {
// Indexed by the grade that SetRisk obtains; its range check there must match the number of
// entries here.
const char* const kGradeStyles[] = {
    "QLabel{background:rgb(0,255,0); color: rgb(30,30,30);}",
    "QLabel{background:rgb(255,255,0); color: rgb(30,30,30);}",
    "QLabel{background:rgb(255,0,0); color: rgb(30,30,30);}",
};

// The caption loaded after login, or its default before.
QString Caption(int slot, const char* fallback)
{
    const std::string& text = CTextMgr::Instance().Caption(slot);
    return QString::fromStdString(text.empty() ? std::string(fallback) : text);
}

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setMidLineWidth(0);
    line->setStyleSheet(QStringLiteral("background: #888888; border:none;"));
    return line;
}

QLabel* PlainLabel(QWidget* parent)
{
    return ShellWidgets::MakeLabel(parent, QString());
}
} // namespace

GtStatusBar::GtStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    setSizeGripEnabled(false);
    m_messages = PlainLabel(this);
    m_date = PlainLabel(this);
    m_clock = PlainLabel(this);
    m_connectCaption = PlainLabel(this);
    m_connectIcon = PlainLabel(this);
    m_risk = PlainLabel(this);
    addWidget(m_messages);
    addPermanentWidget(m_date);
    addPermanentWidget(Separator(this));
    addPermanentWidget(m_clock);
    addPermanentWidget(Separator(this));
    addPermanentWidget(m_connectCaption);
    addPermanentWidget(m_connectIcon);
    addPermanentWidget(Separator(this));
    addPermanentWidget(m_risk);
    m_connectCaption->setText(tr(Caption(CTextMgr::kStatusBarQtState, "连接状态").toUtf8().constData()));
    m_risk->installEventFilter(this);
    m_messages->installEventFilter(this);

    CMessageBus& bus = CMessageBus::Instance();
    // Subscribing comes before the first reading of the state below, so a change in between still
    // arrives as a message instead of being lost.
    bus.Subscribe(kConnectStateMsg, this);
    bus.Subscribe(kRiskDegreeMsg, this);
    bus.Subscribe(kSysMsg, this);
    bus.Subscribe(kSysInitMsg, this);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &GtStatusBar::TimeoutSlot);
    m_timer->start(kTickMs);

    SetConnectState(CConnectStateMgr::Instance().GetState());
    UpdateExchDate();
    UpdateMessageCounts();
    m_tips = new QueryTipsDlg(this);
}

GtStatusBar::~GtStatusBar()
{
    // The bus was given a plain pointer to this object, so each subscription made in the
    // constructor has to be withdrawn here.
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(kConnectStateMsg, this);
    bus.Unsubscribe(kRiskDegreeMsg, this);
    bus.Unsubscribe(kSysMsg, this);
    bus.Unsubscribe(kSysInitMsg, this);
}

void GtStatusBar::TimeoutSlot()
{
    // m_firstTick becomes true before the query, so if a tick were to arrive while the query is
    // still running, it would not start a second one. A failed query is not repeated by later
    // ticks; a click on the risk label or a broadcast brings the next figure.
    if (!m_firstTick) {
        m_firstTick = true;
        QueryRisk();
    }
    m_clock->setText(QStringLiteral(" %1").arg(QString::fromStdString(Util::CurrentTimeText())));
}

void GtStatusBar::UpdateExchDate()
{
    m_date->setText(QStringLiteral("%1 %2")
                        .arg(Caption(CTextMgr::kStatusBarExchDate, "交易日期"))
                        .arg(QString::fromStdString(Util::FormatDateText(CGlobalMgr::Instance().GetExchDate()))));
}

void GtStatusBar::SetConnectState(int state)
{
    static const char* const kIcons[] = {"disconn.png", "conneted.png", "unknown.png"};
    // Only 0 to 2 have an icon. Any other value leaves both the icon and m_connectState as they
    // were, so ConnectState() stays at -1 until a first valid state arrives.
    if (state < 0 || state > 2)
        return;
    m_connectState = state;
    m_connectIcon->setPixmap(QPixmap(CtrlUtl::ImagePath(QLatin1String(kIcons[state]))));
}

void GtStatusBar::UpdateMessageCounts()
{
    const CSysMsgList& list = CSysMsgList::Instance();
    m_messages->clear();
    m_messages->setText(QStringLiteral("       %1 %2 ").arg(Caption(CTextMgr::kAll, "共")).arg(list.Size()) +
                        QStringLiteral(" %1 %2 ").arg(Caption(CTextMgr::kUnRead, "未读")).arg(list.CountUnread()));
}

int GtStatusBar::RiskPercent(const std::string& degree)
{
    // Rounds to the nearest whole percent: "0.756" gives 75.6 + 0.5 = 76.1 and so 76. floor rather
    // than a bare cast matters below zero: "-0.756" gives -75.1 and so -76, where a cast would cut
    // it to -75.
    return static_cast<int>(std::floor(Util::ReadDecimal(degree) * 100 + 0.5));
}

void GtStatusBar::SetRisk(int percent, const std::string& riskCode)
{
    std::string text;
    int grade = -1;  // stays -1 for an unknown code
    Business::RiskGradeTexts(riskCode, text, grade);
    m_risk->setText(QStringLiteral("  %1 %2% [%3]     ")
                        .arg(Caption(CTextMgr::kRisk, "风险度"))
                        .arg(percent)
                        .arg(QString::fromStdString(text)));
    style()->unpolish(m_risk);
    // Guards the index into the three styles. For another grade the text still changes, but the
    // label keeps the style sheet it had.
    if (grade >= 0 && grade <= 2)
        m_risk->setStyleSheet(QLatin1String(kGradeStyles[grade]));
    style()->polish(m_risk);
}

void GtStatusBar::QueryRisk()
{
    // Accounts of type "1" are never asked, neither for the degree nor for the notices, since
    // QueryRiskNotices is called only at the end of this method.
    if (CGlobalMgr::Instance().GetAcctType() == "1")
        return;
    RiskDegreeRequest request;
    RiskDegreeAnswer answer;
    // On failure the label keeps its last figure and the notices are not queried.
    if (CTradeHandler::Instance().QueryRiskDegree(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        return;
    // The number becomes text first because RiskPercent takes the text form that the broadcast
    // record also carries.
    const std::string degree = Util::FormatNumber(answer.risk_degree1, false, 2, 2);
    SetRisk(RiskPercent(degree), answer.risk_grade);
    QueryRiskNotices();
}

void GtStatusBar::QueryRiskNotices()
{
    RiskNoticeRequest request;
    request.oper_flag = 2;
    RiskNoticeAnswer answer;
    if (CTradeHandler::Instance().QueryRiskNotices(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        return;
    // Only an answer with exactly one row is passed on; none or several end here without a
    // message.
    if (answer.alm_result.Count() != 1)
        return;
    const CAlmList row = answer.alm_result.GetChild(0);
    RiskNotice notice;
    // The answer's rows are read by column position, so these indexes must follow the order of the
    // columns in the reply.
    notice.acct_no = row.GetString(3);
    notice.risk_idx1 = row.GetString(7);
    notice.risk_idx2 = row.GetString(8);
    notice.call_margin = row.GetString(9);
    notice.exch_date = row.GetString(0);
    notice.notify_title = row.GetString(10);
    notice.notify_content = row.GetString(11);
    // The message carries the address of a local record, which is gone once this method returns. A
    // receiver that needs the texts later has to copy them during the call.
    CMessageBus::Instance().Publish(kRiskNoticeMsg, reinterpret_cast<WPARAM>(&notice), 0, 1);
}

void GtStatusBar::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    // Broadcast receiver and any thread that adds a system message: the
    // labels change on the GUI thread, from copies.
    switch (msgId) {
    case kConnectStateMsg: {
        const int state = static_cast<int>(wparam);
        PostQueuedCall(this, [this, state] { SetConnectState(state); });
        break;
    }
    case kSysInitMsg:
        // The posted call reads the date when it runs, not when the message arrives, so it shows
        // the value current at that moment. The message counts below work the same way.
        PostQueuedCall(this, [this] { UpdateExchDate(); });
        break;
    case kSysMsg:
        PostQueuedCall(this, [this] { UpdateMessageCounts(); });
        break;
    case kRiskDegreeMsg: {
        const auto* degree = reinterpret_cast<const CustRiskDegree*>(wparam);
        if (!degree)
            break;
        // The record belongs to the publisher, so percent and grade are taken out before the call
        // is posted; capturing the pointer could leave it dangling by the time the lambda runs.
        const int percent = RiskPercent(degree->risk_degree1);
        const std::string grade = degree->risk_grade;
        PostQueuedCall(this, [this, percent, grade] { SetRisk(percent, grade); });
        break;
    }
    default:
        break;
    }
}

bool GtStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // A left press on the risk label repeats the whole query, notices included, and is consumed
    // here.
    if (watched == m_risk && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QueryRisk();
        return true;
    }
    if (watched == m_messages) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_tips->show();
            m_tips->activateWindow();
            m_tips->RefreshList();
            return true;
        }
        // Entering only changes the cursor; the event still goes on to the base class, unlike the
        // handled left press.
        if (event->type() == QEvent::Enter)
            m_messages->setCursor(Qt::PointingHandCursor);
    }
    return QStatusBar::eventFilter(watched, event);
}
