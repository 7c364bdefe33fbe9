#pragma once
// What the two post-login benchmarks (in-process and against the stand-in)
// add up over their iterations and report per iteration: request and answer
// bytes, and the bytes of the cache file written (cold) and read (warm).

#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>

inline long FileSize(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

struct PostLoginTotals
{
    double requestBytes = 0, answerBytes = 0, cacheWritten = 0, cacheRead = 0;

    // The cache file's size before and after one iteration.
    void AddCache(long before, long after, bool warm)
    {
        cacheWritten += after > before ? after - before : 0;
        cacheRead += warm ? before : 0;
    }

    void Report(benchmark::State& state) const
    {
        state.counters["request_bytes"] = benchmark::Counter(requestBytes, benchmark::Counter::kAvgIterations);
        state.counters["answer_bytes"] = benchmark::Counter(answerBytes, benchmark::Counter::kAvgIterations);
        state.counters["cache_written"] = benchmark::Counter(cacheWritten, benchmark::Counter::kAvgIterations);
        state.counters["cache_read"] = benchmark::Counter(cacheRead, benchmark::Counter::kAvgIterations);
    }
};
