// Internal: the crash handler. On a fatal signal it writes a short text
// report (signal, time, backtrace) into "<program dir>/Dumps/Crash_yyyyMMdd_hhmmss.dmp",
// readable by its owner only (folder 0700, file 0600, never through a link),
// tells the user on standard error and ends the process by the same signal,
// without a core image (memory could hold session keys): the core limit is 0
// from Install on. A fault inside the handler ends the report with a note and
// the process at once; a second thread that crashes meanwhile waits for the
// first to finish.
//
// Everything the handler needs is prepared by Install; the handler itself
// uses only async-signal-safe calls.
#pragma once

#include <ctime>
#include <string>

namespace CrashHandler {

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// `dumpsDir` is the folder of the reports (created at crash time when missing).
void Install(const std::string& dumpsDir);

// "<dir>/Crash_yyyyMMdd_hhmmss.dmp" for the local time `now` (`utcOffset`
// seconds east of UTC), written into `out` (NUL-terminated); the length, or
// -1 when it does not fit. Async-signal-safe.
int FormatDumpPath(char* out, int size, const char* dir, std::time_t now, long utcOffset);

// Tests only: a function the handler calls between the report's header and
// its backtrace (null: none).
void SetReportHook(void (*hook)());

} // namespace CrashHandler
