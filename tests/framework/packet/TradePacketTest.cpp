/*
 * Covers the trade messages from header to body: setters fill fixed-width header fields,
 * CReqPacket puts that header before a pair-text or raw body, and CRspPacket takes an answer apart
 * into header, code and body. CTradePacket carries bytes without reading them. Many checks use
 * fixed offsets, so a changed field width shifts every field after it and breaks them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/packet/CReqPacket.h"
#include "framework/packet/CRspPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

namespace {

// The header a session uses, with one request's code and number stamped in.
TRADE_HEAD SessionHead()
{
    TRADE_HEAD h;
    // Clear comes first because a setter given an empty text leaves the field as it was, which
    // would otherwise be whatever the struct held before.
    h.Clear();
    h.SetMsgType("1");
    h.SetMsgFlag("1");
    h.SetTermType("03");
    h.SetUserType("2");
    h.SetReserved1("    ");
    h.SetBranchId("            ");
    h.SetReserved2("          ");
    h.SetReserved3("          ");
    h.SetUserId("12345678");
    h.SetTransCode("4061");
    h.SetSeqNo("00000001");
    return h;
}

TEST(TradeHead, SettersCutPadAndKeepFieldsWhenEmpty)
{
    TRADE_HEAD h;
    h.Clear();
    h.SetUserType("2");
    // The stored field is padded to its full width, while the getter returns it without the
    // blanks.
    EXPECT_EQ(std::string(h.user_type), "2 ");
    EXPECT_EQ(h.GetUserType(), "2");
    h.SetUserType("123");
    EXPECT_EQ(std::string(h.user_type), "12");
    h.SetUserId("ABCDEFGHIJKL");
    EXPECT_EQ(std::string(h.user_id), "ABCDEFGHIJ");
    h.SetUserId("abc");
    EXPECT_EQ(std::string(h.user_id), "abc       ");
    h.SetUserId("");
    EXPECT_EQ(std::string(h.user_id), "abc       ");
    h.SetSeqNo("123456789");
    EXPECT_EQ(std::string(h.seq_no), "12345678");
    h.SetBranchId(static_cast<const char*>(nullptr));
    EXPECT_EQ(std::string(h.branch_id), "");
    h.SetTermType("3");
    EXPECT_EQ(h.GetTermType(), "3");
    // Every field keeps its NUL terminator.
    h.SetReserved3("0123456789ABC");
    // Ten characters fill the field, and index 10 is the extra byte kept for the terminator.
    EXPECT_EQ(h.reserved3[10], '\0');
    EXPECT_EQ(std::string(h.reserved3), "0123456789");
}

TEST(ReqPacket, BuildsTheFixedWidthHeader)
{
    CReqPacket req;
    req.SetHead(SessionHead());
    // After the eight length digits come 8+1+4+1+2+2+10+4+12+10+10 = 64 header characters and one
    // "#", hence 65. The length does not count itself.
    const std::string expected = std::string("00000065") + "00000001" + "1" + "4061" + "1" +
                                 "03" + "2 " + "12345678  " + "    " + std::string(12, ' ') +
                                 std::string(10, ' ') + std::string(10, ' ') + "#";
    EXPECT_EQ(req.BuildText(), expected);
    EXPECT_EQ(GetRawTransCode(req.GetText()), "4061");
}

TEST(ReqPacket, RightAlignsShortFieldsAndAppendsTheBody)
{
    TRADE_HEAD h;
    h.Clear();
    h.SetTermType("3");
    h.SetTransCode("81");
    CReqPacket req;
    req.SetHead(h);
    req.SetField("oper_flag", "1");
    req.SetField("acct_no", "1001");
    int len = 0;
    const char* encoded = req.Encode(len);
    const std::string wire(encoded, static_cast<size_t>(len));
    // Eight length digits, 64 header characters, the "#", then 13 + 12 bytes for the two fields.
    // Header fields that were never set still take their full width. The length reads 64 + 1 + 25
    // = 90.
    ASSERT_EQ(wire.size(), 8u + 64u + 1u + 25u);
    EXPECT_EQ(wire.substr(0, 8), "00000090");
    // The code sits after the 8-character number and one flag. It and the terminal type are padded
    // on the left, unlike the user fields.
    EXPECT_EQ(wire.substr(8 + 9, 4), "  81");
    EXPECT_EQ(wire.substr(8 + 14, 2), " 3");
    EXPECT_EQ(wire.substr(72), "#acct_no=1001#oper_flag=1#");
}

TEST(ReqPacket, RawBodyIsSentUnchanged)
{
    CReqPacket req;
    req.SetField("ignored", "1");
    // A raw body takes the place of the fields. The packet still writes its own "#" after the
    // header, so a body that starts with "#" shows two.
    req.SetRawBody("#a=1#raw text");
    EXPECT_FALSE(req.UsesFields());
    EXPECT_EQ(req.BuildText().substr(72), "##a=1#raw text");
    EXPECT_EQ(req.ParseRawBody(), 0);
    EXPECT_EQ(req.GetValue("a"), "1");
}

std::string AnswerText(const std::string& code, const std::string& body)
{
    // An answer header is 52 characters, without the last two reserved fields of a request. The
    // code follows at 52 and the body starts at 61. The length digits are zero, yet Decode accepts
    // the text.
    std::string head = "00000000" "00000001" "1" "4061" "1" "03" "2 " "12345678  " "    " +
                       std::string(12, 'B');
    return head + code + "#" + body;
}

TEST(RspPacket, DecodesHeaderCodeAndBody)
{
    CRspPacket rsp;
    ASSERT_EQ(rsp.Decode(AnswerText("00000000", "rsp_msg=ok#acct_no=1#"), true), 0);
    EXPECT_EQ(rsp.GetRspCode(), "00000000");
    EXPECT_TRUE(rsp.IsSuccess());
    EXPECT_EQ(std::string(rsp.GetRspHead().trans_code), "4061");
    EXPECT_EQ(std::string(rsp.GetRspHead().branch_id), std::string(12, 'B'));
    EXPECT_EQ(rsp.GetText(), "rsp_msg=ok#acct_no=1#");
    EXPECT_EQ(rsp.GetValue("acct_no"), "1");

    CRspPacket noParse;
    ASSERT_EQ(noParse.Decode(AnswerText("HJ100001", "rsp_msg=x#"), false), 0);
    EXPECT_EQ(noParse.GetRspCode(), "HJ100001");
    EXPECT_FALSE(noParse.IsSuccess());
    EXPECT_EQ(noParse.FieldCount(), 0u);
}

TEST(RspPacket, ShortOrTruncatedAnswersAreRefusedOrEmpty)
{
    // The shortest accepted answer is 60 bytes, header plus code; the "#" after it may be absent
    // and the body is then empty.
    const std::string full = AnswerText("00000000", "");
    ASSERT_EQ(full.size(), 61u);
    CRspPacket rsp;
    EXPECT_EQ(rsp.Decode(full.substr(0, 59), true), -1);
    EXPECT_EQ(rsp.Decode(nullptr, 100, true), -1);
    EXPECT_EQ(rsp.Decode(full.data(), -1, true), -1);
    EXPECT_EQ(rsp.Decode(full.substr(0, 60), true), 0);
    EXPECT_EQ(rsp.GetText(), "");
    EXPECT_EQ(rsp.Decode(full, true), 0);
    EXPECT_EQ(rsp.GetText(), "");
    // A NUL inside the code ends the code, not the decode.
    std::string withNul = AnswerText("0000", "a=1#");
    // The header ends at 52 and "0000" at 56, so the four zero bytes fill the code up to its
    // eight.
    withNul.insert(56, std::string(4, '\0'));
    ASSERT_EQ(rsp.Decode(withNul, true), 0);
    EXPECT_EQ(rsp.GetRspCode(), "0000");
}

TEST(RspPacket, ResultHelpersAndRecordCopy)
{
    CRspPacket rsp;
    rsp.Decode(AnswerText("00000000", "rsp_msg=fine#a=1#b=2#"), true);
    rsp.KeepOnlyMsg();
    EXPECT_EQ(rsp.JoinFields(), "rsp_msg=fine#");
    // The "#" makes the message unwritable and the call fails, but the code has already been set.
    EXPECT_EQ(rsp.SetResult("API00018", "bad#msg"), -1);
    EXPECT_EQ(rsp.GetRspCode(), "API00018");
    EXPECT_EQ(rsp.SetResult("API00018", "报文解析错误"), 0);

    struct { std::string code, body; } info;
    rsp.ToRspInfo(info, true);
    EXPECT_EQ(info.code, "API00018");
    EXPECT_EQ(info.body, "rsp_msg=报文解析错误#");
    // With true the body is joined from the current fields; with false it is the body text as
    // received, untouched by KeepOnlyMsg and SetResult.
    rsp.ToRspInfo(info, false);
    EXPECT_EQ(info.body, "rsp_msg=fine#a=1#b=2#");

    CRspPacket empty;
    empty.KeepOnlyMsg();
    EXPECT_EQ(empty.JoinFields(), "rsp_msg=#");
}

TEST(TradePacket, CarriesExactBytes)
{
    CTradePacket p;
    // The zero byte makes the explicit length matter: a C string would end after "ab", so the
    // result is compared with memcmp.
    const char raw[] = "ab\0cd";
    EXPECT_EQ(p.Decode(raw, 5), 0);
    int len = 0;
    const char* out = p.Encode(len);
    ASSERT_EQ(len, 5);
    EXPECT_EQ(std::memcmp(out, raw, 5), 0);
    EXPECT_EQ(p.Decode(raw, 0), 0);
    EXPECT_EQ(p.GetText(), "");
    EXPECT_EQ(p.Decode(raw, -3), -1);
    EXPECT_EQ(p.GetCmdID(), "");
}

TEST(TradeTextUtil, TransCodeAndInflateBuffer)
{
    EXPECT_EQ(GetRawTransCode("short"), "");
    // The rule changes at 5000: smaller inputs, even 0, get 131072 bytes, while 5000 gets 100000,
    // twenty times its size. The result is therefore smaller just past the limit.
    EXPECT_EQ(UnzipBufferSize(4999), 131072u);
    EXPECT_EQ(UnzipBufferSize(5000), 100000u);
    EXPECT_EQ(UnzipBufferSize(0), 131072u);
}

} // namespace
