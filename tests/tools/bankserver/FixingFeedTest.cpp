// The stand-in's fixing-price auction seen from outside: F-code requests on
// the trading link, their answers, and the pushes on a logged-in broadcast
// connection.

#include "StandInTestSupport.h"
#include "tools/bankserver/CFixingFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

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
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_client.SetIdle([this] {
            if (m_feed)
                m_feed->PollOnce();
        });
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
        // Made after the login: the script's first line goes out at once.
        m_feed = std::make_unique<CFixingFeed>(m_bank, m_bank.Broadcast(), m_dir + "/script.ini",
                                               m_dir + "/fp_refuse_next");
    }
    void TearDown() override
    {
        m_feed.reset();
        m_bank.Stop();
        m_client.Close();
        std::remove((m_dir + "/script.ini").c_str());
        std::remove((m_dir + "/fp_refuse_next").c_str());
        ::rmdir(m_dir.c_str());
    }

    // Sends one request to a link (the trading link by default); its answer code and fields.
    std::pair<std::string, Fields> Send(const std::string& code, const std::string& body, int link = 2)
    {
        const CShortLinkServer::Received r = SendRecorded(m_bank, link, code, body);
        return {AnswerCode(r), AnswerFields(r)};
    }
    // The next push of that name (empty after the wait).
    Fields Next(const std::string& apiName) { return m_client.NextNamed(apiName); }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CFixingFeed> m_feed;
    BrcClient m_client;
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

TEST_F(FixingFeedTest, OrderFlowAndStatisticsFollowTheDeclarations)
{
    EXPECT_FALSE(Next("onRecvRtnFpAgGameStat").empty());
    // The script moves SHAG to game 1, round 2.
    std::ofstream(m_dir + "/round2.ini") << "cycle_ms=600000\n"
                                            "0 ApiName=onRecvRtnFpAgGameStat#ProdCode=SHAG#GameID=1#RoundID=2#tradeState=5#roundPhase=1#\n";
    ASSERT_EQ(m_feed->LoadScript(m_dir + "/round2.ini"), 0);
    ASSERT_FALSE(Next("onRecvRtnFpAgGameStat").empty());
    const std::string acct = "acct_no=1000000001#";
    Send("F401", "oper_flag=1#" + acct + "prod_code=SHAG#game_id=1#round_id=2#entr_amount=3#price=5712#");
    ASSERT_FALSE(Next("onRecvRspFpAgEntrStatus").empty());
    Send("F402", "oper_flag=1#" + acct + "prod_code=SHAG#game_id=1#round_id=1#entr_amount=4#price=5700#");
    ASSERT_FALSE(Next("onRecvRspFpAgEntrStatus").empty());
    Send("F401", "oper_flag=1#acct_no=1000000002#prod_code=SHAG#game_id=1#round_id=2#entr_amount=9#");
    ASSERT_FALSE(Next("onRecvRspFpAgEntrStatus").empty());

    const std::string sep = "\xa3\xfc";
    auto stats = [&] {
        const std::string list = Send("F407", "oper_flag=2#" + acct + "ProdCode=SHAG#GameID=1#").second["htm_orderInfoData"];
        const std::size_t at = list.find("SHAG" + sep + "1" + sep);
        return at == std::string::npos ? list : list.substr(at + 4 + 1 + 2 * sep.size());
    };
    // This round: market buy 3; the last round: market sell 4. Another
    // customer's lots do not count.
    EXPECT_EQ(stats(), "3" + sep + "0" + sep + "0" + sep + "0" + sep + "0" + sep + "4" + sep + "0" + sep + "0" + sep +
                           "\xa1\xc4");
    const std::string flow = Send("F407", "oper_flag=1#" + acct + "ProdCode=SHAG#").second["htm_orderInfoData"];
    EXPECT_EQ(std::count(flow.begin(), flow.end(), '\xc4'), 2) << "two rows of the customer";

    Send("F405", "oper_flag=1#" + acct + "prod_code=SHAG#bs=s#");
    ASSERT_FALSE(Next("onRecvRtnFpAgOrderCancel").empty());
    EXPECT_EQ(stats().substr(0, 1 + sep.size() + 1), "3" + sep + "0");
    EXPECT_EQ(stats().find("4"), std::string::npos) << "the cancelled sell side is gone";
}

} // namespace
