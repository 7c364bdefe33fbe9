#include "framework/timer/CVantorTimerMgrImp.h"

#include <cerrno>
#include <ctime>

CVantorTimerMgrImp::~CVantorTimerMgrImp()
{
    Stop();
    Join();
}

int CVantorTimerMgrImp::TimerWait(unsigned int seconds)
{
    // Whole calendar seconds: successive ticks end on second boundaries.
    // (time() may read a coarse clock that lags the one the wait uses, which
    // would put the deadline in the past.)
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += static_cast<time_t>(seconds);
    deadline.tv_nsec = 0;
    m_wait.Lock();
    int rc = 0;
    // The stop flag is read under the wait's mutex, which End also takes: a
    // stop can never slip in between this check and the wait.
    while (!m_stop.load()) {
        rc = m_wait.TimedWait(deadline);
        if (rc != EINTR)
            break;
    }
    m_wait.Unlock();
    return rc == ETIMEDOUT ? 0 : rc;
}

int CVantorTimerMgrImp::End()
{
    m_wait.Lock();
    m_wait.Signal();
    m_wait.Unlock();
    return 0;
}
