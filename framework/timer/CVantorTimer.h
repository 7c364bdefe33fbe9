// Internal framework header: the interface of a named timer's owner.
#pragma once

#include <string>

class CVantorTimer
{
public:
    virtual ~CVantorTimer() = default;
    // Called on the timer thread with the timers lock held. 0 keeps the timer,
    // any other value removes it; the callee may overwrite the interval
    // (seconds). Never call DestroyTimer for this timer from inside TimeOut.
    virtual int TimeOut(const std::string& name, unsigned int& interval) = 0;
};
