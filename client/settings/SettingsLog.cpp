/*
 * Formats printf-style messages and writes them to stderr, tagged with level, function and line
 * number. The public methods differ only in the level tag; each one collects its variadic
 * arguments and hands them to Write.
 */
#include "client/settings/SettingsLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

void Write(const char* level, const char* function, int line, const char* format, va_list args)
{
    // Holds 1023 characters and the terminator; vsnprintf cuts a longer message there instead of
    // overrunning.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::fprintf(stderr, "%s %s:%d %s\n", level, function, line, text);
}

}  // namespace

void SettingsLog::Error(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write("E_ERROR", function, line, format, args);
    va_end(args);
}

void SettingsLog::Warning(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write("E_WARNING", function, line, format, args);
    va_end(args);
}

void SettingsLog::Debug(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write("E_DEBUG", function, line, format, args);
    va_end(args);
}
