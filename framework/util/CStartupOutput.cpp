/*
 * Passes each line to the installed sink, or to standard output without one. Sink and mutex are
 * function-local statics, so they exist by their first use, even during static initialisation.
 */
#include "framework/util/CStartupOutput.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

CStartupOutput::Sink& CurrentSink()
{
    static CStartupOutput::Sink sink;
    return sink;
}

} // namespace

void CStartupOutput::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void CStartupOutput::Write(const std::string& line)
{
    // Calls a copy outside the lock, so a sink may itself use SetSink without deadlock.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink)
        sink(line);
    else
        WriteStdout(line);
}

void CStartupOutput::WriteStdout(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
