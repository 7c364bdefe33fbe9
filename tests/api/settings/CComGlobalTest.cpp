/*
 * Checks how CComGlobal reads the log limit from the configuration and how FormatPktLog applies
 * it. Each test fills a CConfigImpl, hands it to Init and looks at the result; a later Init
 * replaces the limit.
 */
#include "api/settings/CComGlobal.h"

#include <gtest/gtest.h>

#include "framework/config/CConfigImpl.h"

namespace {

int MaxLogTextFor(const char* value)
{
    CConfigImpl cfg;
    if (value != nullptr) {
        cfg.SetProperty("max_log_text", value);
    }
    CComGlobal com;
    com.Init(&cfg);
    return com.MaxLogText();
}

TEST(CComGlobal, MaxLogTextHasAFloorOf1000)
{
    EXPECT_EQ(1000, MaxLogTextFor(nullptr));
    EXPECT_EQ(1000, MaxLogTextFor("500"));
    // Text that is not a number ends at the floor, like a value that is too small.
    EXPECT_EQ(1000, MaxLogTextFor("abc"));
    EXPECT_EQ(20000, MaxLogTextFor("20000"));
}

TEST(CComGlobal, LongPacketIsCutToTheLimit)
{
    const std::string data(5000, 'x');
    const std::string prefix = "0123456789";
    CConfigImpl cfg;
    cfg.SetProperty("max_log_text", "9999");
    CComGlobal com;
    com.Init(&cfg);
    EXPECT_EQ(prefix + " " + data, com.FormatPktLog(data.data(), 5000, prefix.c_str()));

    cfg.SetProperty("max_log_text", "1000");
    com.Init(&cfg);
    // The line has 10 characters of prefix, 26 of length notes and 949 of data: 985, within the
    // limit of 1000.
    EXPECT_EQ(prefix + " OrgLen[5000] LogLen[949] " + data.substr(0, 949),
              com.FormatPktLog(data.data(), 5000, prefix.c_str()));
}

TEST(CComGlobal, ShortPacketEndsAtItsFirstNul)
{
    CComGlobal com;
    const char data[] = {'a', 'b', '\0', 'c'};
    EXPECT_EQ("p ab", com.FormatPktLog(data, 4, "p"));
    EXPECT_EQ("p ", com.FormatPktLog(nullptr, 10, "p"));
}

}  // namespace
