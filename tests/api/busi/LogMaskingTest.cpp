// Passwords, their digests and proxy passwords never reach the log.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApiTestUtil.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"
#include "framework/util/Md5.h"

namespace {

// Drives an offline session with secrets in several fields, collects the log lines that come out,
// and searches them for the plain text and its digest.
TEST(LogMasking, PasswordsNeverReachTheLog)
{
    // The logger is shared by the whole process, so one started earlier may lack the net device
    // that Api.cfg below asks for.
    if (CLogger::Instance()->IsStarted()) {
        GTEST_SKIP() << "the process logger was started by an earlier test";
    }
    ScopedTempDir dir;
    dir.Write("Api.cfg",
              "session_timeout=-1\n"
              "offline_file=" + dir.Path() + "/Data.ini\n"
              "logger.type=net\n"
              "logger.net.device=netlog\n"
              "logger.net.level=E_CRITICAL,E_ERROR,E_WARNING,E_NOTICE,E_SYSINFO,E_PROINFO,E_APPINFO,E_DEBUG\n");
    dir.Write("Data.ini", "[8006]\nrsp_body=" + ServerAnswer("00000000", "rsp_msg=ok#") + "\n[2022]\nrsp_body=" +
                              ServerAnswer("00000000", "rsp_msg=ok#") + "\n");
    CGlobal global;
    CComGlobal com;
    CBusiMgr mgr(global, com);
    const std::string init = "#ip_info=h:1#is_offline=1#encrypt_mode=C#proxy_password=ProxySecret9#";
    ASSERT_EQ(0, Call(mgr, "", "0001", init).result);

    LineCollector collector;
    // The device is looked up only after the first "0001", so that call's own lines are not
    // collected; the repeat below covers them.
    CNetLogDev* net = ProcessNetLogDevice();
    ASSERT_NE(nullptr, net);
    net->Subscribe(&collector);

    const std::string pwd = "Secret123";
    Call(mgr, "", "0001", init);  // logged again, refused as a repeat
    Call(mgr, "n", "8006", "user_pwd=" + pwd + "#user_id=u#user_type=1#term_type=03#", 1);
    Call(mgr, "n", "2022", "#exch_pwd=" + pwd + "#old_fund_pwd=" + pwd + "#", 2);
    // Without a closing "#" the password is the last thing in the body, a case that masking up to
    // the next "#" would miss.
    Call(mgr, "n", "3101", "#fund_pwd=" + pwd, 2);
    // The collector is a local object and must be off the device before it is destroyed.
    net->Unsubscribe(&collector);

    const std::vector<std::string> lines = collector.Lines();
    // With no lines collected the loop would check nothing and the test would pass emptily.
    ASSERT_FALSE(lines.empty());
    const std::string md5 = Md5Hex(pwd);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::string::npos, line.find(pwd)) << line;
        EXPECT_EQ(std::string::npos, line.find(md5)) << line;
        EXPECT_EQ(std::string::npos, line.find("ProxySecret9")) << line;
    }
    Call(mgr, "", "0003", "");
}

}  // namespace
