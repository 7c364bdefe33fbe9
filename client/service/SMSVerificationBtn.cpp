/*
 * Sends the SMS code request on a click and locks the button while a one-second timer counts down
 * in its caption.
 */
#include "client/service/SMSVerificationBtn.h"

#include <QTimer>

#include "client/comm/CommHandlerBase.h"
#include "client/service/ServiceRecords.h"

SMSVerificationBtn::SMSVerificationBtn(QWidget* parent) : QPushButton(parent), m_timer(new QTimer(this))
{
    setText(tr("获取验证码"));
    setFixedWidth(kWidth);
    connect(this, &QPushButton::clicked, this, &SMSVerificationBtn::OnClicked);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &SMSVerificationBtn::OnTimeout);
}

SMSVerificationBtn::~SMSVerificationBtn()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void SMSVerificationBtn::OnClicked()
{
    // Locked before sending, so that no second click can start another request meanwhile.
    setEnabled(false);
    ServiceAnswer answer;
    if (SendServiceRequest(answer, ServiceRequest("K003"), CommHandlerBase::kNotifyFailure) != 0) {
        setEnabled(true);
        return;
    }
    m_timer->stop();
    m_timer->start();
}

void SMSVerificationBtn::OnTimeout()
{
    // From 120, tick 1 shows 119 and tick 120 shows 0; tick 121 unlocks the button and refills the
    // counter.
    if (m_counter > 0) {
        --m_counter;
        setText(tr("已发送(%1)").arg(m_counter));
        return;
    }
    m_timer->stop();
    setEnabled(true);
    setText(tr("获取验证码"));
    m_counter = kCountdown;
}
