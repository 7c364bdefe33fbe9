// Test support: reaps a child process within a bound, so that no test waits
// on a child that never ends.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace testsupport {

// Reaps `child` once it ended, waiting at most waitMs: true, with its wait
// status, when it ended (or is no child to wait for); false when it still runs.
inline bool ReapChildWithin(pid_t child, int waitMs, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child || (got < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace testsupport
