/*
 * Prints and flushes each enabled line under the device lock, leaving out the function and line
 * number.
 */
#include "framework/log/CConsoleLogDev.h"

#include <cstdio>

void CConsoleLogDev::Write(const char* function, int line, int level, const char* text)
{
    if (!IsEnabled(level))
        return;
    std::string stamp = TimeStamp();
    Lock();
    std::fprintf(stdout, "%s %s %s\n", stamp.c_str(), LevelName(level), text);
    std::fflush(stdout);
    Unlock();
}
