/*
 * Pins down which packet keys are logged under a given configuration, and how field values are
 * blanked in text that goes to a log. The control tests hand string settings to
 * PktControlImpl::Configure and then ask NeedLog or NeedLogTrade about single keys; an instance
 * that was never configured answers false. The mask test compares whole strings, so a change to
 * untouched fields shows up too. The last test reads the settings from a file, where they carry
 * the LogControl prefix that GetSubCfg strips.
 */
#include "client/comm/PktControlImpl.h"
#include "client/comm/PktLogMask.h"

#include <gtest/gtest.h>

namespace {

StrMap Config(std::initializer_list<std::pair<const std::string, std::string>> values)
{
    StrMap m;
    for (const auto& v : values)
        m.Set(v.first, v.second);
    return m;
}

} // namespace

TEST(PktControl, UnconfiguredLogsNothing)
{
    PktControlImpl control;
    EXPECT_FALSE(control.NeedLog("4061"));
    EXPECT_FALSE(control.NeedLog("trade_pkt"));
}

TEST(PktControl, ModeValues)
{
    struct Case { const char* mode; const char* dflt; bool expected; };
    // Mode "a" logs despite a default of 0 and "n" refuses despite a default of 1. Only lower-case
    // "p" consults is_default_need; "P", "all" and the empty mode log nothing.
    const Case cases[] = {
        {"a", "0", true}, {"n", "1", false}, {"p", "1", true}, {"p", "0", false},
        {"P", "1", false}, {"all", "1", false}, {"", "1", false},
    };
    for (const Case& c : cases) {
        PktControlImpl control;
        control.Configure(Config({{"mode", c.mode}, {"is_default_need", c.dflt}}));
        EXPECT_EQ(control.NeedLog("3064"), c.expected) << c.mode << " " << c.dflt;
    }
}

TEST(PktControl, TagsAndKeyListsApplyInOrder)
{
    PktControlImpl control;
    // tag_order maps 4061 and 4062 to the tag, tag=order turns both on, and pkt_no_need then takes
    // 4062 out again. The quote tag is defined but not selected, so its key stays off like the
    // unlisted 3064.
    control.Configure(Config({{"mode", "p"}, {"tag_setting", "order,quote"}, {"tag_order", "4061,4062"},
                              {"tag_quote", "onRecvRtnSpotQuotation"}, {"tag", "order"},
                              {"pkt_no_need", "4062"}}));
    EXPECT_TRUE(control.NeedLog("4061"));
    EXPECT_FALSE(control.NeedLog("4062"));
    EXPECT_FALSE(control.NeedLog("3064"));
    EXPECT_FALSE(control.NeedLog("onRecvRtnSpotQuotation"));

    PktControlImpl excluded;
    // Here the default is 1: "c" has no tag and follows it, "a" is turned off through tag q, and
    // "b" is turned off the same way but brought back by pkt.
    excluded.Configure(Config({{"mode", "p"}, {"is_default_need", "1"}, {"tag_setting", "q"},
                               {"tag_q", "a,b"}, {"tag_no_need", "q"}, {"pkt", "b"}}));
    EXPECT_FALSE(excluded.NeedLog("a"));
    EXPECT_TRUE(excluded.NeedLog("b")) << "a key listed in pkt is logged even when its tag is excluded";
    EXPECT_TRUE(excluded.NeedLog("c"));
}

TEST(PktControl, LastTagMappingWins)
{
    PktControlImpl control;
    // "k" stands under both tags and belongs to "two", the later one in tag_setting, so selecting
    // "one" does not reach it.
    control.Configure(Config({{"mode", "p"}, {"tag_setting", "one,two"}, {"tag_one", "k"}, {"tag_two", "k"},
                              {"tag", "one"}}));
    EXPECT_FALSE(control.NeedLog("k"));
}

TEST(PktControl, TradeTextsNeedBothSwitchAndCode)
{
    PktControlImpl control;
    control.Configure(Config({{"mode", "p"}, {"pkt", "trade_pkt"}}));
    EXPECT_FALSE(control.NeedLogTrade("4061"));
    PktControlImpl both;
    both.Configure(Config({{"mode", "p"}, {"pkt", "trade_pkt,4061"}}));
    EXPECT_TRUE(both.NeedLogTrade("4061"));
    EXPECT_FALSE(both.NeedLogTrade("4062"));
}

TEST(PktLogMask, MasksSecretsAndKeepsEverythingElse)
{
    // The mask has six stars whatever the length of the value, so the length does not leak into
    // the log.
    EXPECT_EQ(PktLogMask::Mask("#user_id=u1#user_pwd=e10adc3949ba59ab#ch_user_pwd=abc#random_num=1234#"),
              "#user_id=u1#user_pwd=******#ch_user_pwd=******#random_num=******#");
    // An empty password stays empty, and psw_enc and qjbpassword_flag keep their values although
    // their names resemble the masked ones.
    EXPECT_EQ(PktLogMask::Mask("00000040#session_key=k1#fund_pwd=#psw_enc=1#qjbpassword_flag=1#"),
              "00000040#session_key=******#fund_pwd=#psw_enc=1#qjbpassword_flag=1#");
    EXPECT_EQ(PktLogMask::Mask("#exch_pwd=abc"), "#exch_pwd=******");
    EXPECT_EQ(PktLogMask::Mask("#a=1##b=2=3#c#"), "#a=1##b=2=3#c#");
    EXPECT_EQ(PktLogMask::Mask(""), "");
}

#include "framework/config/CConfigImpl.h"

#include "TempDir.h"

TEST(PktControl, ReadsTheLogControlSubTreeOfLogCfg)
{
    TempDir dir;
    const std::string path = dir.Write("log.cfg",
        "LogControl.mode=p\nLogControl.tag_setting=order\nLogControl.tag_order=4061,4062\n"
        "LogControl.tag=order\nLogControl.pkt=trade_pkt\n");
    CConfigImpl cfg;
    ASSERT_EQ(cfg.Load(path), 0);
    PktControlImpl control;
    EXPECT_EQ(control.Configure(cfg.GetSubCfg("LogControl")), 0);
    // The switch trade_pkt comes from pkt and 4062 from the selected tag, so the two conditions
    // may be met by different settings.
    EXPECT_TRUE(control.NeedLogTrade("4062"));
    EXPECT_FALSE(control.NeedLogTrade("3064"));
}
