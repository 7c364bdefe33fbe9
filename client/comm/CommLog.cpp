#include "client/comm/CommLog.h"

#include "client/comm/PktLogMask.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

CommLog::Sink& SinkStore()
{
    static CommLog::Sink sink;
    return sink;
}

const char* LevelName(int level)
{
    static const char* kNames[] = {"E_CRITICAL", "E_ERROR", "E_WARNING", "E_NOTICE", "E_SYSINFO",
                                   "E_PROINFO", "E_APPINFO", "E_DEBUG", "E_STATICS"};
    return (level >= 0 && level <= 8) ? kNames[level] : "E_DEBUG";
}

void Write(const char* function, int line, int level, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        if (SinkStore())
            SinkStore()(level, text);
    }
    if (level <= CommLog::kWarning)
        std::fprintf(stderr, "%s %s:%d %s\n", LevelName(level), function, line, text.c_str());
}

} // namespace

int CommLog::Log(const char* function, int line, int level, int result, const char* format, ...)
{
    char text[15360];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Write(function, line, level, text);
    return result;
}

void CommLog::LogPacket(const char* function, int line, int level, const char* label, const std::string& code,
                        const std::string& text)
{
    Write(function, line, level, std::string(label) + " [" + code + "] " + PktLogMask::Mask(text));
}

void CommLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    SinkStore() = std::move(sink);
}
