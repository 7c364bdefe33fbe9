/*
 * Keeps a running copy of the server's time. Sync requests it once and passes the text with the
 * ticks before and after the request to SetFromAnswer, which sets the base; Advance then adds
 * elapsed ticks. m_time and m_lastTick must move together, or an interval would be counted twice
 * or lost.
 */
#include "client/fixing/FpServerClock.h"

#include "client/fixing/FpRequestApi.h"

#include <chrono>

uint32_t FpServerClock::SystemTicks()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

FpServerClock::FpServerClock(TickSource ticks) : m_ticks(std::move(ticks)) {}

int FpServerClock::Sync(int mode, std::string* message)
{
    const uint32_t t0 = m_ticks();
    RspF000 answer;
    ReqF000 request;
    request.oper_flag = 2;
    const int result = FpRequestApi::GetServerTime(answer, request, mode);
    if (message)
        *message = answer.rsp_msg;
    if (result != 0)
        return result;
    if (!SetFromAnswer(answer.server_time, t0, m_ticks()))
        return -1;
    return 0;
}

bool FpServerClock::SetFromAnswer(const std::string& serverTime, uint32_t t0, uint32_t t1)
{
    QDateTime time = QDateTime::fromString(QString::fromStdString(serverTime), QString::fromLatin1(kAnswerFormat));
    if (!time.isValid())
        return false;
    // Unsigned difference: a round trip across a wrap of the counter is still short.
    const uint32_t roundTrip = t1 - t0;
    // Half the round trip approximates the answer's way back: ticks 1000 and 1200 put the clock
    // 100 ms past the server's text.
    m_time = time.addMSecs(static_cast<qint64>(roundTrip / 2));
    m_lastTick = t1;
    return true;
}

void FpServerClock::Advance()
{
    const uint32_t now = m_ticks();
    if (now == m_lastTick || !m_time.isValid())
        return;
    // The cast keeps the difference modulo 2^32: from 0xFFFFFFF0 to 0x10 is 32 ms.
    m_time = m_time.addMSecs(static_cast<qint64>(static_cast<uint32_t>(now - m_lastTick)));
    m_lastTick = now;
}

QString FpServerClock::DateText() const
{
    return m_time.isValid() ? m_time.toString(QStringLiteral("yyyy-MM-dd")) : QString::fromLatin1(kNoTime);
}

QString FpServerClock::TimeText() const
{
    return m_time.isValid() ? m_time.toString(QStringLiteral("hh:mm:ss")) : QString::fromLatin1(kNoTime);
}

qint64 FpServerClock::SecondsUntil(const QDateTime& end) const
{
    return end.toSecsSinceEpoch() - m_time.toSecsSinceEpoch();
}
