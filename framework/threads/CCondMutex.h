// Internal framework header: a recursive mutex with one condition variable.
#pragma once

#include <ctime>

#include "framework/threads/CMutex.h"

// The caller holds the mutex (Lock) around Wait and TimedWait. Every condition
// of the framework has a single waiting thread, so Signal wakes one.
class CCondMutex : public CMutex
{
public:
    CCondMutex();
    ~CCondMutex();

    int Signal();
    int Wait();
    // Absolute deadline on the real-time clock; returns 0, ETIMEDOUT or another
    // error code of the thread library.
    int TimedWait(const struct timespec& deadline);

private:
    pthread_cond_t m_cond;
};
