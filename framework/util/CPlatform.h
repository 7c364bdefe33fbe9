// Internal framework header: the few operating-system services the framework
// needs, in one place (Linux: POSIX clocks, /proc/self/exe, renameat2).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class CPlatform
{
public:
    // Milliseconds of a monotonic clock (elapsed time, immune to clock changes).
    // 64 bits: never wraps in practice, so differences need no care.
    static std::uint64_t MonotonicMs();
    static std::int64_t MonotonicSeconds() { return static_cast<std::int64_t>(MonotonicMs() / 1000u); }
    static void SleepMs(unsigned int ms);

    // Calendar time split into local fields (thread-safe).
    static struct tm LocalTime(std::time_t when);
    static struct tm LocalNow();

    // Directory of the running program, without a trailing "/"; the current
    // directory when it cannot be found.
    static std::string ProgramDir();
    static std::string CurrentDir();

    // Paths written with "\" in settings and texts become "/".
    static std::string NativePath(const std::string& path);

    // One directory level; 0 or errno (EEXIST when it is there already).
    static int MakeDir(const std::string& path);
    // Every missing level; 0 when the directory exists afterwards, else errno.
    static int MakeDirs(const std::string& path);

    // Renames without ever replacing an existing target: 0, or errno (EEXIST
    // when the target exists).
    static int RenameNoReplace(const std::string& from, const std::string& to);

    static bool FileExists(const std::string& path);
};
