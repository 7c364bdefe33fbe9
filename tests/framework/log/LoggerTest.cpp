/*
 * Checks the logger from configuration to delivered line: which devices Init creates, which levels
 * pass, how long texts are cut and how secrets are masked. Most tests use a network device,
 * because its subscribers receive the lines in memory; the order there is Init, Subscribe, Start,
 * Log. Start-up messages go to a sink that a capture object installs and removes. The network
 * device and the sensitive filter are also tested alone, without a logger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogDevice.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"
#include "framework/log/CSensitiveFilter.h"
#include "framework/util/CStartupOutput.h"

namespace {

using List = std::vector<std::string>;

// Text() searches for the colon from index 20, just past the 19-character stamp and its blank, so
// the colons in the time are skipped and the one after the level is found.
class Collector : public CLogSubscriber
{
public:
    void OnLogLine(const std::string& line) override { lines.push_back(line); }
    // The text after "YYYY-MM-DD HH:MM:SS LEVEL:".
    std::string Text(std::size_t i) const { return lines.at(i).substr(lines.at(i).find(':', 20) + 1); }
    List lines;
};

// Captures what the framework writes at start-up instead of the standard output.
class StartupCapture
{
public:
    StartupCapture()
    {
        // The sink keeps a pointer to this object, so the destructor has to remove it before the
        // list goes away.
        CStartupOutput::SetSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~StartupCapture() { CStartupOutput::SetSink(nullptr); }
    List lines;
};

// A logger with one network device whose lines the test collects.
class NetLogger : public ::testing::Test
{
protected:
    // Returns void because the ASSERT macros need that; a failure in here ends Build, not the
    // calling test. Start is left to the tests, so that one of them can log before it.
    void Build(const std::string& levels)
    {
        cfg.SetProperty("type", "net");
        cfg.SetProperty("net.device", "netlog");
        cfg.SetProperty("net.level", levels);
        ASSERT_EQ(0, logger.Init(cfg.GetSubCfg("")));
        ASSERT_EQ(1u, logger.Devices().size());
        static_cast<CNetLogDev*>(logger.Devices()[0])->Subscribe(&collector);
    }
    CConfigImpl cfg;
    CLogger logger;
    Collector collector;
    StartupCapture startup;
};

TEST(Logger, InitWithoutDeviceListFails)
{
    for (const char* value : {"", "  "}) {
        StartupCapture cap;
        CConfigImpl cfg;
        // The empty value stands for a property that is never set; the blank one is set but lists
        // no device.
        if (*value)
            cfg.SetProperty("type", value);
        CLogger logger;
        EXPECT_EQ(-1, logger.Init(&cfg));
        EXPECT_EQ((List{"日志配置项错误"}), cap.lines);
    }
}

TEST(Logger, InitReportsUnknownAndUnconfiguredDevices)
{
    StartupCapture cap;
    CConfigImpl cfg;
    // Three ways to fail: a has no device entry, b names an unknown type, and c has a known type
    // but no levels. None of them makes Init fail as a whole.
    cfg.SetProperty("type", "a, b, c");
    cfg.SetProperty("b.device", "printer");
    cfg.SetProperty("c.device", "console");
    CLogger logger;
    ::testing::internal::CaptureStdout(); // the console device's level error goes to stdout
    EXPECT_EQ(0, logger.Init(&cfg));
    std::string out = ::testing::internal::GetCapturedStdout();
    // The count comes first, then each device's name followed by its complaint. For a the type in
    // the message is empty.
    EXPECT_EQ((List{"3个日志设备", "日志设备a", "目前不支持类型为的日志设备", "日志设备b",
                    "目前不支持类型为printer的日志设备", "日志设备c", "日志设备c初始化失败"}),
              cap.lines);
    EXPECT_EQ("日志级别配置错误\n", out);
    EXPECT_EQ(1u, logger.Devices().size()); // the failed device stays listed
}

TEST_F(NetLogger, LevelListEnablesExactlyTheNamedLevels)
{
    // The last name is misspelled on purpose: it is skipped without failing Init or enabling a
    // level. Of the numbers 0 to 9 tried below, only 1 and 7 get through.
    Build("E_ERROR, E_DEBUG, E_WARNIG");
    logger.Start();
    for (int level = 0; level <= 9; ++level)
        logger.Log("f", 1, level, 0, "level %d", level);
    ASSERT_EQ(2u, collector.lines.size());
    EXPECT_NE(std::string::npos, collector.lines[0].find(" E_ERROR:level 1"));
    EXPECT_NE(std::string::npos, collector.lines[1].find(" E_DEBUG:level 7"));
}

TEST_F(NetLogger, NothingIsWrittenBeforeStartAndTheResultComesBack)
{
    Build("E_ERROR");
    // Log hands back its fourth argument whether or not a line is written, so callers can log and
    // return a result in one statement. The call with 42 shows the same for a disabled level.
    EXPECT_EQ(-7, logger.Log("f", 1, E_ERROR, -7, "early"));
    EXPECT_TRUE(collector.lines.empty());
    EXPECT_EQ(0, logger.Start());
    EXPECT_EQ("启动日志", startup.lines.back());
    EXPECT_EQ(5, logger.Log("f", 1, E_ERROR, 5, "late %s", "x"));
    EXPECT_EQ(42, logger.Log("f", 1, E_DEBUG, 42, "not enabled"));
    ASSERT_EQ(1u, collector.lines.size());
    EXPECT_EQ("late x", collector.Text(0));
}

TEST_F(NetLogger, LongTextsAreCutToTheBuffer)
{
    Build("E_ERROR");
    logger.Start();
    // Has to be longer than the default buffer for the cut to show; what arrives is one character
    // less than the buffer size.
    std::string big(20000, 'x');
    logger.Log("f", 1, E_ERROR, 0, "%s", big.c_str());
    ASSERT_EQ(1u, collector.lines.size());
    EXPECT_EQ(CLogger::kDefaultBufferSize - 1, collector.Text(0).size());
}

TEST_F(NetLogger, PasswordFieldsNeverReachADeviceInTheClear)
{
    Build("E_ERROR");
    logger.Start();
    // The secrets come in as arguments, so masking must follow formatting. No sensitive words are
    // configured here.
    logger.Log("f", 1, E_ERROR, 0, "req #user_id=u1#user_pwd=%s#ch_user_pwd=%s#", "secret", "digest");
    // random_num ends the text without a closing "#" and is still masked.
    logger.LogPkt("f", 1, E_ERROR, 0, "8001", "#proxy_password=p#session_key=k#random_num=%d", 1234);
    ASSERT_EQ(2u, collector.lines.size());
    EXPECT_EQ("req #user_id=u1#user_pwd=******#ch_user_pwd=******#", collector.Text(0));
    EXPECT_EQ("#proxy_password=******#session_key=******#random_num=******", collector.Text(1));
}

TEST(LogDevice, LevelNamesAndTimeStamp)
{
    EXPECT_STREQ("E_CRITICAL", CLogDevice::LevelName(0));
    EXPECT_STREQ("E_STATICS", CLogDevice::LevelName(8));
    // Numbers on either side of 0 to 8 give a fixed name instead of an access outside the names.
    EXPECT_STREQ("E_UNKNOWN", CLogDevice::LevelName(9));
    EXPECT_STREQ("E_UNKNOWN", CLogDevice::LevelName(-1));
    EXPECT_EQ(E_DEBUG, CLogDevice::LevelFromName("E_DEBUG"));
    // Names are matched with regard to case; an unknown one gives E_NOLEVEL.
    EXPECT_EQ(E_NOLEVEL, CLogDevice::LevelFromName("e_debug"));
    std::string stamp = CLogDevice::TimeStamp();
    ASSERT_EQ(19u, stamp.size());
    EXPECT_EQ('-', stamp[4]);
    EXPECT_EQ(' ', stamp[10]);
    EXPECT_EQ(':', stamp[16]);
}

TEST(ConsoleLogDev, PrintsTimeLevelAndTextOnly)
{
    StartupCapture cap;
    CConfigImpl cfg;
    cfg.SetProperty("type", "con");
    cfg.SetProperty("con.device", "console");
    cfg.SetProperty("con.level", "E_NOTICE");
    CLogger logger;
    ASSERT_EQ(0, logger.Init(&cfg));
    logger.Start();
    ::testing::internal::CaptureStdout();
    logger.Log("Func", 12, E_NOTICE, 0, "hello %d", 3);
    logger.Log("Func", 12, E_ERROR, 0, "hidden");
    std::string out = ::testing::internal::GetCapturedStdout();
    // 19 characters of stamp plus 18 for " E_NOTICE hello 3\n". Unlike the file device, the
    // console prints neither function nor line number.
    ASSERT_EQ(37u, out.size()) << out;
    EXPECT_EQ(" E_NOTICE hello 3\n", out.substr(19));
}

TEST(NetLogDev, SubscribersAreListedOnce)
{
    CNetLogDev dev;
    CConfigImpl cfg;
    cfg.SetProperty("level", "E_ERROR");
    ASSERT_EQ(0, dev.Init(&cfg));
    Collector a, b;
    dev.Subscribe(&a);
    // The second call must neither double the delivery nor require a second Unsubscribe: a
    // receives "one" once and nothing after it is removed.
    dev.Subscribe(&a);
    dev.Subscribe(&b);
    dev.Write("f", 1, E_ERROR, "one");
    dev.Unsubscribe(&a);
    dev.Write("f", 1, E_ERROR, "two");
    EXPECT_EQ(1u, a.lines.size());
    EXPECT_EQ(2u, b.lines.size());
    EXPECT_EQ("two", b.Text(1));
}

struct MaskCase
{
    const char* code;
    std::string in;
    std::string out;
};

TEST(SensitiveFilter, MasksConfiguredFieldsEverywhereTheyStand)
{
    CConfigImpl cfg;
    // "^" separates records, ":" the packet code from its fields, "," the fields. The records for
    // 3003 and 4004 name no field and are ignored without harming the others.
    cfg.SetProperty("sensitive_words", "1001:acct_no,card^2002:phone^3003:^4004");
    CSensitiveFilter filter;
    filter.Init(&cfg);
    // Configured fields need a "#" before the name and one after the value, and an empty value
    // stays empty. In "#acct_no=1#acct_no=2#" the middle "#" closes one field and opens the next,
    // so both are masked.
    const MaskCase cases[] = {
        {"1001", "#acct_no=123#x=1#card=9#", "#acct_no=******#x=1#card=******#"},
        {"1001", "#a=1#acct_no=1#acct_no=2#", "#a=1#acct_no=******#acct_no=******#"},
        {"1001", "#x=1#acct_no=123", "#x=1#acct_no=123"}, // no closing "#"
        {"1001", "acct_no=123#", "acct_no=123#"},         // no leading "#"
        {"1001", "#acct_no=#", "#acct_no=#"},
        {"2002", "#phone=138#acct_no=1#", "#phone=******#acct_no=1#"},
        {"3003", "#phone=138#", "#phone=138#"}, // record without fields is ignored
        {"", "#acct_no=1#", "#acct_no=1#"},
        {"9999", "#acct_no=1#", "#acct_no=1#"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        // Mask changes the text in place, so each case works on a copy and c.in stays intact for
        // the failure message.
        filter.Mask(text, c.code);
        EXPECT_EQ(c.out, text) << c.code << " " << c.in;
    }
}

TEST(SensitiveFilter, MasksSecretsWithoutConfigurationAndHonoursTheReplaceWord)
{
    CConfigImpl cfg;
    cfg.SetProperty("replace_word", "xx");
    CSensitiveFilter filter;
    filter.Init(&cfg);
    EXPECT_EQ("xx", filter.ReplaceWord());
    // Built-in secrets are looser than configured ones: the name may start the text, and the value
    // ends at "#", "&", a line break or the end of the text. The whole name has to match, so
    // neither pwd nor user_pwdx is touched.
    const MaskCase cases[] = {
        {"", "#user_pwd=a#", "#user_pwd=xx#"},
        {"", "user_pwd=a#user_id=b#", "user_pwd=xx#user_id=b#"},
        {"", "#fund_pwd=1#old_ch_exch_pwd=2#exch_pwd=3", "#fund_pwd=xx#old_ch_exch_pwd=xx#exch_pwd=xx"},
        {"", "GET /?proxy_password=s3&x=1", "GET /?proxy_password=xx&x=1"},
        {"", "#session_key=K#random_num=77#", "#session_key=xx#random_num=xx#"},
        {"", "#user_id=1#user_key=123456789#user_type=2#", "#user_id=1#user_key=xx#user_type=2#"},
        {"", "#user_pwd=#", "#user_pwd=#"},
        {"", "#pwd=1#user_pwdx=2#", "#pwd=1#user_pwdx=2#"}, // not password fields
        {"1", "#user_pwd=a\r\n#b=c#", "#user_pwd=xx\r\n#b=c#"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        filter.Mask(text, c.code);
        EXPECT_EQ(c.out, text) << c.in;
    }
}

} // namespace
