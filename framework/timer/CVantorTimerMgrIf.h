// Internal framework header: the interface of the timer manager.
#pragma once

#include <string>

class CVantorTimer;

class CVantorTimerMgrIf
{
public:
    virtual ~CVantorTimerMgrIf() = default;
    // Tick in whole seconds, never below the manager's minimum.
    virtual int Init(unsigned int tick) = 0;
    virtual int Start() = 0;
    virtual void Stop() = 0;
    // Removes every timer.
    virtual void Finish() = 0;
    // 0 when registered; -1 for a null timer or an (object, name) pair that is
    // registered already.
    virtual int CreateTimer(CVantorTimer* timer, unsigned int interval, const std::string& name) = 0;
    // Always 0; removes the entry of that object and name when there is one.
    virtual int DestroyTimer(CVantorTimer* timer, const std::string& name) = 0;
};
