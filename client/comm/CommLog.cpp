/*
 * Sends each log line of the communication core to two places, first the installable sink and then
 * CLogger. Log expands its arguments once and gives both the same text, while LogPacket masks the
 * packet text before either sees it. The sink is shared state: calling it and replacing it both
 * happen under one mutex.
 */
#include "client/comm/CommLog.h"

#include "client/comm/PktLogMask.h"

#include "framework/log/CLogger.h"
#include "framework/log/CSensitiveFilter.h"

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

void ToSink(int level, const std::string& text)
{
    // The lock is held while the sink runs, so SetSink cannot swap it mid-call. The mutex is not
    // recursive: a sink must not log through CommLog or call SetSink.
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (SinkStore())
        SinkStore()(level, text);
}

} // namespace

int CommLog::Log(const char* function, int line, int level, int result, const char* format, ...)
{
    char text[15360];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 15359 characters plus the terminating zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ToSink(level, text);
    // The text goes in as an argument, since a "%" left in it would be read as a format if passed
    // directly.
    return CLogger::Instance()->Log(function, line, level, result, "%s", text);
}

void CommLog::LogPacket(const char* function, int line, int level, const char* label, const std::string& code,
                        const std::string& text)
{
    // Our own list of secret fields first, then the library's mask for the code.
    const std::string masked = PktLogMask::Mask(text);
    // A second copy takes the filter's mask for the sink; `masked` stays as PktLogMask left it for
    // LogPkt.
    std::string shown = masked;
    CSensitiveFilter::Instance()->Mask(shown, code);
    ToSink(level, std::string(label) + " [" + code + "] " + shown);
    CLogger::Instance()->LogPkt(function, line, level, 0, code, "%s [%s] %s", label, code.c_str(), masked.c_str());
}

void CommLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    SinkStore() = std::move(sink);
}
