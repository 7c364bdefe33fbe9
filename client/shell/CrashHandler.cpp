#include "client/shell/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace CrashHandler {

namespace {
constexpr int kMaxPath = 4096;
constexpr int kMaxFrames = 64;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char kUserText[] = "程序错误: 程序发生致命错误，已记录崩溃信息。\n";
constexpr const char kReportName[] = "Crash_";
// How long a thread that crashes while another writes the report waits for
// that one to end the process.
constexpr int kOtherThreadWaitMs = 10000;

char g_dumpsDir[kMaxPath];
long g_utcOffset = 0;
// The thread (kernel id) writing the report; 0 while nobody is. Taken with a
// compare-and-swap, which is safe in a handler when the atomic is lock-free.
std::atomic<long> g_handlerThread{0};
static_assert(std::atomic<long>::is_always_lock_free, "the handler's guard must not take a lock");
// The report being written, so that a fault inside the handler can end it.
std::atomic<int> g_reportFd{-1};
void (*g_reportHook)() = nullptr;

void WriteText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Appends `value` in decimal with at least `width` digits.
char* PutNumber(char* at, char* end, long value, int width)
{
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    if (negative && at < end)
        *at++ = '-';
    while (n > 0 && at < end)
        *at++ = digits[--n];
    return at;
}

char* PutText(char* at, char* end, const char* text)
{
    while (*text && at < end)
        *at++ = *text++;
    return at;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long days, int& year, int& month, int& day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void MakeDirs(const char* path)
{
    char partial[kMaxPath];
    const size_t length = std::strlen(path);
    if (length >= sizeof partial)
        return;
    for (size_t i = 1; i <= length; ++i) {
        if (path[i] == '/' || path[i] == '\0') {
            std::memcpy(partial, path, i);
            partial[i] = '\0';
            mkdir(partial, 0700);
        }
    }
}

// Opens a new report file in the Dumps folder without following a link, for
// the folder as for the file: a planted link never has the report written
// over its target. A report of the same second is replaced (unlinked, then
// created anew). -1 when no report can be written.
int OpenReport()
{
    MakeDirs(g_dumpsDir);
    const int dir = open(g_dumpsDir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return -1;
    // An older folder may have been made with a wider mode.
    fchmod(dir, S_IRWXU);
    char path[kMaxPath];
    int fd = -1;
    if (FormatDumpPath(path, sizeof path, g_dumpsDir, time(nullptr), g_utcOffset) > 0) {
        const char* name = std::strrchr(path, '/');
        name = name ? name + 1 : path;
        if (std::strncmp(name, kReportName, sizeof kReportName - 1) == 0) {
            unlinkat(dir, name, 0);
            fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        }
    }
    close(dir);
    return fd;
}

void WriteReport(int signo)
{
    const int fd = OpenReport();
    if (fd < 0)
        return;
    g_reportFd.store(fd);
    char line[128];
    char* end = line + sizeof line - 1;
    char* at = PutText(line, end, "Korvane crash report\nsignal ");
    at = PutNumber(at, end, signo, 1);
    at = PutText(at, end, "\npid ");
    at = PutNumber(at, end, getpid(), 1);
    at = PutText(at, end, "\nbacktrace:\n");
    *at = '\0';
    WriteText(fd, line);
    if (g_reportHook)
        g_reportHook();
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    g_reportFd.store(-1);
    close(fd);
}

// A fault inside the handler itself: the report says where it stopped, the
// user is told, and the process ends at once.
[[noreturn]] void EndAfterFaultInHandler(int signo)
{
    const int fd = g_reportFd.exchange(-1);
    if (fd >= 0) {
        char line[96];
        char* end = line + sizeof line - 1;
        char* at = PutText(line, end, "report ended early: signal ");
        at = PutNumber(at, end, signo, 1);
        at = PutText(at, end, " while writing it\n");
        *at = '\0';
        WriteText(fd, line);
        close(fd);
    }
    WriteText(STDERR_FILENO, kUserText);
    _exit(128 + signo);
}

void OnFatalSignal(int signo)
{
    const long self = syscall(SYS_gettid);
    long owner = 0;
    if (!g_handlerThread.compare_exchange_strong(owner, self)) {
        if (owner == self)
            EndAfterFaultInHandler(signo);
        // Another thread is writing the report and ends the process when it
        // is done; this one waits for that rather than cutting it short.
        for (int waited = 0; waited < kOtherThreadWaitMs; waited += 100) {
            struct timespec pause = {0, 100 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        _exit(128 + signo);
    }
    WriteReport(signo);
    WriteText(STDERR_FILENO, kUserText);
    // End the way a crash ends, so that a supervising process sees the
    // signal: the default action, with the signal unblocked (no core: the
    // limit is 0 since Install).
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signo, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signo);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signo);
    _exit(128 + signo);
}
} // namespace

void SetReportHook(void (*hook)())
{
    g_reportHook = hook;
}

int FormatDumpPath(char* out, int size, const char* dir, std::time_t now, long utcOffset)
{
    if (!out || size <= 0 || !dir)
        return -1;
    const long long local = static_cast<long long>(now) + utcOffset;
    long days = static_cast<long>(local / 86400);
    long seconds = static_cast<long>(local % 86400);
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char* end = out + size - 1;
    char* at = PutText(out, end, dir);
    at = PutText(at, end, "/Crash_");
    at = PutNumber(at, end, year, 4);
    at = PutNumber(at, end, month, 2);
    at = PutNumber(at, end, day, 2);
    at = PutText(at, end, "_");
    at = PutNumber(at, end, seconds / 3600, 2);
    at = PutNumber(at, end, seconds / 60 % 60, 2);
    at = PutNumber(at, end, seconds % 60, 2);
    at = PutText(at, end, ".dmp");
    if (at >= end) {
        out[0] = '\0';
        return -1;
    }
    *at = '\0';
    return static_cast<int>(at - out);
}

void Install(const std::string& dumpsDir)
{
    std::strncpy(g_dumpsDir, dumpsDir.c_str(), sizeof g_dumpsDir - 1);
    g_dumpsDir[sizeof g_dumpsDir - 1] = '\0';
    // The offset of local time is taken now: localtime is not safe in a handler.
    const std::time_t now = std::time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    g_utcOffset = local.tm_gmtoff;
    // The first backtrace loads the unwinder; done here, not in the handler.
    void* frames[2];
    backtrace(frames, 2);
    // An existing folder from an older run is tightened now, not only at a crash.
    const int dir = open(g_dumpsDir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        fchmod(dir, S_IRWXU);
        close(dir);
    }
    // No core image, even when the handler itself fails or the default
    // action runs: it would hold the session's keys and passwords.
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);

    static char altStack[64 * 1024];
    stack_t stack = {};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    // The handler stays installed and the signal unblocked while it runs: a
    // fault inside it (or in a second thread) comes back to its guard rather
    // than to the default action.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signo : kSignals)
        sigaction(signo, &action, nullptr);
}

} // namespace CrashHandler
