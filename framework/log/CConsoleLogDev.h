// Internal framework header: log device writing "time level text" lines to the standard output.
#pragma once

#include "framework/log/CLogDevice.h"

class CConsoleLogDev : public CLogDevice
{
public:
    int Open() override { return 0; }
    void Write(const char* function, int line, int level, const char* text) override;
};
