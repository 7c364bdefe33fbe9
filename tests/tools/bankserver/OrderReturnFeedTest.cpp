// The stand-in's order desk seen from outside: requests on the trading link,
// answers in its record, returns read on a logged-in broadcast connection.

#include "StandInTestSupport.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COrderReturnFeed.h"
#include "tools/bankserver/CRequestRecorder.h"
#include "tools/bankserver/CRfqFeed.h"

#include <cstdlib>
#include <tuple>
#include <sys/socket.h>
#include <poll.h>
#include <cstdio>
#include <chrono>
#include <set>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test gets its own running bank, a feed over it and one client logged in before the first
// order goes out. A test drives the feed itself through PollOnce, so it decides when the returns
// of accepted requests are sent.
class OrderReturnFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
    }
    void TearDown() override
    {
        // The feed was built on m_bank and its broadcast server, so it is destroyed before the
        // bank is stopped.
        m_feed.reset();
        m_bank.Stop();
    }

    // Sends one plain request to the trading link; the record of it.
    CShortLinkServer::Received Send(const std::string& code, const std::string& body)
    {
        return SendRecorded(m_bank, 2, code, body);
    }

    // An order of the market, accepted; its order return as the client sees it.
    Fields PlaceOrder(const std::string& market, const std::string& kind)
    {
        const CShortLinkServer::Received r = Send(
            kind, "b_market_id=" + market + "#prod_code=Au(T+D)#bs=s#offset_flag=1#entr_price=451.80#entr_amount=3#");
        // EXPECT and not ASSERT: gtest's ASSERT macros need a function that returns void, and this
        // one returns the order's fields.
        EXPECT_EQ(AnswerCode(r), "00000000");
        // The 1 presumes that no earlier order still awaits a poll, so the cancel tests poll once
        // more before they place another order.
        EXPECT_EQ(m_feed->PollOnce(), 1);
        // Waits for status "o", the return of an order just entered, and passes over others such
        // as matches or an earlier order's "c". The count check comes first because some messages
        // have no status field.
        const Fields order = m_client.Next([](const Fields& f) { return f.count("status") && f.at("status") == "o"; });
        EXPECT_EQ(order.at("localOrderNo"), AnswerFields(r).at("local_order_no"))
            << "the returns carry the local order number the answer gave";
        return order;
    }

    CBankServer m_bank;
    std::unique_ptr<COrderReturnFeed> m_feed;
    BrcClient m_client;
};

// Runs order, poll, cancel, poll for a spot order and a deferred one, since the name of the cancel
// push depends on the market.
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
        // The cancel below names the order by this number, and an empty number would be refused
        // with ERR04061.
        ASSERT_FALSE(order.at("orderNo").empty());
        ASSERT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=" + order.at("orderNo") + "#")), "00000000");
        m_feed->PollOnce();
        const Fields cancel = m_client.NextNamed(c.cancelName);
        ASSERT_FALSE(cancel.empty());
        EXPECT_EQ(cancel.at("orderNo"), order.at("orderNo"));
        EXPECT_EQ(cancel.at("localOrderNo"), order.at("localOrderNo"));
        EXPECT_EQ(cancel.at("status"), "d");
        EXPECT_EQ(cancel.at("RspCode"), "RSP000000");
        // The cancel request carried only the order number. The contract, side and offset flag
        // must therefore come from what was kept of the order: Au(T+D), s and 1, as PlaceOrder
        // sent them.
        EXPECT_EQ(cancel.at("instID"), "Au(T+D)");
        EXPECT_EQ(cancel.at("buyOrSell"), "s");
        EXPECT_EQ(cancel.at("offSetFlag"), "1");
    }
}

TEST_F(OrderReturnFeedTest, CancelsOfUnknownOrCancelledOrdersAreRefusedWithoutBroadcast)
{
    const Fields order = PlaceOrder("00", "4011");
    ASSERT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=" + order.at("orderNo") + "#")), "00000000");
    // Four numbers that must not cancel anything: one never given out, an empty one, the local
    // order number in place of the order number, and the number of the order cancelled just above.
    for (const std::string& number : {std::string("999999"), std::string(), order.at("localOrderNo"), order.at("orderNo")}) {
        SCOPED_TRACE("cancel_order_no=" + number);
        const CShortLinkServer::Received r = Send("4061", "oper_flag=1#cancel_order_no=" + number + "#");
        EXPECT_EQ(AnswerCode(r), "ERR04061");
        EXPECT_FALSE(AnswerFields(r).at("rsp_msg").empty());
    }
    // Handles the accepted cancel first, so that the poll inside the next PlaceOrder finds that
    // order alone.
    m_feed->PollOnce();
    // A later order's return comes after at most the one cancel return.
    PlaceOrder("00", "4012");
    int cancels = 0;
    // PlaceOrder has read the link up to the later order's return, so a cancel return sent before
    // it is among the messages seen. Each match adds 1: the accepted cancel gives one, the four
    // refused ones none.
    for (const Fields& f : m_client.Seen())
        cancels += f.count("ApiName") && f.at("ApiName").find("OrderCancel") != std::string::npos;
    EXPECT_EQ(cancels, 1);
}

// Order and cancel both arrive before the first poll. The cancel must be accepted at once, and the
// single poll after it must still bring the cancel return.
TEST_F(OrderReturnFeedTest, CancelRightAfterTheOrderIsNotRefusedBeforeThePollerLooked)
{
    ASSERT_EQ(AnswerCode(Send("4011", "b_market_id=00#prod_code=Au99.99#bs=b#entr_price=452.00#entr_amount=1#")),
              "00000000");
    // The first order of a fresh broadcast server carries 100001; nobody polled yet.
    EXPECT_EQ(AnswerCode(Send("4061", "oper_flag=1#cancel_order_no=100001#")), "00000000");
    m_feed->PollOnce();
    EXPECT_EQ(m_client.NextNamed("onRecvRtnSpotOrderCancel").at("orderNo"), "100001");
}

// The client reads an order's source from the second-to-last character of
// its local order number ('8' a forced close, '2' a failed order): every
// order the stand-in accepts is an ordinary one, under a number of its own.
TEST_F(OrderReturnFeedTest, AcceptedOrdersGetDistinctLocalNumbersOfOrdinaryOrders)
{
    const char* const codes[] = {"4011", "4012", "4021", "4022", "4041", "4042",
                                 "4043", "4044", "4045", "4046", "4047", "4048"};
    std::set<std::string> numbers;
    // Ten rounds of twelve codes make 120 orders. A plain decimal count of that length would put
    // every digit in the second-to-last place, 2 and 8 included, so numbering that fails to skip
    // them shows up here.
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round)
        for (const char* code : codes) {
            const CShortLinkServer::Received r =
                Send(code, "b_market_id=02#prod_code=Au(T+D)#bs=b#entr_price=451.80#entr_amount=1#");
            ASSERT_EQ(AnswerCode(r), "00000000") << code;
            const std::string local = AnswerFields(r).at("local_order_no");
            // Keeps the index size() - 2 below from wrapping around on a shorter number.
            ASSERT_GE(local.size(), 2u) << code;
            const char mark = local[local.size() - 2];
            EXPECT_TRUE(mark != '8' && mark != '2') << code << " answered " << local;
            // insert gives false in second when the set already holds the number.
            EXPECT_TRUE(numbers.insert(local).second) << local << " given twice";
        }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(kRounds) * (sizeof codes / sizeof codes[0]));
}

// The client takes an order's state from its order returns only: an order
// whose matches reach its whole amount must be reported filled ("c", nothing
// remaining) after them, or it stays among the working orders.
TEST_F(OrderReturnFeedTest, FullyMatchedOrdersEndFilled)
{
    // One kind of order: its request code, market and delivery flag, and the names its order and
    // match returns must carry. The names are not one to one: 4045 and 4047 have different order
    // returns but share a match return.
    struct Case
    {
        const char* code;
        const char* market;
        const char* deliFlag;
        const char* orderName;
        const char* matchName;
    };
    const Case cases[] = {
        {"4011", "00", "", "onRecvRtnSpotOrder", "onRecvRtnSpotMatch"},
        {"4041", "02", "0", "onRecvRtnDeferOrder", "onRecvRtnDeferMatch"},
        {"4045", "02", "1", "onRecvRtnDeferDeliveryAppOrder", "onRecvRtnDeferDeliveryAppMatch"},
        {"4047", "02", "2", "onRecvRtnMiddleAppOrder", "onRecvRtnDeferDeliveryAppMatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CShortLinkServer::Received r =
            Send(c.code, std::string("b_market_id=") + c.market + "#prod_code=Au(T+D)#bs=b#offset_flag=0#deli_flag=" +
                             c.deliFlag + "#entr_price=451.80#entr_amount=4#");
        ASSERT_EQ(AnswerCode(r), "00000000");
        ASSERT_EQ(m_feed->PollOnce(), 1);
        const std::string local = AnswerFields(r).at("local_order_no");
        // The local number is part of the condition so that the filled return of an earlier case
        // cannot be taken for this one.
        const Fields done = m_client.Next([&](const Fields& f) {
            return f.count("status") && f.at("status") == "c" && f.at("localOrderNo") == local;
        });
        ASSERT_FALSE(done.empty()) << "no filled return";
        std::vector<Fields> mine;
        // The search for the filled return read past the two returns before it, so all three are
        // collected from the messages seen, in order of arrival.
        for (const Fields& f : m_client.Seen())
            if (f.count("localOrderNo") && f.at("localOrderNo") == local)
                mine.push_back(f);
        // A fatal check, because the lines below index mine[0] to mine[2].
        ASSERT_EQ(mine.size(), 3u);
        EXPECT_EQ(mine[0].at("ApiName"), c.orderName);
        EXPECT_EQ(mine[0].at("status"), "o");
        // The amounts of the three returns must agree: 4 remaining on entry, a match of 4, then 0
        // remaining, while the order's amount stays 4.
        EXPECT_EQ(mine[0].at("remainAmount"), "4") << "nothing matched yet";
        EXPECT_EQ(mine[1].at("ApiName"), c.matchName);
        EXPECT_EQ(mine[1].at("volume"), "4");
        EXPECT_EQ(mine[2].at("ApiName"), c.orderName);
        EXPECT_EQ(mine[2].at("remainAmount"), "0");
        EXPECT_EQ(mine[2].at("orderNo"), mine[0].at("orderNo"));
        EXPECT_EQ(mine[2].at("amount"), "4");
    }
}

// The refusal goes by request code: with the same body 4042 is refused while 4041 is accepted and
// gets its returns.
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
    // Lifts the refusal: the 4042 request refused above is accepted after this call.
    m_feed->SetRefusedOrders("");
    EXPECT_EQ(AnswerCode(Send("4042", body)), "00000000");
}

// A broadcast link logged in as one customer ("user_id" of its login), that
// tells which pushes reached it.
class CustomerLink
{
public:
    CustomerLink(int port, const std::string& user) : m_fd(ConnectLoopback(port))
    {
        const std::string login = "user_key=7#user_type=2#user_id=" + user + "#again_flag=0#";
        char head[16];
        // The head is the body's length in eight digits. The login of user 1000000001 has 55
        // characters, so its frame starts with 00000055.
        std::snprintf(head, sizeof head, "%08zu", login.size());
        const std::string frame = head + login;
        EXPECT_EQ(::send(m_fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        // Waits for the login's answer, so that no order is sent before this link counts as logged
        // in.
        EXPECT_NE(Received(kWaitMs, "RspLogin").find("RspLogin"), std::string::npos) << user;
    }
    ~CustomerLink() { ::close(m_fd); }
    // The object owns its socket; a copy would close the same descriptor a second time.
    CustomerLink(const CustomerLink&) = delete;
    CustomerLink& operator=(const CustomerLink&) = delete;

    // What arrived within `ms` (the pushes of a poll are sent before it
    // returns), or up to `until` once that came.
    std::string Received(int ms, const std::string& until = std::string())
    {
        // Without `until` the call lasts the full time and collects all that comes, so an empty
        // result means that nothing was pushed. The end of the connection or an error returns
        // early with what has arrived.
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_fd, POLLIN, 0};
            // Short waits of 20 ms bring the loop back to its deadline check; a timeout or an
            // interrupted poll just tries again.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            // The search runs over all the text so far, so a marker split between two reads is
            // still found.
            got.append(buf, static_cast<size_t>(n));
            if (!until.empty() && got.find(until) != std::string::npos)
                break;
        }
        return got;
    }

private:
    int m_fd;
};

// Two customers logged in at once: the returns of each one's orders and
// cancels, RFQ orders too, reach his own links only.
TEST(OrderReturnFeed, EachCustomersReturnsReachHisOwnLinksOnly)
{
    CBankServer bank;
    ASSERT_EQ(bank.Start(ShippedAnswersAndUsers()), 0);
    {
        // The inner block destroys the links, the feeds and the accounts before bank.Stop() below.
        CDemoAccounts accounts(bank);
        COrderReturnFeed feed(bank, bank.Broadcast());
        CustomerLink first(bank.Broadcast().Port(), "1000000001");
        // A link of a login with his trading code is his as well.
        CustomerLink second(bank.Broadcast().Port(), "1081000001");
        CustomerLink firstAgain(bank.Broadcast().Port(), "1000000001");
        const std::string order = "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=451.80#entr_amount=1#";
        // The second customer orders as 1001000001 while his link logged in as 1081000001, so the
        // returns reach him only if both numbers lead to the same customer.
        for (const auto& [user, own, own2, other] :
             {std::tuple<const char*, CustomerLink*, CustomerLink*, CustomerLink*>{"1000000001", &first, &firstAgain, &second},
              {"1001000001", &second, nullptr, &first}}) {
            const auto r = SendRecorded(bank, 2, "4041", order, user);
            ASSERT_EQ(AnswerCode(r), "00000000");
            const std::string local = AnswerFields(r).at("local_order_no");
            ASSERT_EQ(feed.PollOnce(), 1);
            // Reading for the whole 300 ms also empties the link. The first customer's link is the
            // `other` of the second turn, where a leftover return would look like a stray one.
            EXPECT_NE(own->Received(300).find(local), std::string::npos) << user;
            if (own2) {
                EXPECT_NE(own2->Received(300).find(local), std::string::npos) << user << ": each of his links";
            }
            EXPECT_EQ(other->Received(300), "") << user << "'s returns reached the other customer";
        }
        CRfqFeed rfq(bank.Broadcast(), &bank);
        ASSERT_EQ(AnswerCode(SendRecorded(bank, 2, "R401", "instno=Au99.99_RFQ#entr_price=450.00#entr_amount=2#bs=b#",
                                          "1001000001")),
                  "00000000");
        EXPECT_GT(rfq.PollOrders(), 0);
        EXPECT_NE(second.Received(300).find("onRecVtCBonRtnT222"), std::string::npos);
        EXPECT_EQ(first.Received(300), "") << "his RFQ returns reached the other customer";
    }
    bank.Stop();
}

TEST(StandInQuotations, TenLevelsStepOneTickAwayFromTheBestPrices)
{
    CBrcServer::Fields f = CBrcServer::MakeQuotation("Au(T+D)", 3, false);
    CBrcServer::AddDepth(f, 10);
    const double bid1 = std::atof(f.at("bid1").c_str());
    const double ask1 = std::atof(f.at("ask1").c_str());
    // Level 10 lies nine ticks of 0.01 below level 1, hence 0.09; level 2 is one tick away. The
    // tolerance absorbs the rounding of doubles.
    EXPECT_NEAR(std::atof(f.at("bid10").c_str()), bid1 - 0.09, 1e-9);
    EXPECT_NEAR(std::atof(f.at("ask2").c_str()), ask1 + 0.01, 1e-9);
    EXPECT_FALSE(f.at("askLot10").empty());
    CBrcServer::Fields one = CBrcServer::MakeQuotation("Au(T+D)", 3, false);
    CBrcServer::AddDepth(one, 1);
    // A depth of 1 is the best price alone, so no second level may be added.
    EXPECT_EQ(one.count("bid2"), 0u);
}

// The options name no answers file, so the ERR04061 refusal has to come from the order desk
// itself.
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
    // The server records the request on its own side, so the test waits for the record before it
    // reads element 0.
    ASSERT_TRUE(bank.Link(2).WaitForCount(1, kWaitMs));
    // The answer code takes eight characters from offset 52. ERR04061 fills them all, so there are
    // no trailing blanks to trim.
    EXPECT_EQ(bank.Link(2).ReceivedFrames()[0].answer.substr(52, 8), "ERR04061");
    bank.Stop();
}

TEST(StandInAnswers, AuthenticationAnswerNamesTheStandInsOwnLinks)
{
    CBankServer bank;
    ASSERT_EQ(bank.Start(ShippedAnswers()), 0);
    const std::string body = bank.Answers().Find("8006", 1).body;
    // Neither the host nor a port placeholder may remain in the text once the server has started.
    EXPECT_EQ(body.find("{host}"), std::string::npos);
    EXPECT_EQ(body.find("_port}"), std::string::npos);
    const std::string cell = "\xA1\xA6"; // the table's cell separator in GBK
    for (int port : {bank.Link(2).Port(), bank.Link(3).Port(), bank.Link(4).Port(), bank.Broadcast().Port()})
        EXPECT_NE(body.find("127.0.0.1" + cell + std::to_string(port) + cell), std::string::npos) << port;
    bank.Stop();
}

// A line holds link, code and body, parted by tabs and ended by a newline.
TEST(RequestRecorder, WritesOneEscapedLineAndMasksPasswords)
{
    struct Case
    {
        const char* body;
        const char* line;
    };
    // A password value becomes three asterisks whatever its length, but an empty one stays empty.
    // Tabs, newlines and backslashes in a body are written as two characters each, so the body
    // cannot break the line or add a column. An empty body still leaves its tab.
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
