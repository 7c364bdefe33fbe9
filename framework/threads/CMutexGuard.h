// Internal framework header: scoped lock over a CMutex.
#pragma once

#include "framework/threads/CMutex.h"

// Locks in the constructor, unlocks in the destructor.
class CMutexGuard
{
public:
    explicit CMutexGuard(CMutex* mutex) : m_mutex(mutex) { m_mutex->Lock(); }
    ~CMutexGuard() { m_mutex->Unlock(); }
    CMutexGuard(const CMutexGuard&) = delete;
    CMutexGuard& operator=(const CMutexGuard&) = delete;

private:
    CMutex* m_mutex;
};
