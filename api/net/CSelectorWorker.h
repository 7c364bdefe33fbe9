#pragma once
// Internal to VantorApi: one I/O worker of a selector. It sleeps on its own
// condition and, when woken, serves its queue through the selector's Handle.

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CWorkThread.h"

class CSelector;

class CSelectorWorker : public CWorkThread
{
public:
    CSelectorWorker(int number, CSelector* selector);

    int ThreadEntry() override;
    int End() override;

    // Wakes the worker; waits while it is still serving its queue, so no
    // wake-up is lost.
    void Wake();

private:
    int m_number;
    CSelector* m_selector;
    CCondMutex m_cond;
};
