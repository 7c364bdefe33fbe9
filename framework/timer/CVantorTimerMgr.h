// Internal framework header: named timers counted down once per tick on one thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/threads/CMutex.h"
#include "framework/threads/CWorkThread.h"
#include "framework/timer/CVantorTimerMgrIf.h"

// With a tick of 1 second, a timer of interval I first fires between I - 1 and
// I seconds after CreateTimer, then every I seconds. Callbacks run one at a
// time with the timers lock held (recursive: a callback may create timers).
class CVantorTimerMgr : public CVantorTimerMgrIf, public CWorkThread
{
public:
    CVantorTimerMgr();
    ~CVantorTimerMgr() override;

    int Init(unsigned int tick) override;
    int Start() override;
    void Stop() override;
    void Finish() override;
    int CreateTimer(CVantorTimer* timer, unsigned int interval, const std::string& name) override;
    int DestroyTimer(CVantorTimer* timer, const std::string& name) override;

    virtual unsigned int MinInterval() = 0;
    // 0 when the wait ended normally (deadline passed or woken).
    virtual int TimerWait(unsigned int seconds) = 0;

    // One pass: counts every timer down by a tick and fires those whose time
    // has come. Run once per tick by the timer thread.
    void OnTimeout();

    unsigned int Tick() const { return m_tick; }
    std::size_t TimerCount();

    // Text logged for a duplicate (object, name); "%s" stands for the name.
    // The client logs "Repeat create a timer:%s".
    static void SetDuplicateText(const std::string& text);

protected:
    int ThreadEntry() override;
    // Milliseconds of the monotonic clock (64 bits: never wraps).
    virtual std::uint64_t NowMs() const;

private:
    void Pause(unsigned int ms);

    struct TimerEntry
    {
        CVantorTimer* timer;
        unsigned int interval; // seconds, never below the tick
        unsigned int remaining;
        std::string name;
    };

    unsigned int m_tick;
    unsigned int m_minTick;
    std::uint64_t m_tickStart;
    std::int64_t m_lag;
    std::multimap<CVantorTimer*, TimerEntry> m_timers;
    CMutex m_timersLock;
};
