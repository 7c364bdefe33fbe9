// The stand-in's margin-RFQ side seen from outside: RFQ orders and cancels on
// the trading link, their pushes on a logged-in broadcast connection, and the
// quotation cycle's broadcasts.

#include "StandInTestSupport.h"
#include "framework/util/TextUtil.h"
#include "tools/bankserver/CRfqFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

class RfqFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/rfqfeedXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_refuse = std::string(dir) + "/rfq_refuse_next";
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<CRfqFeed>(m_bank.Broadcast(), &m_bank, m_refuse);
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
    }
    void TearDown() override
    {
        m_client.Close();
        m_feed.reset();
        m_bank.Stop();
        std::remove(m_refuse.c_str());
    }

    void Send(const std::string& code, const std::string& body) { SendRecorded(m_bank, 2, code, body); }
    Fields NextNamed(const std::string& apiName) { return m_client.NextNamed(apiName); }
    static std::string Order(const char* amount)
    {
        return std::string("oper_flag=1#instid=Au99.99_RFQ#instno=1001#bs=b#rfqtradetype=s#duedate=20240109#"
                           "ternorname=SPOT#entr_price=450.120#entr_amount=") +
               amount + "#isClickMatch=0#";
    }

    CBankServer m_bank;
    std::unique_ptr<CRfqFeed> m_feed;
    std::string m_refuse;
    BrcClient m_client;
};

TEST_F(RfqFeedTest, OrderPushesMatchAndCancel)
{
    Send("R401", Order("3"));
    EXPECT_GT(m_feed->PollOrders(), 0);
    const Fields echo = NextNamed("onReqVtidsT200");
    const Fields answer = NextNamed("onRecVtCBonRspT201");
    const Fields ret = NextNamed("onRecVtCBonRtnT202");
    ASSERT_FALSE(ret.empty());
    EXPECT_FALSE(echo.at("quoteLocalOrderNo").empty());
    EXPECT_EQ(answer.at("quoteLocalOrderNo"), echo.at("quoteLocalOrderNo"));
    EXPECT_EQ(ret.at("orderStatus"), "o");
    EXPECT_EQ(ret.at("instID"), "1001");
    EXPECT_EQ(ret.at("price"), "450.120");
    EXPECT_EQ(ret.at("RspCode"), "RSP000000");
    const Fields match = NextNamed("onRecVtCBonRtnT222");
    EXPECT_EQ(match.at("quoteOrderNo"), ret.at("quoteOrderNo"));
    EXPECT_EQ(match.at("tradeVolume"), "1");
    const Fields rest = NextNamed("onRecVtCBonRtnT202");
    EXPECT_EQ(rest.at("orderStatus"), "p");
    EXPECT_EQ(rest.at("remainQuantity"), "2");
    // The second part: another match number of the same order.
    const Fields second = NextNamed("onRecVtCBonRtnT222");
    EXPECT_EQ(second.at("quoteOrderNo"), ret.at("quoteOrderNo"));
    EXPECT_NE(second.at("quoteMatchNo"), match.at("quoteMatchNo"));
    EXPECT_EQ(NextNamed("onRecVtCBonRtnT202").at("remainQuantity"), "1");

    Send("R402", "oper_flag=1#acct_no=1#order_no=" + ret.at("quoteOrderNo") + "#instid=#");
    m_feed->PollOrders();
    EXPECT_EQ(NextNamed("onRecVtCBonRspT211").at("orderStatus"), "d");
    EXPECT_EQ(NextNamed("onRecVtCBonRtnT212").at("quoteLocalOrderNo"), echo.at("quoteLocalOrderNo"));

    // The switch refuses the next order once.
    std::ofstream(m_refuse) << "1";
    Send("R401", Order("1"));
    m_feed->PollOrders();
    const Fields refused = NextNamed("onRecVtCBonRspT201");
    EXPECT_NE(refused.at("RspCode"), "RSP000000");
    EXPECT_NE(access(m_refuse.c_str(), F_OK), 0);
}

// True when a bid price item (fields 4 to 13) of a compact buffer carries
// the sign bit.
bool HasNegativeBid(const std::string& bytes)
{
    for (size_t pos = 0; pos < bytes.size();) {
        const auto header = static_cast<unsigned char>(bytes[pos]);
        const size_t len = (header & 3u) + 3;
        if (pos + 1 + len > bytes.size())
            return false;
        const int field = header >> 2;
        if (field >= 4 && field <= 13 && (static_cast<unsigned char>(bytes[pos + 1]) & 0x80))
            return true;
        pos += 1 + len;
    }
    return false;
}

TEST(RfqFeed, CycleAndCompactValues)
{
    // Field 8, three bytes, sign bit: -1000.
    EXPECT_EQ(Base64Decode(CRfqFeed::PackSigned({{8, -1000}})), std::string("\x20\x80\x03\xE8", 4));
    EXPECT_EQ(Base64Decode(CRfqFeed::PackSigned({{1, 0x800000}})), std::string("\x05\x00\x80\x00\x00", 5));
    std::map<std::string, int> kinds;
    for (std::uint64_t n = 0; n < 48; ++n) {
        const CRfqFeed::Fields f = CRfqFeed::Make(n);
        ++kinds[f.at("ApiName")];
        if (f.at("ApiName") != "onRecVtidsTRfqBaseB972") {
            EXPECT_FALSE(f.at("instID").empty() && f.at("dueDate").empty());
        }
    }
    EXPECT_GT(kinds["onRecvRfqQuotationStd"], 0);
    EXPECT_GT(kinds["onRecvRfqQuotationUnStd"], 0);
    EXPECT_GT(kinds["onRecvRfqQuotationUnStdMatch"], 0);
    EXPECT_GT(kinds["onRecVtidsTRfqBaseB972"], 0);
    // Every standard line of the answers' five tenors (5 single, 10 pairs) of
    // two instruments comes in one pass of the cycle.
    std::set<std::string> lines;
    for (std::uint64_t n = 0; n < 200; ++n) {
        const CRfqFeed::Fields f = CRfqFeed::Make(n);
        if (f.at("ApiName") == "onRecvRfqQuotationStd")
            lines.insert(f.at("instID") + " " + f.at("ternorName") + "-" + f.at("farTernorName"));
    }
    EXPECT_EQ(lines.size(), 30u);

    // Swaps are quoted around zero: some levels of a swap line lie below it,
    // in the plain and in the compact form.
    bool plainBelowZero = false, packedBelowZero = false;
    for (std::uint64_t n = 0; n < 400; ++n) {
        const CRfqFeed::Fields f = CRfqFeed::Make(n);
        if (f.at("ApiName") != "onRecvRfqQuotationStd" || f.at("tradeType") != "w")
            continue;
        if (f.count("bidPrice1"))
            plainBelowZero = plainBelowZero || std::atof(f.at("bidPrice1").c_str()) < 0;
        else
            packedBelowZero = packedBelowZero || HasNegativeBid(Base64Decode(f.at("sZipBuff")));
    }
    EXPECT_TRUE(plainBelowZero);
    EXPECT_TRUE(packedBelowZero);
}

} // namespace
