#pragma once
// Internal to the client: the exchange server's clock as the fixing-price
// windows run it: set from F000 ("server_time" plus half the round trip) and
// then advanced by the system tick count, whose 32-bit wrap does not disturb
// it. Invalid until the first successful synchronisation. GUI thread.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class FpServerClock
{
public:
    // Milliseconds of a 32-bit tick counter (wraps after about 49 days).
    using TickSource = std::function<uint32_t()>;
    static uint32_t SystemTicks();

    explicit FpServerClock(TickSource ticks = SystemTicks);

    // F000 (oper_flag 2) with the notification mode; 0 on success, else the
    // request's result with its "rsp_msg" in `message`. A failure leaves the
    // clock as it was.
    int Sync(int mode, std::string* message = nullptr);
    // The clock from an answer received between the ticks t0 and t1; false
    // (clock unchanged) when the text is not "yyyyMMdd-hh:mm:ss.zzz".
    bool SetFromAnswer(const std::string& serverTime, uint32_t t0, uint32_t t1);
    // Adds the ticks since the last step.
    void Advance();

    bool IsValid() const { return m_time.isValid(); }
    const QDateTime& Now() const { return m_time; }
    // "yyyy-MM-dd" and "hh:mm:ss"; "--:--:--" for both while invalid.
    QString DateText() const;
    QString TimeText() const;
    // Whole seconds from now to `end`; negative when it has passed.
    qint64 SecondsUntil(const QDateTime& end) const;

    static constexpr const char* kAnswerFormat = "yyyyMMdd-hh:mm:ss.zzz";
    static constexpr const char* kNoTime = "--:--:--";

private:
    TickSource m_ticks;
    QDateTime m_time;
    uint32_t m_lastTick = 0;
};
