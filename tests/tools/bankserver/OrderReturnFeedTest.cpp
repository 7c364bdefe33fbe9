// The stand-in's order desk seen from outside: requests on the trading link,
// answers in its record, returns read on a logged-in broadcast connection.

#include "tools/bankserver/CBankServer.h"
#include "LoopbackClient.h"
#include "tools/bankserver/COrderReturnFeed.h"
#include "tools/bankserver/CRequestRecorder.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

const int kWaitMs = 5000;

// Reads until the peer closes or the time runs out.
void Drain(int fd)
{
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (::recv(fd, buf, sizeof buf, 0) <= 0)
            return;
    }
}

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

// A client of the broadcast link: logs in and collects what is pushed.
class BrcClient
{
public:
    ~BrcClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Login(CBrcServer& server)
    {
        m_fd = ConnectLoopback(server.Port());
        const std::string login = "user_key=k1#";
        char head[16];
        std::snprintf(head, sizeof head, "%08zu", login.size());
        if (m_fd < 0 || ::send(m_fd, (head + login).data(), 8 + login.size(), 0) <= 0)
            return false;
        return Next([](const Fields& f) { return f.count("ApiName") && f.at("ApiName") == "RspLogin"; }).size() > 0;
    }
    // The first packet from now on that pred accepts (empty after the wait);
    // every packet read on the way is kept in Seen().
    Fields Next(const std::function<bool(const Fields&)>& pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            while (m_buffer.size() >= 8) {
                const size_t len = std::stoul(m_buffer.substr(0, 8));
                if (m_buffer.size() < 8 + len)
                    break;
                Fields f = Pairs(m_buffer.substr(8, len));
                m_buffer.erase(0, 8 + len);
                m_seen.push_back(f);
                if (pred(f))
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
    Fields NextNamed(const std::string& apiName)
    {
        return Next([&](const Fields& f) { return f.count("ApiName") && f.at("ApiName") == apiName; });
    }
    const std::vector<Fields>& Seen() const { return m_seen; }

private:
    int m_fd = -1;
    std::string m_buffer;
    std::vector<Fields> m_seen;
};

class OrderReturnFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBankServer::Options o;
        o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
        o.proxies = false;
        ASSERT_EQ(m_bank.Start(o), 0);
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast()));
    }
    void TearDown() override
    {
        m_feed.reset();
        m_bank.Stop();
    }

    // Sends one plain request to the trading link; the record of it.
    CShortLinkServer::Received Send(const std::string& code, const std::string& body)
    {
        const size_t before = m_bank.Link(2).ReceivedFrames().size();
        const int fd = ConnectLoopback(m_bank.Link(2).Port());
        EXPECT_GE(fd, 0);
        const std::string frame = CBankServer::MakeRequest(code, body);
        EXPECT_EQ(::send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        Drain(fd);
        ::close(fd);
        EXPECT_TRUE(m_bank.Link(2).WaitForCount(before + 1, kWaitMs));
        return m_bank.Link(2).ReceivedFrames().at(before);
    }
    static std::string AnswerCode(const CShortLinkServer::Received& r)
    {
        std::string code = r.answer.substr(52, 8);
        return code.substr(0, code.find(' '));
    }
    static Fields AnswerFields(const CShortLinkServer::Received& r) { return Pairs(r.answer.substr(61)); }

    // An order of the market, accepted; its order return as the client sees it.
    Fields PlaceOrder(const std::string& market, const std::string& kind)
    {
        const CShortLinkServer::Received r = Send(
            kind, "b_market_id=" + market + "#prod_code=Au(T+D)#bs=s#offset_flag=1#entr_price=451.80#entr_amount=3#");
        EXPECT_EQ(AnswerCode(r), "00000000");
        EXPECT_EQ(m_feed->PollOnce(), 1);
        const Fields order = m_client.Next([](const Fields& f) { return f.count("status") && f.at("status") == "o"; });
        EXPECT_EQ(order.at("localOrderNo"), AnswerFields(r).at("local_order_no"))
            << "the returns carry the local order number the answer gave";
        return order;
    }

    CBankServer m_bank;
    std::unique_ptr<COrderReturnFeed> m_feed;
    BrcClient m_client;
};

TEST_F(OrderReturnFeedTest, AcceptedCancelBringsTheCancelReturnOfThatOrder)
{
    struct Case
    {
        const char* market;
        const char* kind;
        const char* cancelName;
    };
    for (const Case& c : {Case{"00", "4011", "onRecvRtnSpotOrderCancel"}, Case{"02", "4044", "onRecvRtnDeferOrderCancel"}}) {
        SCOPED_TRACE(c.kind);
        const Fields order = PlaceOrder(c.market, c.kind);
        ASSERT_FALSE(order.at("orderNo").empty());
        ASSERT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=" + order.at("orderNo") + "#")), "00000000");
        m_feed->PollOnce();
        const Fields cancel = m_client.NextNamed(c.cancelName);
        ASSERT_FALSE(cancel.empty());
        EXPECT_EQ(cancel.at("orderNo"), order.at("orderNo"));
        EXPECT_EQ(cancel.at("localOrderNo"), order.at("localOrderNo"));
        EXPECT_EQ(cancel.at("status"), "d");
        EXPECT_EQ(cancel.at("RspCode"), "RSP000000");
        EXPECT_EQ(cancel.at("instID"), "Au(T+D)");
        EXPECT_EQ(cancel.at("buyOrSell"), "s");
        EXPECT_EQ(cancel.at("offSetFlag"), "1");
    }
}

TEST_F(OrderReturnFeedTest, CancelsOfUnknownOrCancelledOrdersAreRefusedWithoutBroadcast)
{
    const Fields order = PlaceOrder("00", "4011");
    ASSERT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=" + order.at("orderNo") + "#")), "00000000");
    for (const std::string& number : {std::string("999999"), std::string(), order.at("localOrderNo"), order.at("orderNo")}) {
        SCOPED_TRACE("cancel_order_no=" + number);
        const CShortLinkServer::Received r = Send("4061", "oper_flag=1#cancel_order_no=" + number + "#");
        EXPECT_EQ(AnswerCode(r), "ERR04061");
        EXPECT_FALSE(AnswerFields(r).at("rsp_msg").empty());
    }
    m_feed->PollOnce();
    // A later order's return comes after at most the one cancel return.
    PlaceOrder("00", "4012");
    int cancels = 0;
    for (const Fields& f : m_client.Seen())
        cancels += f.count("ApiName") && f.at("ApiName").find("OrderCancel") != std::string::npos;
    EXPECT_EQ(cancels, 1);
}

TEST_F(OrderReturnFeedTest, CancelRightAfterTheOrderIsNotRefusedBeforeThePollerLooked)
{
    ASSERT_EQ(AnswerCode(Send("4011", "b_market_id=00#prod_code=Au99.99#bs=b#entr_price=452.00#entr_amount=1#")),
              "00000000");
    // The first order of a fresh broadcast server carries 100001; nobody polled yet.
    EXPECT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=100001#")), "00000000");
    m_feed->PollOnce();
    EXPECT_EQ(m_client.NextNamed("onRecvRtnSpotOrderCancel").at("orderNo"), "100001");
}

TEST_F(OrderReturnFeedTest, ChosenOrderCodesAreRefusedWithTheAnswersFileRefusalAndNoReturns)
{
    m_feed->SetRefusedOrders("4042, 4048");
    const std::string body = "b_market_id=02#prod_code=Au(T+D)#bs=s#entr_price=451.80#entr_amount=2#";
    const CShortLinkServer::Received refused = Send("4042", body);
    EXPECT_EQ(AnswerCode(refused), "HJ5001");
    EXPECT_FALSE(AnswerFields(refused).at("rsp_msg").empty());
    EXPECT_EQ(m_feed->PollOnce(), 0) << "no returns for a refused order";
    // Other codes are answered as before.
    EXPECT_EQ(AnswerCode(Send("4041", body)), "00000000");
    EXPECT_EQ(m_feed->PollOnce(), 1);
    m_feed->SetRefusedOrders("");
    EXPECT_EQ(AnswerCode(Send("4042", body)), "00000000");
}

TEST(StandInQuotations, TenLevelsStepOneTickAwayFromTheBestPrices)
{
    CBrcServer::Fields f = CBrcServer::MakeQuotation("Au(T+D)", 3, false);
    CBrcServer::AddDepth(f, 10);
    const double bid1 = std::atof(f.at("bid1").c_str());
    const double ask1 = std::atof(f.at("ask1").c_str());
    EXPECT_NEAR(std::atof(f.at("bid10").c_str()), bid1 - 0.09, 1e-9);
    EXPECT_NEAR(std::atof(f.at("ask2").c_str()), ask1 + 0.01, 1e-9);
    EXPECT_FALSE(f.at("askLot10").empty());
    CBrcServer::Fields one = CBrcServer::MakeQuotation("Au(T+D)", 3, false);
    CBrcServer::AddDepth(one, 1);
    EXPECT_EQ(one.count("bid2"), 0u);
}

TEST(OrderReturnFeed, RefusesWithItsOwnAnswerWhenTheAnswersFileHasNone)
{
    CBankServer bank;
    CBankServer::Options o;
    o.proxies = false;
    ASSERT_EQ(bank.Start(o), 0);
    COrderReturnFeed feed(bank, bank.Broadcast());
    const std::string request = CBankServer::MakeRequest("4061", "cancel_order_no=1#");
    const int fd = ConnectLoopback(bank.Link(2).Port());
    ASSERT_GE(fd, 0);
    ASSERT_GT(::send(fd, request.data(), request.size(), 0), 0);
    Drain(fd);
    ::close(fd);
    ASSERT_TRUE(bank.Link(2).WaitForCount(1, kWaitMs));
    EXPECT_EQ(bank.Link(2).ReceivedFrames()[0].answer.substr(52, 8), "ERR04061");
    bank.Stop();
}

TEST(StandInAnswers, AuthenticationAnswerNamesTheStandInsOwnLinks)
{
    CBankServer bank;
    CBankServer::Options o;
    o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
    o.proxies = false;
    ASSERT_EQ(bank.Start(o), 0);
    const std::string body = bank.Answers().Find("8006", 1).body;
    EXPECT_EQ(body.find("{host}"), std::string::npos);
    EXPECT_EQ(body.find("_port}"), std::string::npos);
    const std::string cell = "\xA1\xA6"; // the table's cell separator in GBK
    for (int port : {bank.Link(2).Port(), bank.Link(3).Port(), bank.Link(4).Port(), bank.Broadcast().Port()})
        EXPECT_NE(body.find("127.0.0.1" + cell + std::to_string(port) + cell), std::string::npos) << port;
    bank.Stop();
}

TEST(RequestRecorder, WritesOneEscapedLineAndMasksPasswords)
{
    struct Case
    {
        const char* body;
        const char* line;
    };
    const Case cases[] = {
        {"oper_flag=2#user_id=C1#", "2\t8001\toper_flag=2#user_id=C1#\n"},
        {"user_pwd=abc#ch_user_pwd=x#new_password=y#", "2\t8001\tuser_pwd=***#ch_user_pwd=***#new_password=***#\n"},
        {"user_pwd=#user_id=C1#", "2\t8001\tuser_pwd=#user_id=C1#\n"},
        {"memo=a\tb\\c\nd#", "2\t8001\tmemo=a\\tb\\\\c\\nd#\n"},
        {"", "2\t8001\t\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRequestRecorder::Line(2, "8001", CBankServer::MakeRequest("8001", c.body)), c.line) << c.body;
}

} // namespace
