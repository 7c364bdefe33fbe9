/*
 * Counts named timers down on one thread, whose loop waits out a tick, makes up for waits that
 * ended early and then runs an OnTimeout pass over the table. CreateTimer and DestroyTimer change
 * that table from other threads or from callbacks, under the same lock that guards the tick and
 * its start time. Init belongs before CreateTimer, which fits each interval to the tick in force.
 * The derived class supplies the wait and the wake-up that ends it.
 */
#include "framework/timer/CVantorTimerMgr.h"

#include <algorithm>

#include "framework/log/CLogger.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/timer/CVantorTimer.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CSharedText.h"

namespace {

// Milliseconds of missed waiting that may add up before ThreadEntry makes them good with a pause.
const std::int64_t kLagLimitMs = 2000;
const unsigned int kErrorPauseMs = 1000;

// A local static is built on first use, so the text can be set or read during the start-up of
// other statics.
CSharedText& DuplicateText()
{
    static CSharedText text("重复创建定时器:%s");
    return text;
}

// The name is put in by plain replacement, not by printf, so other percent signs in a configured
// text stay literal. Only the first "%s" is replaced.
std::string DuplicateMessage(const std::string& name)
{
    std::string text = DuplicateText().Get();
    std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

void CVantorTimerMgr::SetDuplicateText(const std::string& text)
{
    DuplicateText().Set(text);
}

CVantorTimerMgr::CVantorTimerMgr() : m_tick(1), m_minTick(1), m_tickStart(0), m_lag(0)
{
}

// The thread calls virtual methods of the derived class, so the derived destructor has to stop and
// join it before this one runs.
CVantorTimerMgr::~CVantorTimerMgr() = default;

std::uint64_t CVantorTimerMgr::NowMs() const
{
    return CPlatform::MonotonicMs();
}

int CVantorTimerMgr::Init(unsigned int tick)
{
    CMutexGuard guard(&m_timersLock);
    m_minTick = MinInterval();
    // A tick of 0 would stop the countdown, so the derived class's minimum wins: Init(0) with a
    // minimum of 1 gives 1.
    m_tick = std::max(m_minTick, tick);
    m_tickStart = NowMs();
    return 0;
}

// This one override serves both bases, the manager interface and the thread; the qualified call
// reaches the thread's own version.
int CVantorTimerMgr::Start()
{
    return CWorkThread::Start();
}

void CVantorTimerMgr::Stop()
{
    CWorkThread::Stop();
}

// Not for use inside TimeOut: the recursive lock would let it through and clear the map that
// OnTimeout is walking.
void CVantorTimerMgr::Finish()
{
    CMutexGuard guard(&m_timersLock);
    m_timers.clear();
}

std::size_t CVantorTimerMgr::TimerCount()
{
    CMutexGuard guard(&m_timersLock);
    return m_timers.size();
}

int CVantorTimerMgr::CreateTimer(CVantorTimer* timer, unsigned int interval, const std::string& name)
{
    if (timer == nullptr)
        return -1;
    // Carried out of the locked block so that the duplicate is logged after the lock is released.
    bool duplicate = false;
    try {
        CMutexGuard guard(&m_timersLock);
        auto range = m_timers.equal_range(timer);
        for (auto it = range.first; it != range.second && !duplicate; ++it)
            duplicate = it->second.name == name;
        if (!duplicate) {
            // Raised to at least one tick, or the unsigned subtraction below would wrap.
            interval = std::max(interval, m_tick);
            // Whole seconds already gone of the running tick, at most one tick:
            // the first firing then lands on a tick boundary.
            std::uint64_t now = NowMs();
            std::uint64_t elapsed = now >= m_tickStart ? (now - m_tickStart) / 1000 : 0;
            elapsed = std::min<std::uint64_t>(elapsed, m_tick);
            // OnTimeout fires on the pass that finds 0, so one tick is taken off. With tick 1,
            // interval 5 and nothing elapsed this gives 4, and the fifth pass fires.
            unsigned int remaining = interval - m_tick + static_cast<unsigned int>(elapsed);
            m_timers.emplace(timer, TimerEntry{timer, interval, remaining, name});
        }
    } catch (...) {
        // Reported as a failure: the timer may not be registered.
        CLogger::Instance()->Log("CVantorTimerMgr::CreateTimer", __LINE__, E_ERROR, 0,
                                 "Unknow Exception CreateTimer");
        return -1;
    }
    if (duplicate) {
        CLogger::Instance()->Log("CVantorTimerMgr::CreateTimer", __LINE__, E_SYSINFO, 0, "%s",
                                 DuplicateMessage(name).c_str());
        return -1;
    }
    return 0;
}

// Called from another thread, this waits for a running OnTimeout pass to end, so after it returns
// no callback for the entry is running or will start.
int CVantorTimerMgr::DestroyTimer(CVantorTimer* timer, const std::string& name)
{
    try {
        CMutexGuard guard(&m_timersLock);
        auto range = m_timers.equal_range(timer);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.name == name) {
                m_timers.erase(it);
                break;
            }
        }
    } catch (...) {
        CLogger::Instance()->Log("CVantorTimerMgr::DestroyTimer", __LINE__, E_ERROR, 0,
                                 "Unknow Exception DestroyTimer");
    }
    return 0;
}

void CVantorTimerMgr::OnTimeout()
{
    try {
        CMutexGuard guard(&m_timersLock);
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            TimerEntry& entry = it->second;
            if (entry.remaining >= m_tick) {
                entry.remaining -= m_tick;
            } else if (entry.remaining > 0) {
                // A remainder shorter than one tick is stretched to a whole tick.
                entry.remaining = m_tick;
            } else {
                // Reloaded before the callback, and less one tick because this pass counts as the
                // first: with tick 1, interval 5 restarts at 4 and fires again five passes later.
                entry.remaining = entry.interval - m_tick;
                unsigned int interval = entry.interval;
                // The map keeps this iterator valid when a callback adds timers or removes other
                // entries; removing this very entry would leave it dangling.
                if (entry.timer->TimeOut(entry.name, interval) != 0) {
                    it = m_timers.erase(it);
                    continue;
                }
                if (interval != entry.interval) {
                    // A new interval counts from this firing. With tick 1, a callback that writes
                    // 0 gets 1 and fires on the next pass.
                    entry.interval = std::max(interval, m_tick);
                    entry.remaining = entry.interval - m_tick;
                }
            }
            ++it;
        }
    } catch (...) {
        CLogger::Instance()->Log("CVantorTimerMgr::OnTimeout", __LINE__, E_ERROR, 0, "Unknow Exception OnTimeout");
    }
}

void CVantorTimerMgr::Pause(unsigned int ms)
{
    // In slices, so that a stop is not held up by a long pause.
    const unsigned int kSliceMs = 50;
    while (ms > 0 && !m_stop.load()) {
        unsigned int slice = std::min(ms, kSliceMs);
        CPlatform::SleepMs(slice);
        ms -= slice;
    }
}

int CVantorTimerMgr::ThreadEntry()
{
    try {
        while (!m_stop.load()) {
            try {
                std::uint64_t start;
                // The tick is read under the lock: a second Init may change it
                // while this thread runs.
                unsigned int tick;
                {
                    CMutexGuard guard(&m_timersLock);
                    // CreateTimer measures from this moment how much of the running tick is gone.
                    m_tickStart = NowMs();
                    start = m_tickStart;
                    tick = m_tick;
                }
                int rc = TimerWait(tick);
                if (m_stop.load())
                    break;
                if (rc == 0) {
                    // The wait may end before a full tick has passed on the monotonic clock. Only
                    // shortfalls are added up; a late wait does not reduce the sum.
                    std::int64_t early = static_cast<std::int64_t>(tick) * 1000 -
                                         static_cast<std::int64_t>(NowMs() - start);
                    if (early > 0)
                        m_lag += early;
                    if (m_lag >= kLagLimitMs) {
                        // Whole seconds only: a lag of 2350 ms pauses for 2000 ms.
                        Pause(static_cast<unsigned int>(m_lag / 1000 * 1000));
                        m_lag = 0;
                    }
                } else {
                    // A failed wait returns at once, so the tick is slept here instead; otherwise
                    // the loop would spin and count timers down too fast.
                    Pause(tick * 1000);
                }
                OnTimeout();
            } catch (...) {
                CLogger::Instance()->Log("CVantorTimerMgr::ThreadEntry", __LINE__, E_ERROR, 0,
                                         "Unknow Exception TimerWait/OnTimeout");
                // Keeps an error that repeats from flooding the log in a tight loop.
                Pause(kErrorPauseMs);
            }
        }
    } catch (...) {
        CLogger::Instance()->Log("CVantorTimerMgr::ThreadEntry", __LINE__, E_ERROR, 0,
                                 "Unknow Exception TimerMgr ThreadEntry");
        return -1;
    }
    return 0;
}
