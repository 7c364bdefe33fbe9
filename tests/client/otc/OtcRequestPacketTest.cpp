// What the OTC operations put on the wire: every key of the record on every
// send, the facade's values over the caller's, the serial numbers, and the
// requests the core refuses to send.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CommHandlerBase.h"

#include <set>

namespace {

using otctest::OpTraits;

class OtcRequestPacket : public ::testing::Test
{
protected:
    // The session knows the gold trading code, so that no "2012" goes out.
    void SetUp() override
    {
        comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#oper_flag=7#cust_id=C000000001#"};
        ASSERT_EQ(CGlobalMgr::Instance().GetCustId(), "C000000001");
        comm.sent.clear();
    }

    const StrMap& OnlySent()
    {
        static const StrMap none;
        EXPECT_EQ(comm.sent.size(), 1u);
        return comm.sent.empty() ? none : comm.sent.back().fields;
    }

    otctest::Session session;
    FakeCommHandler comm;
};

// Written from the record tables and the facade's duties, apart from the
// descriptions: how many keys each code sends, which of them are ints, and
// which the facade writes over the caller's value.
struct CodeRow
{
    std::set<std::string> ints;
    size_t keys;
    std::set<std::string> facade;
};
const std::map<std::string, CodeRow>& ExpectedCodes()
{
    static const std::set<std::string> inquiry = {"oper_flag", "acct_no", "client_serial_no", "bourse_id"};
    static const std::set<std::string> reply = {"oper_flag", "acct_no", "bourse_id"};
    static const std::map<std::string, CodeRow> rows = {
        {"I401", {{"oper_flag"}, 13, {}}},
        {"I402", {{"oper_flag", "volume"}, 27, inquiry}},
        {"I403", {{"oper_flag"}, 16, reply}},
        {"I404", {{"oper_flag", "volume"}, 36, inquiry}},
        {"I405", {{"oper_flag"}, 17, reply}},
        {"I406", {{"oper_flag", "volume", "valid_time"}, 25, {"acct_no", "client_serial_no", "bourse_id"}}},
        {"I407", {{"oper_flag", "valid_time"}, 19, reply}},
        {"I408", {{"oper_flag", "volume"}, 27, inquiry}},
        {"I409", {{"oper_flag"}, 29, {"bourse_id"}}},
        {"I410", {{"oper_flag"}, 5, reply}},
        {"I411", {{"oper_flag"}, 10, reply}},
        {"I426", {{"oper_flag"}, 6, reply}},
        {"I111", {{"oper_flag"}, 4, {}}},
        {"I412", {{"oper_flag"}, 4, {"oper_flag", "acct_no"}}},
        {"I413", {{"oper_flag"}, 8, {"oper_flag", "acct_no"}}},
        {"I414", {{"oper_flag"}, 10, {"acct_no"}}},
        {"I415", {{"oper_flag"}, 41, {"oper_flag", "acct_no", "client_serial_no"}}},
        {"I416", {{"oper_flag", "volume"}, 31, {"client_serial_no"}}},
        {"I417", {{"oper_flag", "volume"}, 30, {"oper_flag", "acct_no", "client_serial_no"}}},
        {"I418", {{"oper_flag"}, 15, {}}},
        {"I419", {{"oper_flag"}, 11, {}}},
        {"I420", {{"oper_flag"}, 11, {}}},
        {"I421", {{"oper_flag"}, 10, {}}},
        {"I422", {{"oper_flag"}, 13, {}}},
        {"I424", {{"oper_flag"}, 4, {}}},
        {"I425", {{"oper_flag"}, 8, {}}},
        {"I427", {{"oper_flag"}, 13, {"cust_id"}}},
        {"I429", {{"oper_flag"}, 13, {}}},
        {"I430", {{"oper_flag"}, 14, {}}},
        {"I501", {{"oper_flag"}, 5, {}}},
    };
    return rows;
}

// Every code: a record whose every field the caller filled ("7" in ints,
// "c-<key>" in texts) goes out with all its keys, the caller's values where
// the facade leaves them, and the session's where it writes them; the record
// itself then holds what was sent.
TEST_F(OtcRequestPacket, EveryKeyGoesOutAndTheFacadeValuesWin)
{
    size_t codes = 0;
    otctest::ForEachOperation([&](auto op) {
        using Req = typename OpTraits<decltype(op)>::Request;
        using Rsp = typename OpTraits<decltype(op)>::Answer;
        const std::string code = Req::Desc().code;
        SCOPED_TRACE(code);
        ++codes;
        ASSERT_EQ(ExpectedCodes().count(code), 1u);
        const CodeRow& row = ExpectedCodes().at(code);
        Req request;
        for (const auto& field : Req::Desc().fields) {
            if (field.text)
                request.*field.text = std::string("c-") + field.key;
            else
                request.*field.number = 7;
        }
        comm.sent.clear();
        Rsp answer;
        ASSERT_EQ(op(answer, request, "OTC", CommHandlerBase::kNotifyNever), 0);
        const StrMap& sent = OnlySent();
        EXPECT_EQ(comm.sent.back().code, code);
        EXPECT_EQ(sent.size(), row.keys);

        std::set<std::string> ints, facade;
        for (const auto& [key, value] : sent) {
            const bool isInt = value == "7" || (key == "oper_flag" && value == "1");
            if (isInt)
                ints.insert(key);
            if (value != "7" && value != "c-" + key)
                facade.insert(key);
        }
        EXPECT_EQ(ints, row.ints);
        EXPECT_EQ(facade, row.facade);
        const std::map<std::string, std::string> facadeValues = {
            {"oper_flag", "1"},       {"acct_no", otctest::kUserId},   {"bourse_id", "01"},
            {"cust_id", "C000000001"}, {"client_serial_no", "(16)"}};
        for (const std::string& key : row.facade) {
            const std::string& value = sent.at(key);
            const std::string& expected = facadeValues.at(key);
            EXPECT_EQ(expected == "(16)" ? (value.size() == 16 ? "(16)" : value) : value, expected) << key;
        }
        // The record holds the values that went out.
        for (const auto& field : Req::Desc().fields)
            EXPECT_EQ(field.text ? request.*field.text : std::to_string(request.*field.number), sent.at(field.key))
                << field.key;
    });
    EXPECT_EQ(codes, ExpectedCodes().size());
}

// No operation asks a time-out of its own: each goes out with the handler's,
// shorter or longer than the usual 30 seconds.
TEST_F(OtcRequestPacket, EveryOperationTakesTheHandlersTimeOut)
{
    for (int seconds : {3, 59}) {
        comm.SetTimeout(seconds);
        otctest::ForEachOperation([&](auto op) {
            using Req = typename OpTraits<decltype(op)>::Request;
            using Rsp = typename OpTraits<decltype(op)>::Answer;
            SCOPED_TRACE(Req::Desc().code);
            comm.sent.clear();
            Req request;
            Rsp answer;
            op(answer, request, "OTC", CommHandlerBase::kNotifyNever);
            ASSERT_EQ(comm.sent.size(), 1u);
            EXPECT_EQ(comm.sent.back().timeout, seconds);
        });
    }
}

// The values callers leave alone go out present and empty (or 0).
TEST_F(OtcRequestPacket, FieldsNoCallerFillsGoOutEmpty)
{
    {
        // A mode "2" inquiry names the price, a mode "1" one the volume.
        ReqI402 priced;
        priced.trade_init_mode = "2";
        priced.price = "452.30";
        priced.forward_price = "1.5";
        RspI402 answer;
        OtcRequestApi::SendSfsInquiry(answer, priced, "即远期询价", CommHandlerBase::kNotifyNever);
        const StrMap sent = OnlySent();
        EXPECT_EQ(sent.size(), 27u);
        EXPECT_EQ(sent.at("volume"), "0");
        for (const char* key : {"trade_purpose_no", "orignal_order_no", "local_order_no2"})
            EXPECT_EQ(sent.at(key), "") << key;
        EXPECT_EQ(sent.at("bourse_id"), "01");
    }
    {
        comm.sent.clear();
        ReqI402 sized;
        sized.trade_init_mode = "1";
        sized.volume = 3;
        RspI402 answer;
        OtcRequestApi::SendSfsInquiry(answer, sized, "", CommHandlerBase::kNotifyNever);
        EXPECT_EQ(OnlySent().at("volume"), "3");
        EXPECT_EQ(OnlySent().at("price"), "");
        EXPECT_EQ(OnlySent().at("forward_price"), "");
    }
    {
        comm.sent.clear();
        ReqI404 swap;
        swap.trade_init_mode = "1";
        swap.volume = 2;
        RspI404 answer;
        OtcRequestApi::SendSwapInquiry(answer, swap, "", CommHandlerBase::kNotifyNever);
        EXPECT_EQ(OnlySent().at("price"), "");
        EXPECT_EQ(OnlySent().at("forward_point"), "");
    }
    {
        // An option reply as its form fills it: nineteen of twenty-nine keys empty.
        comm.sent.clear();
        ReqI409 reply;
        reply.oper_flag = 1;
        reply.acct_no = otctest::kUserId;
        reply.order_no = "OTC0001";
        reply.option_money = "3.20";
        reply.valid_time = "5";
        reply.otc_trade_type = "29";
        reply.trade_init_mode = "1";
        reply.prod_code = "Au99.99_OTC";
        reply.local_seq_no = "2";
        RspI409 answer;
        OtcRequestApi::ReplyOptionInquiry(answer, reply, "期权回复", CommHandlerBase::kNotifyNever);
        const StrMap sent = OnlySent();
        EXPECT_EQ(sent.size(), 29u);
        EXPECT_EQ(otctest::CountEmpty(sent), 19u);
        EXPECT_EQ(sent.at("oper_flag"), "1");
    }
    {
        // Operation 5 with every identifying field empty cancels all own quotes;
        // the facade adds nothing to "I401".
        comm.sent.clear();
        ReqI401 cancelAll;
        cancelAll.oper_flag = 5;
        RspI401 answer;
        OtcRequestApi::MaintainPublicQuote(answer, cancelAll, "", CommHandlerBase::kNotifyNever);
        const StrMap sent = OnlySent();
        EXPECT_EQ(sent.size(), 13u);
        EXPECT_EQ(sent.at("oper_flag"), "5");
        for (const auto& [key, value] : sent) {
            if (key != "oper_flag") {
                EXPECT_EQ(value, "") << key;
            }
        }
    }
}

// The lending inquiry keeps the form's "oper_flag"; the option reply its
// "oper_flag" and "acct_no"; every other facade field is the session's.
TEST_F(OtcRequestPacket, CallerKeepsOnlyWhatTheFacadeLeaves)
{
    ReqI406 lend;
    lend.oper_flag = 1;
    lend.acct_no = "someone-else";
    lend.client_serial_no = "mine";
    lend.bourse_id = "05";
    RspI406 lendAnswer;
    OtcRequestApi::SendLendInquiry(lendAnswer, lend, "", CommHandlerBase::kNotifyNever);
    EXPECT_EQ(OnlySent().at("oper_flag"), "1");
    EXPECT_EQ(OnlySent().at("acct_no"), otctest::kUserId);
    EXPECT_NE(OnlySent().at("client_serial_no"), "mine");
    EXPECT_EQ(OnlySent().at("bourse_id"), "01");

    comm.sent.clear();
    ReqI409 reply;
    reply.oper_flag = 3;
    reply.acct_no = "as-the-form-set-it";
    RspI409 replyAnswer;
    OtcRequestApi::ReplyOptionInquiry(replyAnswer, reply, "", CommHandlerBase::kNotifyNever);
    EXPECT_EQ(OnlySent().at("oper_flag"), "3");
    EXPECT_EQ(OnlySent().at("acct_no"), "as-the-form-set-it");
    EXPECT_EQ(OnlySent().at("bourse_id"), "01");
}

// Values of 16 characters go out unchanged, of 17 as 15, of 18 as 16 (the
// first two dropped, once); each call draws the next value, in base 16.
TEST_F(OtcRequestPacket, SerialNumbersAreCutToSixteenOnceAndCountInBaseSixteen)
{
    const struct
    {
        const char* start;
        const char* first;
    } cases[] = {
        {"1000000001170908", "1000000001170909"},
        {"10000000011709308", "000000011709309"},
        {"100000000117093008", "0000000117093009"},
        {"1000000000117093008", "00000000117093009"},
    };
    for (const auto& c : cases) {
        CTradeHandler::Instance().InitSerialNoFrom(c.start);
        EXPECT_EQ(OtcRequestApi::MakeClientSerialNo(), c.first) << c.start;
    }
    // Two inquiries, two consecutive values: "…9" is followed by "…a".
    CTradeHandler::Instance().InitSerialNoFrom("100000000117093008");
    ReqI402 first;
    ReqI408 second;
    RspI402 a1;
    RspI408 a2;
    OtcRequestApi::SendSfsInquiry(a1, first, "", CommHandlerBase::kNotifyNever);
    OtcRequestApi::SendOptionInquiry(a2, second, "", CommHandlerBase::kNotifyNever);
    ASSERT_EQ(comm.sent.size(), 2u);
    EXPECT_EQ(comm.sent[0].fields.at("client_serial_no"), "0000000117093009");
    EXPECT_EQ(comm.sent[1].fields.at("client_serial_no"), "000000011709300a");
    EXPECT_EQ(first.client_serial_no, "0000000117093009");
}

// A value holding "#" would end the pair early and smuggle fields in: the
// core refuses the request ("Loca1005") and nothing is sent.
TEST_F(OtcRequestPacket, HashInAValueIsRefusedBeforeSending)
{
    MessageWatch messages;
    ReqI402 request;
    request.remark = "x#acct_no=1";
    RspI402 answer;
    EXPECT_EQ(OtcRequestApi::SendSfsInquiry(answer, request, "即远期询价", CommHandlerBase::kNotifyAlways), -1);
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(answer.rsp_code, CommHandlerBase::kBadField);
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "即远期询价失败");
}

} // namespace
