// Internal framework header: plain worker-thread base (empty start and exit hooks).
#pragma once

#include "framework/threads/CThreadInferface.h"

class CWorkThread : public CThreadInferface
{
protected:
    void OnStart() override {}
    void OnExit() override {}
};
