/*
 * Wraps a POSIX mutex of the recursive type, because relocking a default one from the thread that
 * holds it may deadlock.
 */
#include "framework/threads/CMutex.h"

CMutex::CMutex()
{
    pthread_mutexattr_init(&m_attr);
    pthread_mutexattr_settype(&m_attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &m_attr);
}

CMutex::~CMutex()
{
    pthread_mutex_destroy(&m_mutex);
    pthread_mutexattr_destroy(&m_attr);
}

int CMutex::Lock()
{
    return pthread_mutex_lock(&m_mutex);
}

int CMutex::Unlock()
{
    return pthread_mutex_unlock(&m_mutex);
}
