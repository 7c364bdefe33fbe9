/*
 * Changes the process-wide settings a host program can make and checks that each one takes effect.
 * The settings come first, then a failed Load, a logger with a network device and an uninitialised
 * file device use them. The results are kept in locals, the defaults are put back, and only then
 * are the results compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CFileLogDev.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"
#include "framework/util/CStartupOutput.h"

namespace {

class Lines : public CLogSubscriber
{
public:
    void OnLogLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// The client sets these once at start-up: its own message channel, a larger
// formatting buffer, its log root and its wording for a missing file.
TEST(HostSeams, ClientSettingsReachLoggerFileDeviceAndConfiguration)
{
    std::vector<std::string> messages;
    CStartupOutput::SetSink([&](const std::string& l) { messages.push_back(l); });
    // Must exceed the 20000 characters logged below, which have to arrive uncut.
    CLogger::SetBufferSize(409600);
    CFileLogDev::SetDefaultRootName("clog");
    CConfigImpl::SetOpenFailedText("Open the configuration file failed");

    CConfigImpl cfg;
    EXPECT_EQ(-1, cfg.Load("/nonexistent/log.cfg"));
    cfg.SetProperty("type", "net");
    cfg.SetProperty("net.device", "netlog");
    cfg.SetProperty("net.level", "E_ERROR");
    CLogger logger;
    ASSERT_EQ(0, logger.Init(&cfg));
    logger.Start();
    Lines sink;
    static_cast<CNetLogDev*>(logger.Devices().at(0))->Subscribe(&sink);
    std::string big(20000, 'x');
    logger.Log("f", 1, E_ERROR, 0, "%s", big.c_str());
    // Never initialised, so RootDir() shows the default root name with "/" added.
    CFileLogDev file;
    std::string root = file.RootDir();

    // Restored ahead of the closing checks, because a failing ASSERT leaves the test at once and
    // later tests would inherit the settings. The sink also refers to the local messages.
    CConfigImpl::SetOpenFailedText("打开配置文件失败");
    CFileLogDev::SetDefaultRootName("log");
    CLogger::SetBufferSize(CLogger::kDefaultBufferSize);
    CStartupOutput::SetSink(nullptr);

    ASSERT_EQ(1u, sink.lines.size());
    EXPECT_NE(std::string::npos, sink.lines[0].find(big));
    EXPECT_EQ("clog/", root);
    ASSERT_GE(messages.size(), 2u);
    // Wording and path are joined without a separator. Init adds messages of its own in between,
    // so only the first and the last are compared.
    EXPECT_EQ("Open the configuration file failed/nonexistent/log.cfg", messages[0]);
    EXPECT_EQ("启动日志", messages.back());
}

} // namespace
