/*
 * Runs a file log device against a temporary directory and checks which lines land in which file,
 * under which name and in which day's folder. The fixture supplies a config, a device whose date
 * the test sets, and a list of the messages sent to CStartupOutput. A test usually adds
 * properties, calls Init, then Open, then Write, and reads the files back from disk. Rotation and
 * thread tests number or letter their lines, so that a lost or mixed line shows up in the content.
 * One test goes through CLogger instead, to see masking take effect in the file.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CFileLogDev.h"
#include "framework/log/CLogger.h"
#include "framework/util/CStartupOutput.h"
#include "framework/util/TextUtil.h"

namespace {

using List = std::vector<std::string>;

// readdir gives names in no fixed order, so they are sorted to let tests compare against a literal
// list. A directory that can't be opened yields an empty list.
List FilesIn(const std::string& dir)
{
    List names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file device whose "today" the test sets.
class ClockedFileLogDev : public CFileLogDev
{
public:
    // Day() spells out this same date, so the two must change together. Being the last day of a
    // month, it makes the next day change the month as well.
    CDateValue today{2026, 1, 31};

protected:
    // The device asks this virtual method for the date, so assigning today is enough to simulate
    // midnight between two writes.
    CDateValue Today() const override { return today; }
};

// The destructor body runs before members are destroyed, so the sink that writes to messages is
// gone before the list is. dir is declared first and therefore outlives dev, which writes inside
// it.
class FileLogDevTest : public ::testing::Test
{
protected:
    FileLogDevTest()
    {
        CStartupOutput::SetSink([this](const std::string& l) { messages.push_back(l); });
        // E_CRITICAL is left out on purpose: the first test uses it as a level that is not
        // enabled.
        cfg.SetProperty("level", "E_ERROR, E_WARNING, E_NOTICE, E_DEBUG");
        // The literal adds two backslashes and a slash. Init has to reduce such a mixed tail to a
        // single "/", which the RootDir check in the first test relies on.
        cfg.SetProperty("path", dir.Path() + "\\\\/");
    }
    ~FileLogDevTest() override { CStartupOutput::SetSink(nullptr); }

    // Fits only while dev.today keeps its initial value; after a day change the new path has to be
    // spelled out.
    std::string Day(const char* name) const { return dir.Path() + "/2026-01-31/" + name; }

    TempDir dir;
    CConfigImpl cfg;
    ClockedFileLogDev dev;
    List messages;
};

TEST_F(FileLogDevTest, WritesFormattedLinesIntoTheDayDirectory)
{
    ASSERT_EQ(0, dev.Init(&cfg));
    EXPECT_EQ(dir.Path() + "/", dev.RootDir());
    ASSERT_EQ(0, dev.Open());
    EXPECT_EQ(dir.Path() + "/2026-01-31/", dev.CurrentDir());
    // Of these three calls just the first may leave a line: E_CRITICAL is not in the level list
    // and 9 is no level at all.
    dev.Write("CFoo::Bar", 42, E_ERROR, "first");
    dev.Write("CFoo::Bar", 43, E_CRITICAL, "not enabled");
    dev.Write("CFoo::Bar", 44, 9, "no level");
    std::string content = TempDir::Read(Day("LogDef.log"));
    // 19 is the length of the "YYYY-MM-DD HH:MM:SS" stamp, whose value the test can't predict. The
    // exact size also proves that a single line was written, and stopping here on a mismatch keeps
    // substr(19) within the text.
    ASSERT_EQ(19u + std::string(" E_ERROR CFoo::Bar:42 first\n").size(), content.size()) << content;
    EXPECT_EQ(" E_ERROR CFoo::Bar:42 first\n", content.substr(19));
}

TEST_F(FileLogDevTest, MaxSizeIsAcceptedFromOneTo102400Kilobytes)
{
    // A null value means that the property is not set at all, as opposed to set to something
    // unusable.
    struct Case
    {
        const char* value;
        std::uint64_t bytes;
        std::string message;
    };
    // The setting counts kilobytes and MaxSize() bytes: 102400 is the largest accepted value,
    // 102401 falls back to 8192 * 1024 = 8388608. Blanks around a number are ignored, so " 1 "
    // gives 1024.
    const Case cases[] = {
        {"0", 8388608, "日志文件最大尺寸未配置，采用默认值8192KB"},
        {"102401", 8388608, "日志文件最大尺寸未配置，采用默认值8192KB"},
        {"abc", 8388608, "日志文件最大尺寸未配置，采用默认值8192KB"},
        {nullptr, 8388608, "日志文件最大尺寸未配置，采用默认值8192KB"},
        {"102400", 102400ull * 1024, "日志文件最大尺寸设置为102400KB"},
        {" 1 ", 1024, "日志文件最大尺寸设置为1KB"},
    };
    for (const auto& c : cases) {
        CConfigImpl local;
        // Init returns -1 without a level list, so even this size test has to give one.
        local.SetProperty("level", "E_ERROR");
        if (c.value)
            local.SetProperty("maxsize", c.value);
        CFileLogDev d;
        // Drops the message of the previous case, since the check below expects exactly one.
        messages.clear();
        ASSERT_EQ(0, d.Init(&local));
        EXPECT_EQ(c.bytes, d.MaxSize()) << (c.value ? c.value : "absent");
        EXPECT_EQ((List{c.message}), messages);
    }
}

TEST_F(FileLogDevTest, LevelsGoToTheirConfiguredFiles)
{
    // A blank prefix counts as none: the names expected below start directly with "LogDef" and
    // "err".
    cfg.SetProperty("prefix", "  ");
    cfg.SetProperty("postfix", "txt");
    cfg.SetProperty("num", "4");
    cfg.SetProperty("level1", "E_ERROR");
    // The blanks are trimmed, so levels 1 and 2 name the same file and must share err.txt.
    cfg.SetProperty("file1", " err ");
    cfg.SetProperty("level2", "E_WARNING");
    cfg.SetProperty("file2", "err");
    // An unknown level name voids just its own entry; x.txt must not appear in the directory.
    cfg.SetProperty("level3", "E_NOSUCH");
    cfg.SetProperty("file3", "x");
    cfg.SetProperty("level4", "E_NOTICE"); // no file4: skipped
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    dev.Write("f", 1, E_ERROR, "e");
    dev.Write("f", 1, E_WARNING, "w");
    dev.Write("f", 1, E_NOTICE, "n");
    dev.Write("f", 1, E_DEBUG, "d");
    // E_ERROR and E_WARNING go to err.txt. E_NOTICE, whose entry has no file, and E_DEBUG, which
    // has no entry, fall back to LogDef.txt, which makes two lines in each file.
    EXPECT_EQ((List{"LogDef.txt", "err.txt"}), FilesIn(dir.Path() + "/2026-01-31"));
    EXPECT_EQ(2u, Split("\n", TempDir::Read(Day("err.txt"))).size());
    EXPECT_EQ(2u, Split("\n", TempDir::Read(Day("LogDef.txt"))).size());
    EXPECT_EQ(Day("err.txt"), dev.PathOfLevel(E_WARNING));
}

TEST_F(FileLogDevTest, PrefixAndEmptyPostfixShapeTheFileNames)
{
    cfg.SetProperty("prefix", " api ");
    cfg.SetProperty("postfix", "");
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    dev.Write("f", 1, E_ERROR, "e");
    // The prefix is trimmed and joined with "_", and neither a dot nor an extension follows the
    // name.
    EXPECT_EQ((List{"api_LogDef"}), FilesIn(dir.Path() + "/2026-01-31"));
}

TEST_F(FileLogDevTest, FirstLineOfANewDayMovesEveryFileToTheNewDirectory)
{
    cfg.SetProperty("num", "1");
    cfg.SetProperty("level1", "E_ERROR");
    cfg.SetProperty("file1", "err");
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    dev.Write("f", 1, E_ERROR, "old day");
    // No Close or Open follows: the next Write has to notice the new date and switch directories
    // by itself.
    dev.today = CDateValue(2026, 2, 1);
    dev.Write("f", 1, E_ERROR, "new day");
    dev.Write("f", 1, E_DEBUG, "default file");
    EXPECT_EQ(dir.Path() + "/2026-02-01/", dev.CurrentDir());
    // The E_DEBUG line went to the default file, so its presence here shows that the switch covers
    // more than the file of the level that triggered it.
    EXPECT_EQ((List{"LogDef.log", "err.log"}), FilesIn(dir.Path() + "/2026-02-01"));
    EXPECT_NE(std::string::npos, TempDir::Read(Day("err.log")).find("old day"));
    std::string fresh = TempDir::Read(dir.Path() + "/2026-02-01/err.log");
    EXPECT_NE(std::string::npos, fresh.find("new day"));
    EXPECT_EQ(std::string::npos, fresh.find("old day"));
}

// Rotation renames the full file with the time of the switch; a second switch
// in the same second must not replace the file renamed before: no line is lost.
TEST_F(FileLogDevTest, SizeRotationNeverLosesALine)
{
    // The limit is 1024 bytes and a line takes about 335 (19 for the stamp, 13 for level and
    // position, 2 for the index, 300 of payload, 1 newline). Three lines fit, so 40 lines force
    // many switches within a moment.
    cfg.SetProperty("maxsize", "1");
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    const std::string payload(300, 'p');
    const int lines = 40;
    for (int i = 0; i < lines; ++i)
        dev.Write("f", 1, E_ERROR, (std::to_string(i) + ":" + payload).c_str());

    List files = FilesIn(dir.Path() + "/2026-01-31");
    ASSERT_GE(files.size(), 2u);
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "LogDef.log"));
    std::set<int> seen;
    for (const std::string& name : files) {
        // 17 is "LogDef_" (7) plus six characters of time plus ".log" (4). Files switched within
        // the same second must keep this shape too, so a longer name with an extra counter would
        // fail.
        EXPECT_TRUE(name == "LogDef.log" || (name.size() == 17 && name.compare(0, 7, "LogDef_") == 0))
            << name;
        for (const std::string& line : Split("\n", TempDir::Read(Day(name.c_str())))) {
            std::size_t head = line.find(" f:1 ");
            ASSERT_NE(std::string::npos, head) << line;
            // The index starts right after the five characters of " f:1 ". The set ignores
            // repeats, so its size counts the different lines that survived, in whichever file
            // they ended up.
            seen.insert(StrToInt(line.substr(head + 5), 10));
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(lines), seen.size());
}

// 800 lines of 141 bytes make 112800 bytes, far below the default limit of 8388608, so no rotation
// happens and LogDef.log holds them all.
TEST_F(FileLogDevTest, LinesFromManyThreadsNeverInterleave)
{
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    const int threads = 4, perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and stays alive until the joins.
        workers.emplace_back([&, t] {
            std::string text = "thread" + std::to_string(t) + ":" + std::string(100, static_cast<char>('a' + t));
            for (int i = 0; i < perThread; ++i)
                dev.Write("w", t, E_ERROR, text.c_str());
        });
    }
    for (auto& w : workers)
        w.join();
    List lines = Split("\n", TempDir::Read(Day("LogDef.log")));
    ASSERT_EQ(static_cast<std::size_t>(threads * perThread), lines.size());
    for (const std::string& line : lines) {
        std::size_t at = line.find(" w:");
        ASSERT_NE(std::string::npos, at) << line;
        // Reads one digit, so the test works for at most ten threads. The thread number stands in
        // the line number's place and also picks the letter, so a line mixed from two threads
        // can't match.
        int t = line[at + 3] - '0';
        EXPECT_EQ(" w:" + std::to_string(t) + " thread" + std::to_string(t) + ":" +
                      std::string(100, static_cast<char>('a' + t)),
                  line.substr(at));
    }
}

TEST_F(FileLogDevTest, TooLongTextsAreDroppedWhole)
{
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    // The first length that is refused: a text must be shorter than kDefaultBufferSize - 100. One
    // character less is written, and nothing is ever cut to fit.
    std::string longText(CLogger::kDefaultBufferSize - 100, 'x');
    dev.Write("f", 1, E_ERROR, longText.c_str());
    EXPECT_EQ("", TempDir::Read(Day("LogDef.log")));
    longText.pop_back();
    dev.Write("f", 1, E_ERROR, longText.c_str());
    EXPECT_NE("", TempDir::Read(Day("LogDef.log")));
}

TEST_F(FileLogDevTest, MissingFolderIsMadeAndEveryLineKept)
{
    cfg.SetProperty("path", dir.Path() + "/absent/log");
    ASSERT_EQ(0, dev.Init(&cfg));
    // Init reports the size limit; clearing that message lets the last check prove that making
    // folders is silent.
    messages.clear();
    EXPECT_EQ(0, dev.Open());
    dev.Write("f", 1, E_ERROR, "first");
    const std::string file = dir.Path() + "/absent/log/2026-01-31/LogDef.log";
    EXPECT_NE(std::string::npos, TempDir::Read(file).find("first"));
    // The folder removed while running: the next open makes it again.
    dev.Close();
    // rmdir removes empty directories only, hence the order file, day folder, log folder.
    ASSERT_EQ(0, std::remove(file.c_str()));
    ASSERT_EQ(0, ::rmdir((dir.Path() + "/absent/log/2026-01-31").c_str()));
    ASSERT_EQ(0, ::rmdir((dir.Path() + "/absent/log").c_str()));
    // Write after Close opens the file again without a call to Open and rebuilds both removed
    // folders.
    dev.Write("f", 2, E_ERROR, "second");
    EXPECT_NE(std::string::npos, TempDir::Read(file).find("second"));
    // front() is evaluated only when the check fails, that is, when the list has an element.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(FileLogDevTest, InitWithoutLevelsAssignsNoFile)
{
    CConfigImpl noLevels;
    CFileLogDev d;
    ::testing::internal::CaptureStdout();
    // Stdout is captured around this call to keep its output out of the test log. A non-fatal
    // check is used so that the capture is ended even on failure.
    EXPECT_EQ(-1, d.Init(&noLevels));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("", d.PathOfLevel(E_ERROR));
}

// The device made by the logger uses the real date, so the path comes from PathOfLevel rather than
// from a fixed day.
TEST(FileLogDevThroughLogger, LogPktMasksPacketFieldsInTheFile)
{
    TempDir dir;
    CStartupOutput::SetSink([](const std::string&) {});
    CConfigImpl cfg;
    cfg.SetProperty("type", "f");
    cfg.SetProperty("f.device", "file");
    cfg.SetProperty("f.level", "E_DEBUG");
    cfg.SetProperty("f.path", dir.Path());
    cfg.SetProperty("sensitive_words", "5101:acct_no");
    CLogger logger;
    ASSERT_EQ(0, logger.Init(&cfg));
    logger.Start();
    // The fields arrive through "%s", so masking has to run on the formatted text. acct_no is
    // hidden because it is configured for 5101, user_pwd without any configuration, and amt stays
    // readable.
    logger.LogPkt("CBusiMgr::Send", 7, E_DEBUG, 0, "5101", "send %s", "#acct_no=62220#user_pwd=x#amt=5#");
    CStartupOutput::SetSink(nullptr);
    auto* file = static_cast<CFileLogDev*>(logger.Devices().at(0));
    std::string content = TempDir::Read(file->PathOfLevel(E_DEBUG));
    EXPECT_NE(std::string::npos,
              content.find(" E_DEBUG CBusiMgr::Send:7 send #acct_no=******#user_pwd=******#amt=5#\n"))
        << content;
}

} // namespace

// Threads that write while another one switches the file to a fresh one meet
// on the file record; it is only looked at under the device's lock.
TEST_F(FileLogDevTest, RotationWhileOtherThreadsWriteLosesNoLine)
{
    // With lines of over 330 bytes, 200 of them cross the 1024-byte limit again and again while
    // the other threads are writing.
    cfg.SetProperty("maxsize", "1");
    ASSERT_EQ(0, dev.Init(&cfg));
    ASSERT_EQ(0, dev.Open());
    const int threads = 4, perThread = 50;
    const std::string payload(300, 'r');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // t * perThread + i gives each line its own number from 0 to 199, for example 3 * 50 +
            // 49 = 199, so the size of the set below counts the surviving lines.
            for (int i = 0; i < perThread; ++i)
                dev.Write("r", 1, E_ERROR, (std::to_string(t * perThread + i) + ":" + payload).c_str());
        });
    }
    for (auto& w : workers)
        w.join();
    std::set<int> seen;
    for (const std::string& name : FilesIn(dir.Path() + "/2026-01-31")) {
        for (const std::string& line : Split("\n", TempDir::Read(Day(name.c_str())))) {
            std::size_t head = line.find(" r:1 ");
            ASSERT_NE(std::string::npos, head) << line;
            seen.insert(StrToInt(line.substr(head + 5), 10));
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(threads * perThread), seen.size());
}
