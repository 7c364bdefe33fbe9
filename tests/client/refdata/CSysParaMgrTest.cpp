/*
 * Queries system parameters through message 9030 and checks which answers are remembered. A
 * refusal or an answer without rows yields the default and is asked again next time, while a row
 * is kept for good, even when its value is empty.
 */
#include "tests/client/session/SessionTestSupport.h"

#include "client/refdata/CSysParaMgr.h"

#include <gtest/gtest.h>

TEST(SystemParameters, KeptOnceFetchedAndAskedAgainWhileUnknown)
{
    FakeCommHandler fake;
    MessageWatch messages;
    CSysParaMgr params;
    // A leftover text, so that the failed query must visibly overwrite it with the default.
    std::string value = "stale";

    // The server does not know the name: the default, a failure message, and
    // the next call asks again.
    fake.answers["9030"] = {0, "EBZ00001", ""};
    EXPECT_EQ(params.QueryPara(value, "ClientTraderAutoLogoutInvTime", "0"), -1);
    EXPECT_EQ(value, "0");
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_NE((messages.Added()[0].title + messages.Added()[0].content).find("查询参数失败"), std::string::npos);
    fake.answers["9030"] = {0, "00000000", "#rsp_msg=ok#"};
    EXPECT_EQ(params.QueryPara(value, "ClientTraderAutoLogoutInvTime", "0"), -1) << "an answer without rows";
    EXPECT_EQ(fake.Requests().size(), 2u);
    const StrMap sent = fake.Requests()[0].fields;
    EXPECT_EQ(sent.GetValue("oper_flag"), "1");
    EXPECT_EQ(sent.GetValue("para_id"), "ClientTraderAutoLogoutInvTime");
    for (const char* key : {"para_type", "para_desc", "para_value"})
        EXPECT_TRUE(sent.count(key) && sent.GetValue(key).empty()) << key;

    // A row is kept, also with an empty value; the first row wins.
    fake.answers["9030"] = {0, "00000000", "#rsp_msg=ok#htm_para_info=para_id｜para_value｜∧xˇ30ˇ｜yˇ45ˇ｜∧#"};
    EXPECT_EQ(params.QueryPara(value, "ClientTraderAutoLogoutInvTime", "0"), 0);
    EXPECT_EQ(value, "30");
    // The row lacks the para_value column, which reads as an empty value: the parameter counts as
    // known, so "dflt" is not used.
    fake.answers["9030"] = {0, "00000000", "#rsp_msg=ok#htm_para_info=para_id｜∧TakeManPcGˇ｜∧#"};
    EXPECT_EQ(params.GetParaValue("TakeManPcG", "dflt"), "");
    fake.answers["9030"] = {-1, "API00001", ""};
    EXPECT_EQ(params.GetParaValue("ClientTraderAutoLogoutInvTime", "0"), "30");
    EXPECT_EQ(params.GetParaValue("TakeManPcG", "dflt"), "");
    // Two failed tries and one success for the first name plus one for TakeManPcG make 4; the two
    // calls after the server began to refuse add nothing.
    EXPECT_EQ(fake.Requests().size(), 4u) << "kept values ask nothing";
}
