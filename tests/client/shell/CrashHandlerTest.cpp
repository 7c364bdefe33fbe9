#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

#include "client/shell/CrashHandler.h"

TEST(CrashHandlerTest, DumpPathsCarryTheLocalTimeOfTheCrash)
{
    const struct {
        std::time_t now;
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
    EXPECT_EQ(CrashHandler::FormatDumpPath(out, 10, "/a/long/folder", 0, 0), -1);
    EXPECT_STREQ(out, "");
}

TEST(CrashHandlerDeathTest, AFatalSignalWritesAnOwnerOnlyTextReport)
{
    QTemporaryDir dir;
    const std::string dumps = dir.path().toStdString() + "/sub/Dumps";
    EXPECT_DEATH(
        {
            CrashHandler::Install(dumps);
            std::raise(SIGSEGV);
        },
        "已记录崩溃信息");
    const QStringList files = QDir(QString::fromStdString(dumps)).entryList({"Crash_*.dmp"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const std::string path = dumps + "/" + files[0].toStdString();
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("Korvane crash report\nsignal 11\n"));
    EXPECT_TRUE(text.contains("backtrace:"));
}
