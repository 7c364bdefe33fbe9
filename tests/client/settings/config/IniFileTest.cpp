/*
 * Tests the INI reading and writing functions on real files in a temporary folder made anew for
 * each test. A test typically sets up exact bytes with WriteFile, calls the IniPut functions, then
 * compares the raw bytes through ReadFile or a value through Get. Others run two threads or a
 * forked child on one file, so that lost keys, half-done replacements and left-over files show up;
 * DirEntries then checks what remains in the folder. Forked children end on their own or by a
 * kill, and the parent collects them with WaitForChild.
 */
#include "client/settings/IniFile.h"

#include "SettingsLogCapture.h"
#include "tests/client/ChildWait.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Reaps a child writer that must end on its own: child once it did, else
// (after 30 s, far beyond what its writes take) -1 and a test failure, the
// child killed.
pid_t WaitForChild(pid_t child, int* status)
{
    if (testsupport::ReapChildWithin(child, 30000, *status))
        return child;
    // SIGKILL cannot be caught or ignored, so the wait after it ends although it has no time
    // limit; it also collects the child, which would otherwise stay behind as a zombie.
    kill(child, SIGKILL);
    waitpid(child, status, 0);
    ADD_FAILURE() << "the child writer " << child << " did not end within 30 s; killed";
    return -1;
}

class SettingsIniFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    // Binary mode keeps \r\n and \n as given, which the byte comparisons rely on. The stream
    // closes at the end of the function, so the content is out before the caller goes on.
    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The value starts as "stale" so that a reader that leaves its output alone when it finds
    // nothing cannot pass for one that clears it: the tests expect "" there.
    std::string Get(const std::string& section, const std::string& key, const std::string& path, int size = 4096)
    {
        std::string value = "stale";
        IniGetString(value, section, key, path, size);
        return value;
    }

    QStringList DirEntries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // The destructor deletes the folder with its contents. Forked children hold a copy of this
    // object, so they must leave through _exit, which runs no destructors; otherwise they would
    // delete the files the parent still uses.
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(SettingsIniFile, ReaderFollowsTheFileSyntax)
{
    const std::string path = Path("r.ini");
    WriteFile(path,
              "top=before\r\n"
              "[ System ]\r\n"
              "; comment=1\r\n"
              "# other=2\r\n"
              "no separator line\r\n"
              "Colon: 7\r\n"
              "Spaced =  value with blanks  ; and a comment\r\n"
              "Quoted=\"a;b # c \"\r\n"
              "Escaped=\"say \\\"hi\\\" and \"\"bye\"\"\"\r\n"
              "Empty=\r\n"
              "dup=first\r\n"
              "dup=second\r\n"
              "[Other]\r\n"
              "dup=other\r\n"
              "[system]\r\n"
              "late=ignored\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"", "top", "before"},
        {"system", "colon", "7"},
        {"SYSTEM", "spaced", "value with blanks"},
        {"System", "Quoted", "a;b # c "},
        {"System", "Escaped", "say \"hi\" and \"bye\""},
        {"System", "Empty", ""},
        {"System", "dup", "first"},
        {"Other", "dup", "other"},
        {"System", "late", ""},  // only the first matching section counts
        {"System", "comment", ""},
        {"System", "top", ""},
        {"Missing", "dup", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Get(c.section, c.key, path)) << c.section << "/" << c.key;

    EXPECT_EQ("valu", Get("System", "Spaced", path, 5));
    EXPECT_EQ("", Get("System", "dup", Path("missing.ini")));

    char buffer[16];
    EXPECT_EQ(3, IniGetsRaw("Nope", "k", "def", buffer, sizeof buffer, path.c_str()));
    EXPECT_STREQ("def", buffer);
    EXPECT_EQ(0, IniGetsRaw("System", nullptr, "def", buffer, sizeof buffer, path.c_str()));
}

TEST_F(SettingsIniFile, RewritesAKeyWhereItStandsAndKeepsEveryOtherByte)
{
    const std::string path = Path("w.ini");
    const std::string head = "; settings\r\n[System]\r\n";
    // The tail mixes both line ends, holds a comment after a value and stops without a final line
    // end, so a writer that tidied any of this would fail the byte comparison.
    const std::string tail = "other = 5 ; keep me\n\r\n[Next]\r\nx=1";
    WriteFile(path, head + "key=0\r\n" + tail);
    ASSERT_EQ(1, IniPutString("System", "Key", "1", path));
    EXPECT_EQ(head + "Key=1\r\n" + tail, ReadFile(path));

    WriteFile(path, head + "key=0\n" + tail);
    ASSERT_EQ(1, IniPutString("system", "KEY", "longer value", path));
    EXPECT_EQ(head + "KEY=longer value\r\n" + tail, ReadFile(path));
    EXPECT_EQ("longer value", Get("System", "key", path));
}

TEST_F(SettingsIniFile, UnchangedValueLeavesTheFileUntouched)
{
    const std::string path = Path("same.ini");
    WriteFile(path, "[System]\r\nTheme=2\r\n");
    // A time far in the past marks the file: rewriting it, or renaming a new file over it, would
    // bring a current modification time, so an unchanged st_mtime shows that no write took place.
    struct utimbuf old = {1000000000, 1000000000};
    ASSERT_EQ(0, utime(path.c_str(), &old));
    ASSERT_EQ(1, IniPutString("System", "Theme", "2", path));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(1000000000, st.st_mtime);
}

TEST_F(SettingsIniFile, NewKeysAndSectionsGoWhereTheyBelong)
{
    const std::string path = Path("n.ini");
    WriteFile(path, "[A]\r\na=1\r\n\r\n; end of A\r\n[B]\r\nb=2");
    // A section reaches up to the next header, and a new key goes to its very end; the blank line
    // and the comment therefore stay above new=x.
    ASSERT_EQ(1, IniPutString("A", "new", "x", path));
    EXPECT_EQ("[A]\r\na=1\r\n\r\n; end of A\r\nnew=x\r\n[B]\r\nb=2", ReadFile(path));

    // The last line b=2 has no line end, so one has to be added first; otherwise the file would
    // end in b=2c=3.
    ASSERT_EQ(1, IniPutString("B", "c", "3", path));
    EXPECT_EQ("[A]\r\na=1\r\n\r\n; end of A\r\nnew=x\r\n[B]\r\nb=2\r\nc=3\r\n", ReadFile(path));

    ASSERT_EQ(1, IniPutString("C", "d", "", path));
    EXPECT_EQ("[A]\r\na=1\r\n\r\n; end of A\r\nnew=x\r\n[B]\r\nb=2\r\nc=3\r\n[C]\r\nd=\r\n", ReadFile(path));

    const std::string fresh = Path("fresh.ini");
    ASSERT_EQ(1, IniPutString("Login", "UserName", "张三", fresh));
    EXPECT_EQ("[Login]\r\nUserName=张三\r\n", ReadFile(fresh));
    // A key without a section has to stand before the first header. Appended at the end, it would
    // belong to [Login].
    ASSERT_EQ(1, IniPutString("", "top", "1", fresh));
    EXPECT_EQ("top=1\r\n[Login]\r\nUserName=张三\r\n", ReadFile(fresh));
}

TEST_F(SettingsIniFile, ValuesRoundTripThroughQuotes)
{
    const std::string path = Path("q.ini");
    const char* values[] = {"a;b", "x#y", "trailing ", " leading", "tab\t", "\tlead", "say \"hi\"",
                            "01|02∧03", "", "plain"};
    for (const char* value : values) {
        ASSERT_EQ(1, IniPutString("S", "k", value, path)) << value;
        EXPECT_EQ(value, Get("S", "k", path)) << value;
    }
    IniPutString("S", "k", "a;b", path);
    EXPECT_EQ("[S]\r\nk=\"a;b\"\r\n", ReadFile(path));
}

TEST_F(SettingsIniFile, ReplacesTheFileInOneRenameAndLeavesNoTemporaryFile)
{
    const std::string path = Path("config_user.ini");
    const std::string before = "[System]\r\nSysTheme=1\r\n";
    WriteFile(path, before);
    chmod(path.c_str(), 0640);
    // An open stream stays with the old file after another is renamed over its name. Read after
    // the write, it shows the old text if the writer made a new file, and changed text if it wrote
    // in place.
    std::ifstream oldView(path, std::ios::binary);  // a reader that opened the old file

    ASSERT_EQ(1, IniPutString("System", "SysTheme", "22", path));

    std::ostringstream seen;
    seen << oldView.rdbuf();
    EXPECT_EQ(before, seen.str());  // the old file was never written over
    EXPECT_EQ("[System]\r\nSysTheme=22\r\n", ReadFile(path));
    // The replacement is a new file, whose mode would come from the umask unless the writer
    // carried it over from the old one; 0640 must survive.
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
    EXPECT_EQ(QStringList{"config_user.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, RefusesLineBreaksAndLogsFailuresWithoutTheValue)
{
    const std::string path = Path("b.ini");
    WriteFile(path, "[S]\r\nk=1\r\n");
    // Written as it stands, this value would turn into three lines and open a section [Evil]. A
    // line break in a key would split its line likewise.
    EXPECT_EQ(0, IniPutString("S", "k", "1\r\n[Evil]\r\nx=2", path));
    EXPECT_EQ(0, IniPutString("S", "k\n", "1", path));
    EXPECT_EQ("[S]\r\nk=1\r\n", ReadFile(path));

    const std::string unwritable = Path("no/such/dir/x.ini");
    SettingsLogCapture* capture = SettingsLogCapture::Get();
    ASSERT_NE(nullptr, capture);
    capture->Clear();
    EXPECT_EQ(0, IniPutString("Login", "user_key", "SecretValue123", unwritable));
    const std::string log = capture->Text();
    EXPECT_NE(std::string::npos, log.find("WIni failed!"));
    EXPECT_NE(std::string::npos, log.find("user_key"));
    EXPECT_NE(std::string::npos, log.find(unwritable));
    EXPECT_EQ(std::string::npos, log.find("SecretValue123"));
    EXPECT_EQ(QStringList{"b.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, ConcurrentWritersLoseNoKey)
{
    const std::string path = Path("c.ini");
    // A write replaces the whole file. Without a lock around reading and replacing, writer a could
    // read, writer b replace the file, and a then put back a text that lacks b's key. The results
    // are not checked here; a lost or failed write shows as a missing key after the joins.
    auto writer = [&](const char* key) {
        for (int i = 0; i < 50; ++i)
            IniPutString("S", key + std::to_string(i), std::to_string(i), path);
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(std::to_string(i), Get("S", "a" + std::to_string(i), path));
        EXPECT_EQ(std::to_string(i), Get("S", "b" + std::to_string(i), path));
    }
    EXPECT_EQ(QStringList{"c.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, TwoProgramsWritingOneFileLoseNoKey)
{
    const std::string path = Path("p.ini");
    WriteFile(path, "[S]\r\n");
    auto writer = [&](const char* key) {
        for (int i = 0; i < 40; ++i)
            IniPutString("S", key + std::to_string(i), "v", path);
    };
    // After the fork the two processes have separate memory, so an ordinary mutex inside the
    // program does not keep them apart; the writers have to exclude each other across processes.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writer("child");
        _exit(0);
    }
    writer("parent");
    int status = 0;
    ASSERT_EQ(child, WaitForChild(child, &status));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ("v", Get("S", "child" + std::to_string(i), path)) << i;
        EXPECT_EQ("v", Get("S", "parent" + std::to_string(i), path)) << i;
    }
    EXPECT_EQ(QStringList{"p.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, FileThatCannotBeReadIsNeverReplaced)
{
    const std::string path = Path("config_user.ini");
    const std::string before = "[System]\r\nSysTheme=1\r\nMaxAmt=20\r\n";
    WriteFile(path, before);
    // The writer runs as a user who may write into the folder but may not
    // read the file (root reads everything, so the child gives up its rights).
    ASSERT_EQ(0, chmod(m_dir.path().toStdString().c_str(), 0777));
    ASSERT_EQ(0, chmod(path.c_str(), 0222));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first: once the user id is dropped, the process may no longer change
        // its group. Exit code 3 means the rights could not be dropped, 0 that the write was
        // refused, 1 that it was not. A parent that is not root needs no change, since mode 0222
        // denies reading to the owner as well.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        _exit(IniPutString("System", "SysTheme", "2", path) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, WaitForChild(child, &status));
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        chmod(path.c_str(), 0644);
        GTEST_SKIP() << "this machine does not let root give up its rights";
    }
    EXPECT_EQ(0, WEXITSTATUS(status));  // refused
    ASSERT_EQ(0, chmod(path.c_str(), 0644));
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(QStringList{"config_user.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, RefusesKeysTheReaderCouldNeverFind)
{
    const std::string path = Path("k.ini");
    const std::string before = "[S]\r\nk=1\r\n";
    WriteFile(path, before);
    // Written to the file, a=b would be read as key a, #k and ;k as comments, [k as the start of a
    // header, and blanks at the ends would be trimmed. Since such a key is not found again,
    // repeated saves would append line after line.
    for (const char* key : {"a=b", "#k", ";k", "[k", " k", "k ", "k\t"}) {
        EXPECT_EQ(0, IniPutString("S", key, "v", path)) << key;
        EXPECT_EQ(0, IniPutString("S", key, "v", path)) << key;  // nothing appended on a second try either
    }
    EXPECT_EQ(0, IniPutString(" S", "k", "v", path));
    EXPECT_EQ(before, ReadFile(path));
    // Keys the reader finds are taken, also with ":" or blanks inside.
    for (const char* key : {"a:b", "a b", "k#", "k;"}) {
        // The line a:b=v has to be read as key a:b, although a colon alone also separates a key
        // from its value, as in "Colon: 7" of the first test.
        ASSERT_EQ(1, IniPutString("S", key, "v", path)) << key;
        EXPECT_EQ("v", Get("S", key, path)) << key;
    }
}

TEST_F(SettingsIniFile, SkipsAByteOrderMarkAndKeepsIt)
{
    const std::string path = Path("bom.ini");
    WriteFile(path, "\xEF\xBB\xBF[System]\r\nSysTheme=1\r\n");
    EXPECT_EQ("1", Get("System", "SysTheme", path));
    ASSERT_EQ(1, IniPutString("System", "SysTheme", "22", path));
    ASSERT_EQ(1, IniPutString("System", "Lang", "zh", path));
    ASSERT_EQ(1, IniPutString("", "top", "1", path));
    EXPECT_EQ("\xEF\xBB\xBFtop=1\r\n[System]\r\nSysTheme=22\r\nLang=zh\r\n", ReadFile(path));
    std::vector<std::pair<std::string, std::string>> entries;
    ASSERT_TRUE(IniGetSection(entries, "System", path));
    EXPECT_EQ(2u, entries.size());
}

TEST_F(SettingsIniFile, WritesSeveralKeysInOneReplacement)
{
    const std::string path = Path("ServerData.ini");
    WriteFile(path, "[Info]\r\nflag=1\r\ntable=old\r\n");
    std::ifstream oldView(path, std::ios::binary);
    ASSERT_EQ(1, IniPutValues("Info", {{"flag", ""}, {"table", "a∧b∧"}, {"extra", "x"}}, path));
    EXPECT_EQ("[Info]\r\nflag=\r\ntable=a∧b∧\r\nextra=x\r\n", ReadFile(path));
    std::ostringstream seen;
    seen << oldView.rdbuf();
    EXPECT_EQ("[Info]\r\nflag=1\r\ntable=old\r\n", seen.str());  // one rename, the old file never touched
    // One key that cannot be written refuses them all.
    EXPECT_EQ(0, IniPutValues("Info", {{"flag", "1"}, {"bad=key", "x"}}, path));
    // The key flag is valid and comes first in the refused list, yet it keeps the empty value of
    // the earlier call, so nothing of a refused list reaches the file.
    EXPECT_EQ("", Get("Info", "flag", path));
    EXPECT_EQ(QStringList{"ServerData.ini"}, DirEntries());

    // Keys of several sections, moved from one to another in one replacement;
    // a key of any section that cannot be written refuses them all.
    EXPECT_EQ(0, IniPutSections({{"Info", {{"table", ""}}}, {"New", {{"bad=key", "x"}}}}, path));
    EXPECT_EQ("a∧b∧", Get("Info", "table", path));
    ASSERT_EQ(1, IniPutSections({{"Info", {{"table", ""}}}, {"New", {{"table", "a∧b∧"}}}}, path));
    EXPECT_EQ("[Info]\r\nflag=\r\ntable=\r\nextra=x\r\n[New]\r\ntable=a∧b∧\r\n", ReadFile(path));
    EXPECT_EQ(QStringList{"ServerData.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, ATemporaryFileLeftByAKilledWriterIsReused)
{
    const std::string path = Path("ServerData.ini");
    WriteFile(path, "[Info]\r\nk=1\r\n");
    // What a writer killed before its rename leaves: the fixed temporary
    // file, perhaps half written.
    WriteFile(Path("ServerData.in~"), "[Info]\r\nk=half");
    ASSERT_EQ(1, IniPutString("Info", "k", "2", path));
    EXPECT_EQ("[Info]\r\nk=2\r\n", ReadFile(path));
    EXPECT_EQ(QStringList{"ServerData.ini"}, DirEntries());

    // A writer killed between writing and renaming, many times over, never
    // leaves more than the one temporary file.
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The length runs from 1000 to 1006, so one write differs from the next; an equal
            // value would leave the file untouched and give the kill no write to interrupt.
            for (int i = 0;; ++i)
                IniPutString("Info", "k", std::string(static_cast<size_t>(1000 + i % 7), 'x'), path);
        }
        usleep(20000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, WaitForChild(child, &status));
        EXPECT_LE(DirEntries().size(), 2);
    }
    // This write also shows that a killed child leaves no lock held that would make later writers
    // wait or fail.
    ASSERT_EQ(1, IniPutString("Info", "k", "3", path));
    EXPECT_EQ("3", Get("Info", "k", path));
    EXPECT_EQ(QStringList{"ServerData.ini"}, DirEntries());
}

TEST_F(SettingsIniFile, TwoProgramsCreatingAMissingFileLoseNoKey)
{
    // The race exists only while the file is missing, so each round uses a new name. If both
    // programs found no file and each created its own, the later rename would drop the other's
    // key.
    for (int round = 0; round < 10; ++round) {
        const std::string path = Path(("new" + std::to_string(round) + ".ini").c_str());
        int go[2];
        ASSERT_EQ(0, pipe(go));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char c;
            // With its own copy of the write end closed, the child's read returns 0 if the parent
            // goes away without sending the byte; otherwise it would wait for ever.
            close(go[1]);
            _exit(read(go[0], &c, 1) == 1 && IniPutString("System", "child", "1", path) == 1 ? 0 : 1);
        }
        close(go[0]);
        // Both start together: the child is released just before the parent writes.
        ASSERT_EQ(1, write(go[1], "x", 1));
        close(go[1]);
        ASSERT_EQ(1, IniPutString("System", "parent", "1", path));
        int status = 0;
        ASSERT_EQ(child, WaitForChild(child, &status));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ("1", Get("System", "child", path)) << round;
        EXPECT_EQ("1", Get("System", "parent", path)) << round;
    }
    EXPECT_EQ(10, DirEntries().size());
}
