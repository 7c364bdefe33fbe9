// Internal framework header: the process-wide timer manager.
#pragma once

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CSingleton.h"
#include "framework/timer/CVantorTimerMgr.h"

// Usage: CVantorTimerMgrImp::Instance()->Init(1); ...->Start();
// Ticks end on whole seconds of the calendar clock.
class CVantorTimerMgrImp : public CVantorTimerMgr, public CSingleton<CVantorTimerMgrImp>
{
public:
    // Stops and joins a thread still running when the program or library goes
    // away, so that it never runs on a deleted manager.
    ~CVantorTimerMgrImp() override;

    unsigned int MinInterval() override { return 1; }
    int TimerWait(unsigned int seconds) override;

protected:
    int End() override;

private:
    CCondMutex m_wait;
};
