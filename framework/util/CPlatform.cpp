/*
 * Gathers the clock, path and file calls that depend on Linux behind static methods. The directory
 * and rename methods return 0 or an errno value, while the path lookups fall back to another
 * directory instead of reporting an error.
 */
#include "framework/util/CPlatform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

// Unaffected by changes to the calendar clock, so it suits measuring spans, not telling the date.
std::uint64_t CPlatform::MonotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void CPlatform::SleepMs(unsigned int ms)
{
    struct timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep writes the time left back into ts, so an interrupted sleep goes on with the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

struct tm CPlatform::LocalTime(std::time_t when)
{
    struct tm out = {};
    // The plain localtime shares one static buffer between threads; this form fills the caller's.
    localtime_r(&when, &out);
    return out;
}

struct tm CPlatform::LocalNow()
{
    return LocalTime(std::time(nullptr));
}

std::string CPlatform::ProgramDir()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return CurrentDir();
    // readlink adds no terminating zero, so the length has to come from its result.
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return CurrentDir();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string CPlatform::CurrentDir()
{
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof(buf)) == nullptr)
        return ".";
    return buf;
}

std::string CPlatform::NativePath(const std::string& path)
{
    std::string out = path;
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

// An existing directory gives EEXIST here, whereas MakeDirs accepts it.
int CPlatform::MakeDir(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
}

int CPlatform::MakeDirs(const std::string& path)
{
    std::string native = NativePath(path);
    if (native.empty())
        return ENOENT;
    // Starts at 1 so that a leading slash does not yield an empty name; "a/b/c" creates a, a/b and
    // a/b/c in turn.
    for (std::size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos != native.size() && native[pos] != '/')
            continue;
        std::string part = native.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return errno;
    }
    // EEXIST also comes up when the name is a regular file, so the final path is checked to be a
    // directory.
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int CPlatform::RenameNoReplace(const std::string& from, const std::string& to)
{
    if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    // File systems without renameat2 support: a hard link fails on an existing
    // target as well, and the old name is removed only once the link exists.
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return err;
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    // If this fails, both names remain and refer to the same file.
    if (unlink(from.c_str()) != 0)
        return errno;
    return 0;
}

bool CPlatform::FileExists(const std::string& path)
{
    // Follows symbolic links, so a link whose target is gone counts as missing.
    return access(path.c_str(), F_OK) == 0;
}
