/*
 * Wraps a pthread condition variable used with m_mutex, which a caller must hold before either
 * wait and holds again afterwards.
 */
#include "framework/threads/CCondMutex.h"

CCondMutex::CCondMutex()
{
    pthread_cond_init(&m_cond, nullptr);
}

CCondMutex::~CCondMutex()
{
    pthread_cond_destroy(&m_cond);
}

int CCondMutex::Signal()
{
    return pthread_cond_signal(&m_cond);
}

int CCondMutex::Wait()
{
    return pthread_cond_wait(&m_cond, &m_mutex);
}

int CCondMutex::TimedWait(const struct timespec& deadline)
{
    // The deadline is an absolute time, not a duration.
    return pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
}
