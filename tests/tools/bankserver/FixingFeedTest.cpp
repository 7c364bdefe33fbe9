// The stand-in's fixing-price auction seen from outside: F-code requests on
// the trading link, their answers, and the pushes on a logged-in broadcast
// connection.

#include "StandInTestSupport.h"
#include "tools/bankserver/CFixingFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>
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
        for (const char* file : {"/script.ini", "/round2.ini", "/game.ini", "/game2.ini"})
            std::remove((m_dir + file).c_str());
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
    EXPECT_EQ(Send("F302", "oper_flag=1#exch_date=20240104#").second["oper_flag"], "1"); // the bare code's section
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

// F302 of the trade date tells what the games played so far fixed: an
// initial price from the game's start, its fixing price from its end; the
// day played again starts without the prices of its later games.
TEST_F(FixingFeedTest, FixingPricesAreThoseOfTheGamesPlayed)
{
    const std::string cell = "\xa1\xa6";
    const std::string item = "\xa3\xfc";
    auto prices = [this](const std::string& date) {
        const std::string table = Send("F302", "oper_flag=1#exch_date=" + date + "#prod_code=SHAG#").second["htm_fp_price"];
        return table.substr(table.find("\xa1\xc4") + 2);
    };
    auto play = [this](const std::string& name, const std::string& lines) {
        std::ofstream(m_dir + "/" + name) << "cycle_ms=600000\n" << lines << "0 ApiName=onRecvRtnFpAgServerTime#\n";
        ASSERT_EQ(m_feed->LoadScript(m_dir + "/" + name), 0);
        ASSERT_FALSE(Next("onRecvRtnFpAgServerTime").empty());
    };
    const std::string today = m_bank.Calendar().TradeDate();
    EXPECT_EQ(prices(today), "\xa1\xc4") << "no game started";
    play("game.ini", "0 ApiName=onRecvRtnFpInitPrice#ProdCode=SHAG#GameID=1#InitPrice=5700#\n");
    EXPECT_EQ(prices(today), "SHAG" + cell + "1" + cell + "5700" + cell + cell + item + "\xa1\xc4");
    play("game2.ini", "0 ApiName=onRecvRtnFpQuotation#ProdCode=SHAG#GameID=1#Price=5712#InitPrice=5700#\n"
                      "0 ApiName=onRecvRtnFpInitPrice#ProdCode=SHAG#GameID=2#InitPrice=5716#\n");
    EXPECT_EQ(prices(today), "SHAG" + cell + "1" + cell + "5700" + cell + "5712" + cell + item + "SHAG" + cell + "2" +
                                 cell + "5716" + cell + cell + item + "\xa1\xc4");
    EXPECT_EQ(Send("F302", "oper_flag=1#exch_date=" + today + "#prod_code=SHAG#").second["fp_price"], "5712");
    play("round2.ini", "0 ApiName=onRecvRtnFpInitPrice#ProdCode=SHAG#GameID=1#InitPrice=5701#\n");
    EXPECT_EQ(prices(today), "SHAG" + cell + "1" + cell + "5701" + cell + cell + item + "\xa1\xc4");
    // Another day: the answers file's rows (the prices of the day before)
    // before the trade date, none after.
    EXPECT_NE(prices("20240104").find("5703"), std::string::npos);
    EXPECT_EQ(prices("20240108"), "\xa1\xc4");
}

// The shipped day played push by push: at every start of a game or a round
// and at every fixing-price quotation, F302 holds the initial price of each
// game begun and the fixing price only of a game whose fixing-price
// quotation went out, equal to its price; a game still running has none.
TEST_F(FixingFeedTest, TheShippedDayGivesABenchmarkOnlyOnceItsGameHasIt)
{
    const std::string cell = "\xa1\xa6";
    const std::string item = "\xa3\xfc";
    std::ifstream shipped(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/fixing_game.ini");
    std::vector<std::string> pushes;
    for (std::string line; std::getline(shipped, line);)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9' && line.find(' ') != std::string::npos)
            pushes.push_back(line.substr(line.find(' ') + 1));
    ASSERT_GT(pushes.size(), 10u);
    const std::string today = m_bank.Calendar().TradeDate();
    std::map<int, std::pair<std::string, std::string>> known; // game: initial and fixing price
    std::string lines;
    int checked = 0;
    for (size_t i = 0; i < pushes.size(); ++i) {
        const Fields push = Pairs(pushes[i]);
        lines += "0 " + pushes[i] + "\n";
        const std::string api = push.at("ApiName");
        if (api == "onRecvRtnFpInitPrice") {
            const int game = std::atoi(push.at("GameID").c_str());
            known.erase(known.lower_bound(game), known.end());
            known[game].first = push.at("InitPrice");
        } else if (api == "onRecvRtnFpQuotation") {
            known[std::atoi(push.at("GameID").c_str())].second = push.at("Price");
        } else if (api != "onRecvRtnFpAgGameStat" || push.at("roundPhase") != "1") {
            continue;
        }
        const std::string marker = "played" + std::to_string(i);
        std::ofstream(m_dir + "/game.ini") << "cycle_ms=600000\n"
                                           << lines << "0 ApiName=onRecvRtnFpAgServerTime#systemTime=" << marker << "#\n";
        ASSERT_EQ(m_feed->LoadScript(m_dir + "/game.ini"), 0);
        for (Fields time;;) {
            time = Next("onRecvRtnFpAgServerTime");
            ASSERT_FALSE(time.empty()) << "the script up to line " << i << " was not played";
            if (time["systemTime"] == marker)
                break;
        }
        std::string rows = "\xa1\xc4";
        for (const auto& [game, price] : known)
            rows += "SHAG" + cell + std::to_string(game) + cell + price.first + cell + price.second + cell + item;
        const std::string table =
            Send("F302", "oper_flag=1#exch_date=" + today + "#prod_code=SHAG#").second["htm_fp_price"];
        EXPECT_EQ(table.substr(table.find("\xa1\xc4")), rows + "\xa1\xc4") << "after " << pushes[i];
        ++checked;
    }
    EXPECT_GE(checked, 7) << "three rounds and two games with their prices";
}

// A client that logs in while a game runs sees it at once: the game's
// initial price, its state and its round quotations, dated with the
// server's trade date; a new game replaces the old one's.
TEST_F(FixingFeedTest, ALinkThatLogsInGetsTheRunningGame)
{
    std::ofstream(m_dir + "/game.ini")
        << "cycle_ms=600000\n"
           "0 ApiName=onRecvRtnFpInitPrice#ProdCode=SHAG#ExchDate={date}#GameID=1#InitPrice=5700#\n"
           "0 ApiName=onRecvRtnFpAgGameStat#ProdCode=SHAG#GameID=1#RoundID=1#tradeState=5#roundPhase=1#\n"
           "0 ApiName=onRecvRtnFpAgRoundQuotation#ProdCode=SHAG#GameID=1#RoundID=1#price=5700#\n"
           "0 ApiName=onRecvRtnFpAgServerTime#systemTime={hms}#\n";
    ASSERT_EQ(m_feed->LoadScript(m_dir + "/game.ini"), 0);
    ASSERT_FALSE(Next("onRecvRtnFpAgServerTime").empty());

    // What a new link gets before a heartbeat sent right after its login.
    auto namesAtLogin = [this](std::vector<Fields>& pushes) {
        BrcClient late;
        EXPECT_TRUE(late.Login(m_bank.Broadcast().Port()));
        m_bank.Broadcast().SendHeartbeat();
        std::vector<std::string> names;
        for (Fields f; !(f = late.Next([](const Fields&) { return true; })).empty() && f["ApiName"] != "ConnectTest";) {
            names.push_back(f["ApiName"]);
            pushes.push_back(f);
        }
        return names;
    };
    std::vector<Fields> pushes;
    EXPECT_EQ(namesAtLogin(pushes), (std::vector<std::string>{"onRecvRtnFpInitPrice", "onRecvRtnFpAgGameStat",
                                                              "onRecvRtnFpAgRoundQuotation"}));
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[0]["ExchDate"], m_bank.Calendar().TradeDate());
    EXPECT_EQ(pushes[1]["RoundID"], "1");

    std::ofstream(m_dir + "/game2.ini")
        << "cycle_ms=600000\n"
           "0 ApiName=onRecvRtnFpAgGameStat#ProdCode=SHAG#GameID=2#RoundID=1#tradeState=3#roundPhase=0#\n";
    ASSERT_EQ(m_feed->LoadScript(m_dir + "/game2.ini"), 0);
    ASSERT_FALSE(Next("onRecvRtnFpAgGameStat").empty());
    pushes.clear();
    EXPECT_EQ(namesAtLogin(pushes), std::vector<std::string>{"onRecvRtnFpAgGameStat"});
    EXPECT_EQ(pushes.at(0)["GameID"], "2");
}

} // namespace
