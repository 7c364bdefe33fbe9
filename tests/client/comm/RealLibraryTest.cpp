// The binding against the real VantorApi next to the program: "0001" from the
// library's own settings file, inner commands, then the release.
#ifdef HAVE_REAL_VANTORAPI

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/settings/CSysConfig.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(RealVantorApi, BindsInitialisesAndReleases)
{
    TempDir dir;
    // The library reads Api.cfg from its current directory.
    dir.Write("Api.cfg", "session_timeout=-1\nlogger.type=console\nlogger.console.device=console\n"
                         "logger.console.level=E_CRITICAL\n");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Dir().c_str()), 0);

    CSysConfig::Instance().Load(KORVANE_BIN_DIR);
    CCommHandler& handler = CCommHandler::Instance();
    handler.ResetForTest();
    EXPECT_EQ(handler.LibraryPath(), std::string(KORVANE_BIN_DIR) + "/libVantorApi.so");
    CallContext params;
    params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
    StrRecord2 result;
    const int rc = handler.Init(result, params);
    if (rc != 0 && result.rsp_msg.find("重复初始化") != std::string::npos) {
        // The library initialises once per process: an earlier test of this run
        // (the end-to-end broadcast test) already did. Run alone, this one binds.
        handler.ResetForTest();
        ASSERT_EQ(chdir(previous), 0);
        GTEST_SKIP() << "VantorApi was initialised by an earlier test in this process";
    }
    EXPECT_EQ(rc, 0) << result.rsp_msg;
    EXPECT_TRUE(handler.IsBound());
    EXPECT_EQ(handler.Release(), 0);

    CBroadcastReciver::Instance().StopAndJoin();
    handler.ResetForTest();
    ASSERT_EQ(chdir(previous), 0);
}

#endif
