// The library's runtime files as shipped: settings with the link secrets and
// offline answers that read as server answers.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "api/settings/CGlobal.h"
#include "api/simulate/OfflineSim.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CRspPacket.h"

namespace {

// Reads the shipped Api.cfg and the offline Data.ini from the source tree and checks them through
// the library's own readers. Settings pass from CConfigImpl into CGlobal, whose accessors are
// compared with expected values; offline answers pass from GetIniValue into CRspPacket. A shipped
// value that is changed on purpose has to be changed here too.
const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

TEST(ShippedFiles, ApiCfgHoldsTheLinkSecrets)
{
    CConfigImpl cfg;
    ASSERT_EQ(0, cfg.Load(kResources + "Api.cfg"));
    CGlobal global;
    global.Init(&cfg);
    EXPECT_EQ("650829", global.CertPassword());
    EXPECT_EQ("685913072846159037264815", global.Des3Key());
    EXPECT_EQ("90817263", global.Des3Iv());
    EXPECT_EQ("7365218807", global.RiskFrameId());
    EXPECT_EQ(global.ProgramDir() + "Simulate/Api/Data.ini", global.OfflineFile());
    EXPECT_TRUE(global.IsQuoteBrc("onRecvSpotQuotation"));
    std::vector<std::string> types;
    EXPECT_EQ(0, cfg.GetSubCfg("logger")->GetProperty("type", types));
}

TEST(ShippedFiles, ApiCfgWatchesTheBroadcastLinkAndCapsInflation)
{
    CConfigImpl cfg;
    ASSERT_EQ(0, cfg.Load(kResources + "Api.cfg"));
    // The heartbeat monitor runs only with a non-empty section.
    CConfig* monitor = cfg.GetSubCfg("BRCMON");
    ASSERT_NE(nullptr, monitor);
    std::string timeOut, action;
    ASSERT_EQ(0, monitor->GetProperty("time_out", timeOut));
    EXPECT_GT(std::stoi(timeOut), 3) << "longer than one heartbeat period";
    EXPECT_LE(std::stoi(timeOut), 60);
    monitor->GetProperty("time_out_action", action);
    // The result of GetProperty is not checked, so a missing action leaves the string empty, which
    // is accepted just like "R".
    EXPECT_TRUE(action.empty() || action == "R") << "a silent link is logged in again";
    CGlobal global;
    global.Init(&cfg);
    // 64u << 20 is 67108864 bytes, that is 64 MiB.
    EXPECT_EQ(64u << 20, global.MaxInflateBytes());
}

TEST(ShippedFiles, OfflineAnswersDecode)
{
    const std::string file = kResources + "Simulate/Api/Data.ini";
    for (const char* section : {"8006", "8001_1", "8002", "4061", "4041"}) {
        std::string text;
        ASSERT_EQ(0, GetIniValue(text, section, "rsp_body", file, nullptr));
        CRspPacket answer;
        ASSERT_EQ(0, answer.Decode(text, true)) << section;
        EXPECT_EQ("00000000", answer.GetRspCode()) << section;
        EXPECT_FALSE(answer.GetValue("rsp_msg").empty()) << section;
        // The first eight characters give the decimal count of the bytes after them, so a text of
        // 108 bytes must start with 00000100; stoi drops the leading zeros.
        EXPECT_EQ(std::to_string(text.size() - 8), std::to_string(std::stoi(text.substr(0, 8)))) << section;
    }
}

}  // namespace
