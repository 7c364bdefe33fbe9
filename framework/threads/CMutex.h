// Internal framework header: the recursive mutex every lock of the system is built on.
#pragma once

#include <pthread.h>

// A recursive mutex: the thread that holds it may lock it again and releases it
// after as many unlocks as locks. Not copyable (it holds a live mutex).
class CMutex
{
public:
    CMutex();
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    int Lock();
    int Unlock();

protected:
    pthread_mutexattr_t m_attr;
    pthread_mutex_t m_mutex;
};
