// The stand-in's margin-RFQ side seen from outside: RFQ orders and cancels on
// the trading link, their pushes on a logged-in broadcast connection, and the
// quotation cycle's broadcasts.

#include "LoopbackClient.h"
#include "framework/util/TextUtil.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CRfqFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Fields = std::map<std::string, std::string>;
const int kWaitMs = 5000;

Fields Pairs(const std::string& text)
{
    Fields fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('#', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos)
            fields[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return fields;
}

class RfqFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/rfqfeedXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_refuse = std::string(dir) + "/rfq_refuse_next";
        CBankServer::Options o;
        o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
        o.proxies = false;
        ASSERT_EQ(m_bank.Start(o), 0);
        m_feed = std::make_unique<CRfqFeed>(m_bank.Broadcast(), &m_bank, m_refuse);
        m_fd = ConnectLoopback(m_bank.Broadcast().Port());
        const std::string login = "00000012user_key=k1#";
        ASSERT_EQ(::send(m_fd, login.data(), login.size(), 0), static_cast<ssize_t>(login.size()));
        ASSERT_FALSE(NextNamed("RspLogin").empty());
    }
    void TearDown() override
    {
        ::close(m_fd);
        m_feed.reset();
        m_bank.Stop();
        std::remove(m_refuse.c_str());
    }

    void Send(const std::string& code, const std::string& body)
    {
        const size_t before = m_bank.Link(2).ReceivedFrames().size();
        const int fd = ConnectLoopback(m_bank.Link(2).Port());
        const std::string frame = CBankServer::MakeRequest(code, body);
        ASSERT_EQ(::send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        char buf[4096];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, kWaitMs) > 0 && ::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
        ASSERT_TRUE(m_bank.Link(2).WaitForCount(before + 1, kWaitMs));
    }
    Fields NextNamed(const std::string& apiName)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            while (m_buffer.size() >= 8) {
                const size_t len = std::stoul(m_buffer.substr(0, 8));
                if (m_buffer.size() < 8 + len)
                    break;
                Fields f = Pairs(m_buffer.substr(8, len));
                m_buffer.erase(0, 8 + len);
                if (f["ApiName"] == apiName)
                    return f;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return Fields();
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return Fields();
            m_buffer.append(buf, static_cast<size_t>(n));
        }
    }
    static std::string Order(const char* amount)
    {
        return std::string("oper_flag=1#instid=Au99.99_RFQ#instno=1001#bs=b#rfqtradetype=s#duedate=20240109#"
                           "ternorname=SPOT#entr_price=450.120#entr_amount=") +
               amount + "#isClickMatch=0#";
    }

    CBankServer m_bank;
    std::unique_ptr<CRfqFeed> m_feed;
    std::string m_refuse;
    int m_fd = -1;
    std::string m_buffer;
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
}

} // namespace
