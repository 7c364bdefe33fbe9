/*
 * Crashes child processes on purpose and examines what the crash handler leaves behind.
 * EXPECT_EXIT runs its statement in a child, which installs the handler and then faults; the
 * parent checks how the child ended and what it wrote to stderr, and afterwards reads the report
 * files in a temporary folder. A hook set with SetReportHook runs while the report is being
 * written, which lets a test fault or pause at that very moment.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <ctime>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "client/shell/CrashHandler.h"

namespace {

// The crashing child first allows core files and works in `dir`: only the
// handler's own limit can keep a core image from being written there.
void PrepareChild(const std::string& dir)
{
    struct rlimit limit = {};
    getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CORE, &limit);
    // _exit leaves without running exit handlers inherited from the parent. Code 3 satisfies
    // neither of the exit checks below, so a failed chdir fails the test.
    if (chdir(dir.c_str()) != 0)
        _exit(3);
}

// A real fault, as the kernel delivers it (not a raised signal). Left out of
// the sanitizers' checks, which would otherwise stop the process at the null
// pointer before the handler runs.
__attribute__((no_sanitize("address", "undefined"))) void Fault()
{
    // With the pointer and its target both volatile, the compiler has to keep the null store and
    // can't reason it away.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Written by the first crashing thread and polled by the second, so it has to be atomic: with a
// plain bool the waiting loop might never see the change.
std::atomic<bool> g_secondMayCrash{false};

void LetTheSecondThreadCrash()
{
    // Releases the second thread in the middle of the first report, then holds that report open
    // for 300 ms so that the other fault falls within it.
    g_secondMayCrash = true;
    struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

bool KilledBySegvWithoutCore(int status)
{
    // The process must die of SIGSEGV itself, not exit with a code. WCOREDUMP also reveals a core
    // written somewhere other than the test's folder.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV && !WCOREDUMP(status);
}

bool ExitedWithoutCore(int status)
{
    // With SIGSEGV being 11, the code is 139. A process that exits by itself leaves no core, so
    // WCOREDUMP has no place here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGSEGV;
}

QStringList Reports(const std::string& dumps)
{
    return QDir(QString::fromStdString(dumps)).entryList({"Crash_*.dmp"}, QDir::Files);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, which makes the content checks fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HasCoreFile(const QString& dir)
{
    // The pattern covers the plain name "core" and names with a process id appended.
    return !QDir(dir).entryList({"core*"}, QDir::Files).isEmpty();
}

} // namespace

TEST(CrashHandlerTest, DumpPathsCarryTheLocalTimeOfTheCrash)
{
    const struct {
        std::time_t now;
        // Seconds east of UTC. For example, 1704067199 is 2023-12-31 23:59:59 UTC, and adding
        // 28800 gives 2024-01-01 07:59:59, the time in the expected name.
        long offset;
        const char* path;
    } cases[] = {
        {0, 0, "/d/Crash_19700101_000000.dmp"},
        {951782400, 0, "/d/Crash_20000229_000000.dmp"},
        {1704067199, 8 * 3600, "/d/Crash_20240101_075959.dmp"},
        {0, -3600, "/d/Crash_19691231_230000.dmp"},
    };
    char out[128];
    for (const auto& c : cases) {
        EXPECT_GT(CrashHandler::FormatDumpPath(out, sizeof out, "/d", c.now, c.offset), 0);
        EXPECT_STREQ(out, c.path);
    }
    // A path that doesn't fit yields -1 and an empty string, never a shortened path that could
    // name another file.
    EXPECT_EQ(CrashHandler::FormatDumpPath(out, 10, "/a/long/folder", 0, 0), -1);
    EXPECT_STREQ(out, "");
}

TEST(CrashHandlerDeathTest, AFatalSignalWritesAnOwnerOnlyTextReport)
{
    QTemporaryDir dir;
    // Neither "sub" nor "Dumps" exists yet, so both folders have to be created for the report.
    const std::string dumps = dir.path().toStdString() + "/sub/Dumps";
    // The process ends by the signal itself, as an unhandled crash would.
    EXPECT_EXIT(
        {
            PrepareChild(dir.path().toStdString());
            CrashHandler::Install(dumps);
            Fault();
        },
        KilledBySegvWithoutCore, "已记录崩溃信息");
    EXPECT_FALSE(HasCoreFile(dir.path()));
    const QStringList files = QDir(QString::fromStdString(dumps)).entryList({"Crash_*.dmp"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const std::string path = dumps + "/" + files[0].toStdString();
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask 0777 cuts off the file type bits of st_mode; what remains is read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("Korvane crash report\nsignal 11\n"));
    EXPECT_TRUE(text.contains("backtrace:"));
}

TEST(CrashHandlerDeathTest, AFaultInsideTheHandlerEndsTheReportWithoutACore)
{
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    // ThreadSanitizer runs every signal handler with all signals blocked, so
    // a fault inside the handler ends the process at once; the other builds
    // test this path.
    GTEST_SKIP() << "ThreadSanitizer blocks signals inside the handler";
#endif
#endif
    QTemporaryDir dir;
    const std::string dumps = dir.path().toStdString() + "/Dumps";
    EXPECT_EXIT(
        {
            PrepareChild(dir.path().toStdString());
            CrashHandler::Install(dumps);
            CrashHandler::SetReportHook(&Fault);
            Fault();
        },
        ExitedWithoutCore, "已记录崩溃信息");
    EXPECT_FALSE(HasCoreFile(dir.path()));
    const QStringList files = Reports(dumps);
    ASSERT_EQ(files.size(), 1);
    const QByteArray text = ReadAll(QString::fromStdString(dumps) + "/" + files[0]);
    EXPECT_TRUE(text.startsWith("Korvane crash report\nsignal 11\n"));
    // The hook faults after the heading is written and before the first frame, so the closing note
    // follows "backtrace:" directly.
    EXPECT_TRUE(text.endsWith("backtrace:\nreport ended early: signal 11 while writing it\n")) << text.constData();
}

TEST(CrashHandlerDeathTest, ASecondCrashingThreadWaitsForTheFirstReport)
{
    QTemporaryDir dir;
    const std::string dumps = dir.path().toStdString() + "/Dumps";
    EXPECT_EXIT(
        {
            PrepareChild(dir.path().toStdString());
            CrashHandler::Install(dumps);
            std::thread second([] {
                // Spins until the first thread is inside its handler, so the order of the two
                // faults is fixed.
                while (!g_secondMayCrash)
                    std::this_thread::yield();
                Fault();
            });
            second.detach();
            CrashHandler::SetReportHook(&LetTheSecondThreadCrash);
            Fault();
        },
        KilledBySegvWithoutCore, "已记录崩溃信息");
    EXPECT_FALSE(HasCoreFile(dir.path()));
    const QStringList files = Reports(dumps);
    ASSERT_EQ(files.size(), 1);
    const QByteArray text = ReadAll(QString::fromStdString(dumps) + "/" + files[0]);
    const int frames = text.indexOf("backtrace:\n");
    ASSERT_GE(frames, 0);
    // The heading takes 11 characters including its line feed, so at least 10 more must follow it.
    EXPECT_GT(text.size(), frames + 20) << "the backtrace was written";
    // The second thread's fault must not be taken for a fault in the handler, which would have cut
    // the first report short.
    EXPECT_FALSE(text.contains("ended early"));
}

TEST(CrashHandlerDeathTest, TheReportIsNeverWrittenThroughALink)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const std::string dumps = root.toStdString() + "/Dumps";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dumps)));
    // Starts with wider rights than 0700, so the check further down shows a real change.
    ASSERT_EQ(chmod(dumps.c_str(), 0755), 0);
    const QString target = root + "/precious.txt";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // A link for every report name of the next seconds.
    const std::time_t now = std::time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    // The child crashes a little later than now was read, so the names for now to now + 4 seconds
    // are all taken by links. The local offset makes them match the names the child forms.
    for (int second = 0; second < 5; ++second) {
        char path[512];
        ASSERT_GT(CrashHandler::FormatDumpPath(path, sizeof path, dumps.c_str(), now + second, local.tm_gmtoff), 0);
        ASSERT_TRUE(QFile::link(target, QString::fromUtf8(path)));
    }
    EXPECT_EXIT(
        {
            CrashHandler::Install(dumps);
            Fault();
        },
        KilledBySegvWithoutCore, "已记录崩溃信息");
    EXPECT_EQ(ReadAll(target), QByteArray("keep"));
    struct stat info = {};
    ASSERT_EQ(stat(dumps.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "an existing folder is tightened";
    int written = 0;
    const QDir folder(QString::fromStdString(dumps));
    for (const QFileInfo& entry : folder.entryInfoList({"Crash_*.dmp"}, QDir::Files | QDir::System)) {
        // The links that weren't hit match the pattern too, so just the entry that has become a
        // real file counts.
        if (!entry.isSymLink()) {
            ++written;
            EXPECT_TRUE(ReadAll(entry.filePath()).startsWith("Korvane crash report\n"));
        }
    }
    EXPECT_EQ(written, 1) << "the report replaced its link";

    // A Dumps folder that is itself a link gets no report.
    const std::string linkedDumps = root.toStdString() + "/LinkedDumps";
    const QString elsewhere = root + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, QString::fromStdString(linkedDumps)));
    // The message still appears and the process still ends by the signal, although no report is
    // written.
    EXPECT_EXIT(
        {
            CrashHandler::Install(linkedDumps);
            Fault();
        },
        KilledBySegvWithoutCore, "已记录崩溃信息");
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}
