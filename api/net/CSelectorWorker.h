#pragma once
// Internal to VantorApi: one I/O worker of a selector. It waits on the
// selector's epoll set and serves what it finds ready (CSelector::Serve).

#include "framework/threads/CWorkThread.h"

class CSelector;

class CSelectorWorker : public CWorkThread
{
public:
    CSelectorWorker(int number, CSelector* selector);

    int ThreadEntry() override;
    // Waits for the thread: it leaves its wait once the selector closes.
    int End() override;

private:
    int m_number;
    CSelector* m_selector;
};
