/*
 * Checks the flat C structures at the library's edge: how an answer is copied into a caller's
 * buffer, how a request is read out of fixed-width fields, and how both work together in SendTrade
 * and SendTradeMP. The copy and conversion tests fill the structures with a known byte first, so
 * that a write past a limit or a read past a field shows. The fixture tests go through a CBusiMgr
 * that is not initialised, which code 0005 does not need.
 */
#include "api/busi/CApiEntry.h"

#include <cstring>

#include <gtest/gtest.h>

#include "api/busi/CAnswerWriter.h"
#include "api/busi/CBusiMgr.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"

namespace {

const char kFill = 'Y';

// The capacity is what CopyAnswer is told; the real buffer has 64 bytes, so the byte just past the
// capacity can be inspected.
struct CopyCase {
    const char* name;
    std::string code;
    std::string body;
    int capacity;
    const char* expectCode;
    // Expected buffer start; null: the buffer keeps its fill.
    const char* expectBuffer;
};

TEST(CApiEntryCopyAnswer, FitsWithinCapacityOrReportsTheShortBuffer)
{
    const std::string tooSmall = CAnswerWriter::Gbk("响应报文分配的缓冲区不足");
    const std::string longText(40, 'a');
    // A body needs one byte more than its length for the NUL: 4 characters fit 5, but 40 do not
    // fit 40 and 6 do not fit 6. The error message takes 24 bytes in GBK plus its NUL, so it fits
    // 40 but not 6, where the buffer stays untouched.
    const CopyCase cases[] = {
        {"capacity-1 fits", "00000000", "abcd", 5, "00000000", "abcd"},
        {"capacity does not fit", "00000000", longText, 40, "API00021", tooSmall.c_str()},
        {"message does not fit either", "00000000", "abcdef", 6, "API00021", nullptr},
        {"long code cut to 8", "123456789AB", "x", 10, "12345678", "x"},
        {"empty code", "", "x", 10, "", "x"},
    };
    for (const CopyCase& c : cases) {
        PACKET_INFO_RSP answer{c.code, c.body};
        char buf[64];
        std::memset(buf, kFill, sizeof buf);
        PACKET_INFO_RSP_C rsp;
        // Without this fill, a NUL at code[8] could be there by chance and not because CopyAnswer
        // wrote it.
        std::memset(rsp.code, 'X', sizeof rsp.code);
        rsp.body = buf;
        rsp.capacity = c.capacity;
        rsp.body_len = -1;
        CApiEntry::CopyAnswer(answer, rsp);
        EXPECT_STREQ(c.expectCode, rsp.code) << c.name;
        EXPECT_EQ('\0', rsp.code[8]) << c.name;
        // The full body length is reported even when the body did not fit, so a caller can tell
        // how large a buffer to bring: 41 bytes for the 40 characters.
        EXPECT_EQ(static_cast<int>(c.body.size()), rsp.body_len) << c.name;
        if (c.expectBuffer != nullptr) {
            EXPECT_STREQ(c.expectBuffer, buf) << c.name;
        } else {
            EXPECT_EQ(kFill, buf[0]) << c.name;
        }
        EXPECT_EQ(kFill, buf[c.capacity]) << c.name << ": wrote past the capacity";
    }
}

TEST(CApiEntryCopyAnswer, EmptyAnswerZeroesTheWholeBuffer)
{
    PACKET_INFO_RSP answer{"00000000", ""};
    char buf[32];
    std::memset(buf, kFill, sizeof buf);
    PACKET_INFO_RSP_C rsp{};
    rsp.body = buf;
    rsp.capacity = 20;
    CApiEntry::CopyAnswer(answer, rsp);
    for (int i = 0; i < 20; ++i) EXPECT_EQ('\0', buf[i]) << i;
    EXPECT_EQ(kFill, buf[20]);
    EXPECT_EQ(0, rsp.body_len);

    // A null buffer is never written to.
    rsp.body = nullptr;
    rsp.capacity = 100;
    CApiEntry::CopyAnswer(PACKET_INFO_RSP{"00000000", "abc"}, rsp);
    // A null buffer counts as too short whatever its capacity says, and the length is still
    // reported.
    EXPECT_STREQ("API00021", rsp.code);
    EXPECT_EQ(3, rsp.body_len);
}

TEST(CApiEntryToRequest, TakesFieldsWithinTheirWidths)
{
    PACKET_INFO_REQ_C flat;
    std::memset(&flat, 'n', sizeof flat);  // no NUL anywhere
    flat.link_id = 3;
    flat.timeout_s = 9;
    flat.body_len = kVantorReqBodySize;
    PACKET_INFO_REQ req;
    ASSERT_EQ(0, CApiEntry::ToRequest(flat, req));
    // With no NUL to stop at, the conversion has to end at the field's width, here 20 characters.
    EXPECT_EQ(std::string(20, 'n'), req.node);
    EXPECT_EQ("nnnn", req.trans_code);
    EXPECT_EQ(3, req.link_id);
    EXPECT_EQ(9, req.timeout_s);
    EXPECT_EQ(static_cast<size_t>(kVantorReqBodySize), req.body.size());

    std::memset(flat.body, 0, sizeof flat.body);
    std::memcpy(flat.body, "a=1#\0b=2#", 9);
    flat.body_len = 9;
    ASSERT_EQ(0, CApiEntry::ToRequest(flat, req));
    // The body ends at the first NUL, so 4 of the 9 bytes counted by body_len arrive.
    EXPECT_EQ("a=1#", req.body);

    for (int len : {0, -5}) {
        flat.body_len = len;
        ASSERT_EQ(0, CApiEntry::ToRequest(flat, req));
        EXPECT_EQ("", req.body);
    }
    flat.body_len = kVantorReqBodySize + 1;
    EXPECT_EQ(-1, CApiEntry::ToRequest(flat, req));
}

class CApiEntryTest : public ::testing::Test
{
protected:
    // The manager is built from the two settings objects, so they are declared before it and
    // destroyed after it.
    CGlobal m_global;
    CComGlobal m_com;
    CBusiMgr m_mgr{m_global, m_com};
};

TEST_F(CApiEntryTest, SendTradeRefusesABodyLongerThanItsField)
{
    PACKET_INFO_REQ_C req{};
    std::strcpy(req.trans_code, "0005");
    req.body_len = kVantorReqBodySize + 100;
    char buf[256];
    PACKET_INFO_RSP_C rsp{};
    rsp.body = buf;
    rsp.capacity = sizeof buf;
    EXPECT_EQ(-1, CApiEntry::SendTrade(m_mgr, &rsp, &req));
    EXPECT_STREQ("API00010", rsp.code);
    EXPECT_EQ(-1, CApiEntry::SendTrade(m_mgr, nullptr, &req));
}

TEST_F(CApiEntryTest, SendTradeMPReportsShortBufferWithoutWriting)
{
    char code[9];
    char body[64];
    int len = -1;
    std::memset(body, kFill, sizeof body);
    EXPECT_EQ(0, CApiEntry::SendTradeMP(m_mgr, code, body, sizeof body, &len, "0005", 0, 0, "#org_str=%41#", 13,
                                        nullptr));
    EXPECT_STREQ("00000000", code);
    const std::string expected = "plain_str=A#rsp_msg=" + CAnswerWriter::Gbk("处理成功") + "#";
    EXPECT_EQ(expected, body);
    EXPECT_EQ(static_cast<int>(expected.size()), len);

    std::memset(body, kFill, sizeof body);
    // The capacity equals the text length, 29 bytes, which leaves no room for the NUL. The call
    // still returns 0, so the short buffer shows in the code alone; unlike CopyAnswer, no message
    // is put into the buffer.
    EXPECT_EQ(0, CApiEntry::SendTradeMP(m_mgr, code, body, static_cast<int>(expected.size()), &len, "0005", 0, 0,
                                        "#org_str=%41#", 13, ""));
    EXPECT_STREQ("API00001", code);
    EXPECT_EQ(kFill, body[0]);
    EXPECT_EQ(static_cast<int>(expected.size()), len);

    // The literal has one character, so the refusal has to come from the length 5000 before the
    // body is read.
    EXPECT_EQ(-1, CApiEntry::SendTradeMP(m_mgr, code, body, sizeof body, &len, "0005", 0, 0, "x", 5000, ""));
    EXPECT_STREQ("API00010", code);
    EXPECT_EQ(-1, CApiEntry::SendTradeMP(m_mgr, nullptr, body, sizeof body, &len, "0005", 0, 0, "", 0, ""));
}

}  // namespace
