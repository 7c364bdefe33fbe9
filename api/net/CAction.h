#pragma once
// Internal to VantorApi: the life cycle shared by the socket framework's
// active objects (selector, connector, connection).
//
// States: 0 constructed, 1 initialised, 2 started, 3 stopped, 4 finished.

#include "framework/threads/CMutex.h"

class CConfig;

class CAction
{
public:
    enum State { kConstructed = 0, kInitialised = 1, kStarted = 2, kStopped = 3, kFinished = 4 };

    CAction() = default;
    virtual ~CAction() = default;
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    virtual int Init(CConfig* config) = 0;
    virtual void Finish() = 0;
    virtual int Start() = 0;
    virtual void Stop() = 0;

    // Moves the state one step; false (and no change) when the step is not
    // allowed from the current state. Step 4 runs Stop() first unless the
    // object is already stopped.
    virtual bool Transit(int step);
    virtual void Revert();

    int GetState();

private:
    bool TransitToFinished();

    CMutex m_stateLock;
    int m_state = kConstructed;
};
