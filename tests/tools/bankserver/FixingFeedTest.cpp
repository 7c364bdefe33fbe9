// The stand-in's fixing-price auction seen from outside: F-code requests on
// the trading link, their answers, and the pushes on a logged-in broadcast
// connection.

#include "LoopbackClient.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CFixingFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <poll.h>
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

class FixingFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/fpfeedXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        std::ofstream(m_dir + "/script.ini") << "cycle_ms=600000\n"
                                                "0 ApiName=onRecvRtnFpAgGameStat#ProdCode=SHAG#GameID=1#tradeState=3#startTime={now}#\n"
                                                "300000 ApiName=onRecvRtnFpAgServerTime#systemTime={hms}#\n";
        CBankServer::Options o;
        o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
        o.proxies = false;
        ASSERT_EQ(m_bank.Start(o), 0);
        m_fd = ConnectLoopback(m_bank.Broadcast().Port());
        const std::string login = "00000012user_key=k1#";
        ASSERT_EQ(::send(m_fd, login.data(), login.size(), 0), static_cast<ssize_t>(login.size()));
        ASSERT_FALSE(Next("RspLogin").empty());
        // Made after the login: the script's first line goes out at once.
        m_feed = std::make_unique<CFixingFeed>(m_bank, m_bank.Broadcast(), m_dir + "/script.ini",
                                               m_dir + "/fp_refuse_next");
    }
    void TearDown() override
    {
        m_feed.reset();
        m_bank.Stop();
        ::close(m_fd);
        std::remove((m_dir + "/script.ini").c_str());
        std::remove((m_dir + "/fp_refuse_next").c_str());
        ::rmdir(m_dir.c_str());
    }

    // Sends one request to a link (the trading link by default); its answer code and fields.
    std::pair<std::string, Fields> Send(const std::string& code, const std::string& body, int link = 2)
    {
        const size_t before = m_bank.Link(link).ReceivedFrames().size();
        const int fd = ConnectLoopback(m_bank.Link(link).Port());
        const std::string frame = CBankServer::MakeRequest(code, body);
        EXPECT_EQ(::send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        EXPECT_TRUE(m_bank.Link(link).WaitForCount(before + 1, kWaitMs));
        ::close(fd);
        const CShortLinkServer::Received r = m_bank.Link(link).ReceivedFrames().at(before);
        std::string rspCode = r.answer.substr(52, 8);
        return {rspCode.substr(0, rspCode.find(' ')), Pairs(r.answer.substr(61))};
    }
    // The next push of that name (empty after the wait).
    Fields Next(const std::string& apiName)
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
            if (m_feed)
                m_feed->PollOnce();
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

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CFixingFeed> m_feed;
    int m_fd = -1;
    std::string m_buffer;
};

TEST_F(FixingFeedTest, AnswersByOperFlagAndTellsItsClock)
{
    auto time = Send("F000", "oper_flag=2#");
    EXPECT_EQ(time.first, "00000000");
    ASSERT_EQ(time.second["server_time"].size(), 21u) << time.second["server_time"];
    EXPECT_EQ(time.second["server_time"][8], '-');
    auto on = Send("F406", "oper_flag=1#prod_code=SHAG#");
    auto query = Send("F406", "oper_flag=3#prod_code=SHAG#");
    EXPECT_EQ(on.second["operation_type"], "1");
    EXPECT_NE(query.second["alm_info"].find("operation_type"), std::string::npos);
    EXPECT_EQ(Send("F407", "oper_flag=2#").second["oper_flag"], "2");
    EXPECT_EQ(Send("F302", "oper_flag=1#").second["oper_flag"], "1"); // the bare code's section
}

TEST_F(FixingFeedTest, PagedQueriesOfTheAuctionHaveTheirOwnAnswers)
{
    auto breach = Send("6002", "oper_flag=1#query_id=FpBreach#", 3);
    EXPECT_EQ(breach.first, "00000000");
    EXPECT_NE(breach.second["alm_result"].find("FPB000001"), std::string::npos);
    auto other = Send("6002", "oper_flag=1#query_id=AcctFundFlow#", 3);
    EXPECT_EQ(other.second["alm_result"].find("FPB000001"), std::string::npos);
}

TEST_F(FixingFeedTest, SwitchFileRefusesTheNextDeclarationOnly)
{
    std::ofstream(m_dir + "/fp_refuse_next") << "";
    EXPECT_EQ(Send("F401", "oper_flag=1#prod_code=SHAG#bs=b#entr_amount=3#").first, "HJ401001");
    EXPECT_NE(access((m_dir + "/fp_refuse_next").c_str(), F_OK), 0);
    EXPECT_EQ(Send("F401", "oper_flag=1#prod_code=SHAG#bs=b#entr_amount=3#").first, "00000000");
}

TEST_F(FixingFeedTest, DeclarationsArePushedAndCancelledBySide)
{
    EXPECT_FALSE(Next("onRecvRtnFpAgGameStat").empty()) << "the script's first line";
    Send("F401", "oper_flag=1#acct_no=1000000001#prod_code=SHAG#game_id=1#round_id=2#bs=b#entr_amount=3#price=5712#");
    const Fields buy = Next("onRecvRspFpAgEntrStatus");
    ASSERT_FALSE(buy.empty());
    EXPECT_EQ(buy.at("AcctNo"), "1000000001");
    EXPECT_EQ(buy.at("buyOrSell"), "b");
    EXPECT_EQ(buy.at("quantity"), "3");
    EXPECT_EQ(buy.at("RoundID"), "2");
    Send("F402", "oper_flag=1#acct_no=1000000001#prod_code=SHAG#game_id=1#round_id=2#bs=s#entr_amount=4#");
    ASSERT_FALSE(Next("onRecvRspFpAgEntrStatus").empty());
    Send("F405", "oper_flag=1#acct_no=1000000001#prod_code=SHAG#bs=s#");
    const Fields cancel = Next("onRecvRtnFpAgOrderCancel");
    ASSERT_FALSE(cancel.empty());
    EXPECT_EQ(cancel.at("Bs"), "s");
    EXPECT_EQ(cancel.at("CancelAmount"), "4");
}

} // namespace
