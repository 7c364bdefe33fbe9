// How the OTC answers come back: the records read from the answer texts, the
// result of a success, a refusal and a failed exchange, and the system
// message each mode adds.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CommHandlerBase.h"

namespace {

using otctest::Packet;

class OtcAnswer : public ::testing::Test
{
protected:
    void Answer(const std::string& code, const std::string& text, const std::string& rspCode = "00000000",
                int result = 0)
    {
        comm.answers[code] = {result, rspCode, text};
    }

    otctest::Session session;
    FakeCommHandler comm;
};

// Answer texts and what the records read of them.
TEST_F(OtcAnswer, RecordsReadTheirFieldsAndLeaveWhatIsMissing)
{
    {
        RspI402 a;
        a.oper_flag = 4;
        UnpackAnswer(a, Packet("#rsp_msg=询价成功#client_serial_no=0000000117093009#"));
        EXPECT_EQ(a.rsp_msg, "询价成功");
        EXPECT_EQ(a.local_order_no, "") << "a missing text reads as empty";
        EXPECT_EQ(a.client_serial_no, "0000000117093009");
        EXPECT_EQ(a.oper_flag, 4) << "a missing int stays as it was";
    }
    {
        // "oper_flag" is not read from a spot or forward reply's answer.
        RspI403 a;
        UnpackAnswer(a, Packet("#rsp_msg=回复成功#oper_flag=1#local_order_no=L1#order_no=O1#client_serial_no=S1#"));
        EXPECT_EQ(a.oper_flag, 0);
        EXPECT_EQ(a.local_order_no, "L1");
        EXPECT_EQ(a.order_no, "O1");
        EXPECT_EQ(a.client_serial_no, "S1");
    }
    {
        // An end's answer holding only "rsp_msg" decodes; "oper_flag" stays 0.
        RspI410 a;
        UnpackAnswer(a, Packet("#rsp_msg=终止成功#"));
        EXPECT_EQ(a.rsp_msg, "终止成功");
        EXPECT_EQ(a.oper_flag, 0);
    }
    {
        RspI406 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#oper_flag=1#order_no=OTC28001#quote_time=093015#"));
        EXPECT_EQ(a.oper_flag, 1);
        EXPECT_EQ(a.order_no, "OTC28001");
        EXPECT_EQ(a.quote_time, "093015");
        EXPECT_EQ(a.client_serial_no, "");
    }
    {
        RspI411 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#oper_flag=1#match_no=M001#match_time=101500#"));
        EXPECT_EQ(a.match_no, "M001");
        EXPECT_EQ(a.match_time, "101500");
    }
    {
        // The own quotes, and an answer without the table: no rows.
        RspI401 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#oper_flag=1#otc_price_type=1#htm_open_price_list=" +
                               TableText({"prod_code", "bs", "price"}, {{"Au99.99_OTC", "b", "452.30"}}) + "#"));
        EXPECT_EQ(a.otc_price_type, "1");
        ASSERT_EQ(a.htm_open_price_list.RowCount(), 1u);
        EXPECT_EQ(a.htm_open_price_list.GetString(0, "price"), "452.30");
        RspI401 none;
        UnpackAnswer(none, Packet("#rsp_msg=ok#"));
        EXPECT_EQ(none.htm_open_price_list.RowCount(), 0u);
    }
    {
        RspI426 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#oper_flag=1#order_no=O2#acct_no=1000000001#local_seq_no=3#"
                               "otc_trade_type=28#"));
        EXPECT_EQ(a.local_seq_no, "3");
        EXPECT_EQ(a.otc_trade_type, "28");
    }
}

// 0 only for a completed exchange with "00000000" or "000000". A refusal
// fills only the answer head (the texts read empty, the ints keep their
// value); a failed exchange leaves the record as the caller made it.
TEST_F(OtcAnswer, ResultsOfSuccessRefusalAndFailedExchange)
{
    const struct
    {
        const char* name;
        int result;
        const char* code;
        int expected;
        const char* localOrderNo;
        int operFlag;
    } cases[] = {
        {"success", 0, "00000000", 0, "L24010500001", 1},
        {"short success code", 0, "000000", 0, "L24010500001", 1},
        {"refusal", 0, "ERR4020", -1, "", 9},
        {"failed exchange", -1, "API00005", -1, "as-made", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer("I402", "#rsp_msg=ok#oper_flag=1#local_order_no=L24010500001#", c.code, c.result);
        RspI402 answer;
        answer.local_order_no = "as-made";
        answer.oper_flag = 9;
        ReqI402 request;
        EXPECT_EQ(OtcRequestApi::SendSfsInquiry(answer, request, "", CommHandlerBase::kNotifyNever), c.expected);
        EXPECT_EQ(answer.rsp_code, c.code);
        EXPECT_EQ(answer.local_order_no, c.localOrderNo);
        EXPECT_EQ(answer.oper_flag, c.operFlag);
    }
}

// Mode 0 reports success and failure, mode 2 failure only, mode 3 nothing:
// one message of kind 10 that pops up, with the caption and the outcome word,
// and "提示信息：" with the answer's message. An empty caption leaves the word.
TEST_F(OtcAnswer, SystemMessagesFollowTheMode)
{
    const struct
    {
        const char* code;
        int mode;
        const char* caption;
        const char* outcome; // nullptr: no message
    } cases[] = {
        {"00000000", CommHandlerBase::kNotifyAlways, "即远期询价", "即远期询价成功"},
        {"ERR4020", CommHandlerBase::kNotifyAlways, "即远期询价", "即远期询价失败"},
        {"00000000", CommHandlerBase::kNotifyFailure, "即远期询价", nullptr},
        {"ERR4020", CommHandlerBase::kNotifyFailure, "", "失败"},
        {"00000000", CommHandlerBase::kNotifyNever, "即远期询价", nullptr},
        {"ERR4020", CommHandlerBase::kNotifyNever, "即远期询价", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " mode " + std::to_string(c.mode));
        Answer("I402", "#rsp_msg=对手方席位无效#", c.code);
        MessageWatch messages;
        ReqI402 request;
        RspI402 answer;
        OtcRequestApi::SendSfsInquiry(answer, request, c.caption, c.mode);
        const std::vector<SysMsgInfo> added = messages.Added();
        if (!c.outcome) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].content, c.outcome);
        EXPECT_EQ(added[0].title, c.code == std::string("00000000") ? "提示信息：对手方席位无效" : "提示信息：refused");
        EXPECT_EQ(added[0].kind, 10);
        EXPECT_EQ(added[0].popupMark, 1);
    }
}

} // namespace
