// Internal VantorApi header: the end of a request's time, shared by every step
// of its exchange (connect, proxy handshake, send, answer, inflate).
#pragma once

#include <chrono>

class CDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    // Ends timeoutSeconds from now. A time-out of 0 is "no time": the
    // exchange's connect then blocks as the platform does and no answer is
    // waited for.
    explicit CDeadline(int timeoutSeconds)
        : m_timeout(timeoutSeconds < 0 ? 0 : timeoutSeconds),
          m_end(Clock::now() + std::chrono::seconds(m_timeout))
    {
    }

    int TimeoutSeconds() const { return m_timeout; }
    bool Passed() const { return Clock::now() >= m_end; }
    // Milliseconds left, 0 once passed.
    int LeftMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }
    // The smaller of the time left and a step's own limit.
    int LeftMs(int stepLimitMs) const
    {
        const int left = LeftMs();
        return left < stepLimitMs ? left : stepLimitMs;
    }
    Clock::time_point End() const { return m_end; }

private:
    int m_timeout;
    Clock::time_point m_end;
};
