// The fixing-price store: what the broadcasts leave in it, what it publishes,
// and what its requests fill in.

#include "FixingTestSupport.h"

#include "tests/client/RefDataFixtures.h"

#include "client/comm/FpBrcServices.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpBusMsg.h"

#include <chrono>
#include <future>
#include <thread>

using namespace fptest;

namespace {

// Each test feeds broadcasts straight into the handlers of its own store through the helpers, then
// compares what the getters return with what went over the bus. No network or receiving thread is
// involved unless a test starts a thread itself.
class FpStore : public FixingSession
{
protected:
    // Pushes a game state for Ag(T+D) in which only the game, the state and the continue time
    // vary. The continue time is passed as text so that an empty value can be tested too.
    void GameStat(const std::string& game, const std::string& state, const std::string& continueTime)
    {
        store.OnGameStat(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", game}, {"RoundID", "1"},
                                  {"tradeState", state}, {"roundPhase", "1"}, {"startTime", "20230105-10:00:00"},
                                  {"continueTime", continueTime}}));
    }
    void Round(const std::string& round, const std::string& price, const std::string& product = "Ag(T+D)",
               const std::string& game = "1")
    {
        store.OnRoundQuotation(
            MakeBrc({{"ProdCode", product}, {"GameID", game}, {"RoundID", round}, {"price", price}}));
    }
    // Pushes an order with a fixed product, game, phase and quantity. These match the values
    // Cancel sends, so a cancel after it can differ only in account, side or round.
    void Status(const std::string& orderNo, const std::string& acct, const std::string& bs,
                const std::string& round = "1")
    {
        store.OnOrderStatus(MakeBrc({{"OrderNo", orderNo}, {"AcctNo", acct}, {"ProdCode", "Ag(T+D)"},
                                     {"GameID", "1"}, {"RoundID", round}, {"entryPhase", "1"},
                                     {"buyOrSell", bs}, {"quantity", "10"}}));
    }
    // A cancel carries no order number, so the store has to find the order itself by account,
    // product, game, round, phase and side. The phase and side also have other field names here
    // than in the status broadcast.
    void Cancel(const std::string& acct, const std::string& bs)
    {
        store.OnOrderCancel(MakeBrc({{"AcctNo", acct}, {"ProdCode", "Ag(T+D)"}, {"GameID", "1"}, {"RoundID", "1"},
                                     {"EntrPhase", "1"}, {"Bs", bs}}));
    }
    // Returns the order numbers in the map's key order, not in order of arrival. It clears the
    // current game id as a side effect, so a test that needs one must set it again afterwards.
    std::vector<std::string> OrderNos()
    {
        store.SetCurGameId(""); // no order-flow request while the map is empty
        CFPAgInfoMgr::OrderMap orders;
        store.GetOrders(orders);
        std::vector<std::string> out;
        for (const auto& [no, order] : orders)
            out.push_back(no);
        return out;
    }
    // Picks the texts published under one message id, in order of publication. The colon is part
    // of the prefix so that id 1 does not match 12, and the cut is at the first colon so that
    // times such as 10:00:00 stay whole.
    std::vector<std::string> Published(int id)
    {
        std::vector<std::string> out;
        for (const std::string& s : published)
            if (s.rfind(std::to_string(id) + ":", 0) == 0)
                out.push_back(s.substr(s.find(':') + 1));
        return out;
    }

    // This store is separate from the one GetInstance returns, so states, orders and prices do not
    // carry over from test to test.
    CFPAgInfoMgr store;
    BusRecorder bus{FpBusMsg::kQuotation,      FpBusMsg::kInitPrice, FpBusMsg::kServerTime, FpBusMsg::kGameState,
                    FpBusMsg::kRoundQuotation, FpBusMsg::kOrder,     FpBusMsg::kOrderCancel};
    std::vector<std::string> published; // "id:key text" copied during the publication

    FpStore()
    {
        // The first message parameter is a pointer whose type depends on the message id, so each
        // case must cast to the structure that id is published with. Ids without a case are
        // recorded with an empty text and can still be counted.
        bus.hook = [this](int id, WPARAM w, LPARAM, int) {
            std::string text;
            switch (id) {
            case FpBusMsg::kGameState: text = reinterpret_cast<const FpGameState*>(w)->continueTime; break;
            case FpBusMsg::kOrder: text = reinterpret_cast<const FpOrderInfo*>(w)->OrderNo; break;
            case FpBusMsg::kOrderCancel: {
                const auto* cancel = reinterpret_cast<const FpOrderCancel*>(w);
                text = cancel->Bs + " " + cancel->OrderNo;
                break;
            }
            case FpBusMsg::kRoundQuotation: text = reinterpret_cast<const FpRoundQuotation*>(w)->RoundID; break;
            default: break;
            }
            published.push_back(std::to_string(id) + ":" + text);
        };
    }
};

// Polls every millisecond until the condition holds and returns false at the deadline, so a
// counter that never moves fails the test instead of hanging it. The steady clock keeps changes of
// the system time out of the wait.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(FpStore, SecondsCountedInStateSevenAreAddedToLaterStates)
{
    // One counted second takes 100 ms here. That is short enough for a quick test, yet long enough
    // for the push of state 3 to arrive before a sixth second is counted.
    store.SetCountIntervalMs(100);
    store.SetCurGameId("1");
    GameStat("1", "7", "30");
    EXPECT_TRUE(store.IsCounting());
    GameStat("1", "7", "30"); // a second "7" starts no second thread
    ASSERT_TRUE(WaitFor([&] { return store.GetCountedSeconds() >= 5; }, 5000));
    GameStat("1", "3", "60");
    EXPECT_FALSE(store.IsCounting());
    GameStat("1", "3", "60");
    GameStat("1", "5", "");
    // State 7 publishes its continue time unchanged. After five counted seconds 60 becomes 65 in
    // each later push, and an empty time counts as 0 and becomes 5. The count is added to the
    // pushed value each time, not to the last result, so the second push does not give 70.
    EXPECT_EQ(Published(FpBusMsg::kGameState), (std::vector<std::string>{"30", "30", "65", "65", "5"}));
    EXPECT_EQ(store.GetGameState("Ag(T+D)")->continueTime, "5");
}

TEST_F(FpStore, ANewGameResetsTheCounterOnlyOnceACurrentGameIsSet)
{
    store.SetCountIntervalMs(20);
    GameStat("1", "7", "");
    ASSERT_TRUE(WaitFor([&] { return store.GetCountedSeconds() >= 2; }, 5000));
    GameStat("1", "3", "");
    // Read after state 3 has stopped the counting, so the value can no longer change and the sum
    // below can be compared exactly.
    const int counted = store.GetCountedSeconds();
    EXPECT_GE(counted, 2) << "no current game id: a push of any game keeps the count";
    GameStat("2", "3", "10"); // no current game id: the counter stays
    EXPECT_EQ(store.GetGameState("Ag(T+D)")->continueTime, std::to_string(10 + counted));
    // With game 1 current, a push for game 2 counts as a new game: the counter goes back to 0 and
    // the pushed 10 stays 10.
    store.SetCurGameId("1");
    GameStat("2", "3", "10");
    EXPECT_EQ(store.GetGameState("Ag(T+D)")->continueTime, "10");
}

TEST_F(FpStore, CountedSecondsNeverCarryAPushedContinueTimeBeyondTheLargestInt)
{
    store.SetCountIntervalMs(10);
    store.SetCurGameId("1");
    GameStat("1", "7", "");
    ASSERT_TRUE(WaitFor([&] { return store.GetCountedSeconds() >= 1; }, 5000));
    // The pushed time is already the largest int, so adding even one second would overflow. The
    // sum stops at 2147483647, while at the lower end there is room and the seconds are added
    // normally.
    GameStat("1", "3", "2147483647");
    EXPECT_EQ(store.GetGameState("Ag(T+D)")->continueTime, "2147483647");
    GameStat("1", "3", "-2147483648");
    EXPECT_EQ(store.GetGameState("Ag(T+D)")->continueTime, std::to_string(-2147483648LL + store.GetCountedSeconds()));
}

TEST_F(FpStore, DestructionWaitsForTheCountingThread)
{
    // A store of its own lets the test choose the moment of destruction. The short interval keeps
    // the thread busy while the destructor has to stop it and wait for it.
    auto local = std::make_unique<CFPAgInfoMgr>();
    local->SetCountIntervalMs(10);
    local->OnGameStat(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "1"}, {"tradeState", "7"}}));
    EXPECT_TRUE(local->IsCounting());
    local.reset(); // a thread still counting would touch freed memory (ASan, TSan)
}

TEST_F(FpStore, RoundsAreAppendedInArrivalOrderAndTheEarliestIsFound)
{
    Round("1", "5700");
    Round("2", "5710");
    // The second push for round 2 does not replace the first: all three are kept, and the lookup
    // by round returns the earlier price, 5710. An unknown round or product gives an empty result.
    Round("2", "5712");
    const auto rounds = store.GetRoundQuotations("Ag(T+D)");
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_EQ(rounds[0].RoundID + rounds[1].RoundID + rounds[2].RoundID, "122");
    EXPECT_EQ(store.GetRoundQuotation("Ag(T+D)", "2")->price, "5710");
    EXPECT_FALSE(store.GetRoundQuotation("Ag(T+D)", "3"));
    EXPECT_TRUE(store.GetRoundQuotations("Au(T+D)").empty());
    EXPECT_EQ(Published(FpBusMsg::kRoundQuotation).size(), 3u);
}

TEST_F(FpStore, RoundPriceChange)
{
    Round("0", "5690");
    Round("1", "5700");
    Round("2", "5710.5");
    Round("x", "5800");
    Round("-2147483648", "5600");
    Round("2147483648", "5600");
    struct Case { const char* round; double change; };
    // Round 2 gives 5710.5 - 5700 = 10.5. Round 1 gives 0 although a round 0 is stored, and so
    // does a round with no quotation. The last two guard the number handling: the round before
    // -2147483648 does not fit an int, nor does 2147483648 itself.
    for (const Case& c : {Case{"2", 10.5}, Case{"1", 0}, Case{"0", 0}, Case{"x", 0}, Case{"3", 0},
                          Case{"-2147483648", 0}, Case{"2147483648", 0}}) {
        SCOPED_TRACE(c.round);
        EXPECT_DOUBLE_EQ(store.GetRoundPriceChange("Ag(T+D)", c.round), c.change);
    }
}

// Round numbers start again in every game: the afternoon's rounds are
// measured against the afternoon's, never against the morning's.
TEST_F(FpStore, RoundPriceChangeStaysWithinItsGame)
{
    Round("1", "5700", "SHAG", "1");
    Round("2", "5710", "SHAG", "1");
    Round("1", "5716", "SHAG", "2");
    Round("2", "5721", "SHAG", "2");
    struct Case { const char* current; const char* game; const char* round; double change; };
    // A null game uses the overload that goes by the current game; a given game overrides the
    // current one. Game 2 gives 5721 - 5716 = 5 and game 1 gives 5710 - 5700 = 10, so the result
    // tells which game was used.
    for (const Case& c : {Case{"2", nullptr, "2", 5}, Case{"1", nullptr, "2", 10}, Case{"2", "1", "2", 10},
                          Case{"1", "2", "2", 5}, Case{"", "2", "2", 5}, Case{"2", nullptr, "1", 0}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + (c.game ? c.game : "-") + "/" + c.round);
        store.SetCurGameId(c.current);
        const double change = c.game ? store.GetRoundPriceChange("SHAG", c.game, c.round)
                                     : store.GetRoundPriceChange("SHAG", c.round);
        EXPECT_DOUBLE_EQ(change, c.change);
    }
    store.SetCurGameId("2");
    EXPECT_EQ(store.GetRoundQuotation("SHAG", "1")->price, "5716");
    store.SetCurGameId("");
    EXPECT_EQ(store.GetRoundQuotation("SHAG", "1")->price, "5700") << "no current game: the earliest of any";

    // The smallest case: one morning round, two afternoon rounds.
    Round("1", "5700", "SHAX", "1");
    Round("1", "5716", "SHAX", "2");
    Round("2", "5721", "SHAX", "2");
    store.SetCurGameId("2");
    // A lookup that took the earliest round 1 of any game would find 5700 and give 21 instead of
    // 5.
    EXPECT_DOUBLE_EQ(store.GetRoundPriceChange("SHAX", "2"), 5);
}

TEST_F(FpStore, FixingPricesOfEveryListedGameAreCached)
{
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" +
                       TableText({"prod_code", "game_id", "init_price", "fp_price"},
                                 {{"Ag(T+D)", "1", "5700", "5712"},
                                  {"Au(T+D)", "1", "450", "452"},
                                  {"Ag(T+D)", "2", "5720", "5731"}}) +
                       "#");
    // The first request returns rows for the whole product, so game 1 is served from the cache a
    // few lines below. The request carries the session's trade date.
    const auto second = store.GetFixingPrice("Ag(T+D)", "2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fp_price, "5731");
    const auto first = store.GetFixingPrice("Ag(T+D)", "1"); // from the cache
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fp_price, "5712");
    ASSERT_EQ(SentOf("F302").size(), 1u);
    EXPECT_EQ(SentOf("F302")[0].fields.at("exch_date"), "20230105");
    // Game 3 is not in the answer, so this asks the server again and fails: request two. The other
    // product below makes request three.
    EXPECT_FALSE(store.QueryFixingPrice("Ag(T+D)", "3"));
    // Rows of other products were not kept: Au(T+D) asks the server itself.
    EXPECT_TRUE(store.GetFixingPrice("Au(T+D)", "1"));
    EXPECT_EQ(SentOf("F302").size(), 3u);
}

TEST_F(FpStore, AQuotationReplacesTheCachedPriceOfItsGame)
{
    // The broadcast's Price is stored as the fixing price next to its initial price, so the lookup
    // finds both in the cache and sends no request.
    store.OnQuotation(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "1"}, {"Price", "5715"}, {"InitPrice", "5700"}}));
    const auto price = store.GetFixingPrice("Ag(T+D)", "1");
    ASSERT_TRUE(price);
    EXPECT_EQ(price->fp_price, "5715");
    EXPECT_EQ(price->init_price, "5700");
    EXPECT_TRUE(SentOf("F302").empty());
    EXPECT_EQ(bus.Count(FpBusMsg::kQuotation), 1);
}

// A game played again (a new trade day, or the stand-in replaying the day)
// starts with a state before its fixing: the prices its earlier run left in
// the cache go, with those of the games after it. A price given during the
// current run stays, whatever state of the run follows; other products keep
// theirs.
TEST_F(FpStore, AGamePlayedAgainDropsThePricesOfItsEarlierRun)
{
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" +
                       TableText({"prod_code", "game_id", "init_price", "fp_price"},
                                 {{"SHAG", "1", "5700", "5712"}, {"SHAG", "2", "5716", ""}}) + "#");
    ASSERT_TRUE(store.QueryFixingPrice("SHAG", "1")); // a login during the afternoon's waiting
    store.OnQuotation(MakeBrc({{"ProdCode", "SHAU"}, {"GameID", "1"}, {"Price", "452"}, {"InitPrice", "451"}}));
    // Writes the cached prices of games 1 to 3 as "game:initial/fixing" and leaves out games
    // without a price. It uses the lookup that sends no request, so checking a step does not
    // refill the cache.
    const auto cached = [&] {
        std::string text;
        for (const char* game : {"1", "2", "3"})
            if (const auto p = store.FindCachedPrice("SHAG", game))
                text += std::string(text.empty() ? "" : " ") + game + ":" + p->init_price + "/" + p->fp_price;
        return text;
    };
    struct Step { const char* game; const char* state; const char* price; const char* cached; };
    // The steps run in order on one store, and each row depends on the states before it. Going
    // from game 2 back to game 1 drops both prices. Moving on to game 2 later drops only the price
    // of game 3, because game 1 lies before it. The last row goes back from state 6 to state 3
    // within game 2, which also counts as a new run.
    const Step steps[] = {
        {"2", "3", nullptr, "1:5700/5712 2:5716/"}, // the store's first state: nothing to compare with
        {"2", "5", nullptr, "1:5700/5712 2:5716/"},
        {"2", nullptr, "5723", "1:5700/5712 2:5716/5723"},
        {"2", "5", nullptr, "1:5700/5712 2:5716/5723"}, // a late state of the run keeps its price
        {"2", "6", nullptr, "1:5700/5712 2:5716/5723"},
        {"2", "8", nullptr, "1:5700/5712 2:5716/5723"},
        {"1", "2", nullptr, ""}, // the morning again: it and the afternoon go
        {"1", "3", nullptr, ""},
        {"1", nullptr, "5715", "1:5700/5715"},
        {"1", "7", nullptr, "1:5700/5715"},
        {"1", "5", nullptr, "1:5700/5715"},
        {"1", "6", nullptr, "1:5700/5715"},
        {"3", nullptr, "5801", "1:5700/5715 3:5716/5801"},
        {"2", "4", nullptr, "1:5700/5715"}, // the afternoon: the games before it stay
        {"2", "6", nullptr, "1:5700/5715"},
        {"2", nullptr, "5730", "1:5700/5715 2:5716/5730"},
        {"2", "3", nullptr, "1:5700/5715"}, // the afternoon again, after its end
    };
    // A step with a state pushes a game state, one without pushes a quotation. The initial price
    // is 5700 for game 1 and 5716 for the others, which is why game 3 appears as 5716/5801.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.game) + " " + (step.state ? step.state : "quotation"));
        if (step.state)
            store.OnGameStat(MakeBrc({{"ProdCode", "SHAG"}, {"GameID", step.game}, {"RoundID", "1"},
                                      {"tradeState", step.state}, {"roundPhase", "1"}}));
        else
            store.OnQuotation(MakeBrc({{"ProdCode", "SHAG"}, {"GameID", step.game}, {"Price", step.price},
                                       {"InitPrice", std::string(step.game) == "1" ? "5700" : "5716"}}));
        EXPECT_EQ(cached(), step.cached);
    }
    ASSERT_TRUE(store.FindCachedPrice("SHAU", "1"));
    EXPECT_EQ(store.FindCachedPrice("SHAU", "1")->fp_price, "452");
    EXPECT_EQ(SentOf("F302").size(), 1u) << "dropping asks nothing";
}

// A price kept from an earlier trade date is not the day's: the store asks
// the server again once the session's trade date has moved on.
TEST_F(FpStore, APriceOfAnEarlierTradeDateIsAskedForAgain)
{
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" +
                       TableText({"prod_code", "game_id", "init_price", "fp_price"}, {{"SHAG", "1", "5700", "5712"}}) +
                       "#");
    ASSERT_TRUE(store.GetFixingPrice("SHAG", "1"));
    store.OnQuotation(MakeBrc({{"ProdCode", "SHAG"}, {"GameID", "2"}, {"Price", "5723"}, {"InitPrice", "5716"}}));
    // Moving the trade date is enough to make both prices unavailable, the one from the server and
    // the one from the broadcast. No state push is needed.
    CGlobalMgr::Instance().SetExchDate("20230106");
    EXPECT_FALSE(store.FindCachedPrice("SHAG", "1"));
    EXPECT_FALSE(store.FindCachedPrice("SHAG", "2"));
    // The empty table makes sure that a price found after this point could only be an old one from
    // the cache.
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=#");
    EXPECT_FALSE(store.GetFixingPrice("SHAG", "2"));
    ASSERT_EQ(SentOf("F302").size(), 2u);
    EXPECT_EQ(SentOf("F302")[1].fields.at("exch_date"), "20230106");
    // A quotation that arrives after the change belongs to the new date and is cached again as
    // usual.
    store.OnQuotation(MakeBrc({{"ProdCode", "SHAG"}, {"GameID", "1"}, {"Price", "5715"}, {"InitPrice", "5701"}}));
    ASSERT_TRUE(store.FindCachedPrice("SHAG", "1"));
    EXPECT_EQ(store.FindCachedPrice("SHAG", "1")->fp_price, "5715");
}

TEST_F(FpStore, StatisticsKeepTheLastRow)
{
    // The second column names the product and the eight counts start at the fourth. Counts are
    // read up to the first character that is not a digit, so "2a" gives 2 and "b" gives 0.
    Answer("F407", "#rsp_msg=ok#oper_flag=2#htm_orderInfoData=" +
                       ListText({{"x", "Au(T+D)", "y", "1", "2", "3", "4", "5", "6", "7", "8"},
                                 {"x", "Ag(T+D)", "y", "12", "7", "3", "0", "9", "4", "2a", "b"}}) +
                       "#");
    store.SetCurGameId("1");
    const FpEntrStatistics s = store.GetEntrStatistics("Ag(T+D)");
    EXPECT_EQ(s.inst_code, "Ag(T+D)");
    EXPECT_EQ(std::vector<int>({s.market_buy, s.market_sell, s.add_buy, s.add_sell, s.lr_market_buy,
                                s.lr_market_sell, s.lr_add_buy, s.lr_add_sell}),
              std::vector<int>({12, 7, 3, 0, 9, 4, 2, 0}));
}

TEST_F(FpStore, NoOrderFlowRequestWithoutACurrentGame)
{
    // The store starts without a current game, and an order request needs one. The map therefore
    // stays empty and nothing is sent.
    CFPAgInfoMgr::OrderMap orders;
    store.GetOrders(orders);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(SentOf("F407").empty());
}

TEST_F(FpStore, OrderFlowKeepsRowsOfTheProductAndReadsShortRowsAsEmpty)
{
    // A full row has 21 columns, read by position: date, order number, product in the fourth, game
    // in the fifth, side in the seventh, quantity in the ninth, time in the fourteenth and member
    // in the last. A column added in the middle would shift all later fields.
    std::vector<std::string> full = {"20230105", "O2", "L2", "Ag(T+D)", "1", "1", "b", "5700", "10", "", "",
                                     "0", "T1", "10:01:02", "", "", "", "", "1", "1", "0016"};
    std::vector<std::string> other = full;
    other[1] = "O3";
    other[3] = "Au(T+D)";
    // The third row stops after the game column. It is kept, and the fields beyond its end come
    // out empty instead of being read past the row.
    Answer("F407", "#rsp_msg=ok#oper_flag=1#htm_orderInfoData=" +
                       ListText({full, other, {"20230105", "O1", "L1", "Ag(T+D)", "1"}}) + "#");
    store.SetCurProdCode("Ag(T+D)");
    store.SetCurGameId("1");
    CFPAgInfoMgr::OrderMap orders;
    store.GetOrders(orders);
    ASSERT_EQ(orders.size(), 2u);
    const FpOrderInfo& o2 = orders.at("O2");
    EXPECT_EQ(o2.buyOrSell, "b");
    EXPECT_EQ(o2.quantity, "10");
    EXPECT_EQ(o2.applyTime, "10:01:02");
    EXPECT_EQ(o2.applyDate, "20230105");
    EXPECT_EQ(o2.entryPhase, "1");
    EXPECT_EQ(o2.MemberID, "0016");
    // The row has no account column; the store fills in the logged-in customer's number.
    EXPECT_EQ(o2.AcctNo, kCust);
    const FpOrderInfo& o1 = orders.at("O1");
    EXPECT_EQ(o1.GameID, "1");
    EXPECT_EQ(o1.RoundID, "");
    EXPECT_EQ(o1.MemberID, "");
    store.GetOrders(orders); // the map is filled: no second request
    EXPECT_EQ(SentOf("F407").size(), 1u);
}

TEST_F(FpStore, OnlyTheCustomersOwnOrderStatusIsKept)
{
    // A status for another account is neither stored nor published, so subscribers do not need to
    // check the account themselves.
    Status("O1", "2000000009", "b");
    EXPECT_TRUE(OrderNos().empty());
    EXPECT_EQ(bus.Count(FpBusMsg::kOrder), 0);
    Status("O1", kCust, "b");
    EXPECT_EQ(OrderNos(), std::vector<std::string>{"O1"});
    EXPECT_EQ(Published(FpBusMsg::kOrder), std::vector<std::string>{"O1"});
}

TEST_F(FpStore, CancellationRemovesTheCustomersOrderOfThatSideOnly)
{
    // O7 arrives before O5 on purpose. The cancel fits both, and it removes O5, the lowest order
    // number, and only that one. The sell order O6 stays.
    Status("O7", kCust, "b");
    Status("O5", kCust, "b");
    Status("O6", kCust, "s");
    // Neither cancel finds an order, so the map is unchanged and no cancel message goes out.
    Cancel("2000000009", "b"); // another account's cancel
    Cancel(kCust, "x");        // no order of that side
    EXPECT_EQ(OrderNos(), (std::vector<std::string>{"O5", "O6", "O7"}));
    EXPECT_EQ(bus.Count(FpBusMsg::kOrderCancel), 0);
    Cancel(kCust, "b");
    EXPECT_EQ(OrderNos(), (std::vector<std::string>{"O6", "O7"}));
    EXPECT_EQ(Published(FpBusMsg::kOrderCancel), std::vector<std::string>{"b O5"}) << "names the order it removed";
}

TEST_F(FpStore, MarketQuotationChangesAndPublishesNothing)
{
    // This broadcast is accepted without any effect: no message, and no quotation that GetQuote
    // could return.
    store.OnMarketQuotation(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"lastPrice", "5700"}, {"instCode", "Ag(T+D)"}}));
    EXPECT_TRUE(bus.calls.empty());
    EXPECT_FALSE(store.GetQuote("Ag(T+D)"));
}

TEST_F(FpStore, InitialPriceAndServerTimeArePublished)
{
    store.OnInitPrice(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "1"}, {"InitPrice", "5700"}}));
    // The initial price is kept per product, not per game, so the push for game 2 replaces 5700
    // with 5720. Both pushes are published.
    store.OnInitPrice(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "2"}, {"InitPrice", "5720"}}));
    EXPECT_EQ(store.GetInitPrice("Ag(T+D)")->InitPrice, "5720");
    store.OnServerTime(MakeBrc({{"ExchDate", "20230105"}, {"systemTime", "10:00:00"}}));
    EXPECT_EQ(bus.Count(FpBusMsg::kInitPrice), 2);
    EXPECT_EQ(bus.Count(FpBusMsg::kServerTime), 1);
}

TEST_F(FpStore, GamesAreSortedByStartAndNamedById)
{
    // The afternoon is listed first so that the sorted result cannot simply be the server's order.
    Answer("F003", "#rsp_msg=ok#oper_flag=1#htm_fp_round=" +
                       TableText({"prod_code", "game_id", "game_name", "count_start_time", "first_fr_start_continue_time"},
                                 {{"Ag(T+D)", "2", "午盘", "20230105-14:15:00", "60"},
                                  {"Ag(T+D)", "1", "早盘", "20230105-10:00:00", "60"}}) +
                       "#");
    store.LoadGames();
    std::vector<FpGameInfo> games;
    store.CopyGames(games);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].game_id, "1");
    EXPECT_EQ(games[1].first_fr_start_continue_time, 60);
    EXPECT_EQ(store.GetGameName("Ag(T+D)", "2"), "午盘");
    // A game the list does not know is named by its id, so a caller always has a text to show.
    EXPECT_EQ(store.GetGameName("Ag(T+D)", "9"), "9");
    std::string next;
    // From noon the morning's 10:00 start is already past, so the next start is the afternoon's at
    // 14:15.
    EXPECT_TRUE(store.FindNextGameStart("Ag(T+D)", "20230105-12:00:00", false, next));
    EXPECT_EQ(next, "20230105-14:15:00");
    // A failed load leaves the two games in place, so a short server fault does not empty the
    // list.
    Answer("F003", "#rsp_msg=busy#", "ERR00003");
    store.LoadGames(); // a failure keeps the list
    games.clear();
    store.CopyGames(games);
    EXPECT_EQ(games.size(), 2u);
}

TEST_F(FpStore, InstalledServicesFeedTheProgramsStore)
{
    // These broadcasts go through the installed service table into the store that GetInstance
    // returns, not into the fixture's own. Both publish on the same bus, so the recorder counts
    // the order here too.
    FpBrcServices::Get().OnGameStat(MakeBrc({{"ProdCode", "SHAX"}, {"GameID", "4"}, {"tradeState", "5"}}));
    FpBrcServices::Get().OnEntrStatus(MakeBrc({{"OrderNo", "OX"}, {"AcctNo", kCust}, {"ProdCode", "SHAX"}}));
    const auto state = CFPAgInfoMgr::GetInstance().GetGameState("SHAX");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GameID, "4");
    EXPECT_EQ(bus.Count(FpBusMsg::kOrder), 1);
}

TEST_F(FpStore, HandsToWeight)
{
    AddInstRecord(InsInfo("Ag(T+D)"), "05", 1, "Ag99.9"); // exch_unit 1000
    // Five hands at an exchange unit of 1000 give 5, not 5000. A zero or negative number of hands
    // and an unknown product give 0.
    EXPECT_DOUBLE_EQ(store.HandsToWeight(5, "Ag(T+D)"), 5);
    EXPECT_DOUBLE_EQ(store.HandsToWeight(0, "Ag(T+D)"), 0);
    EXPECT_DOUBLE_EQ(store.HandsToWeight(-3, "Ag(T+D)"), 0);
    EXPECT_DOUBLE_EQ(store.HandsToWeight(5, "NoSuch"), 0);
}

// A subscriber that reads the store from another thread while the message is
// delivered would wait forever if a lock of the store were still held.
TEST_F(FpStore, MessagesGoOutWithNoLockHeld)
{
    // This order is stored before the hook is replaced, so that the cancel further down has
    // something to remove and does publish.
    Status("O1", kCust, "b");
    bool allFree = true;
    bus.hook = [&](int, WPARAM, LPARAM, int) {
        // The read has to run on another thread: a lock that its owner may take again would let a
        // read on the publishing thread through and hide the problem.
        auto reader = std::async(std::launch::async, [&] {
            CFPAgInfoMgr::OrderMap orders;
            store.GetOrders(orders);
            store.GetGameState("Ag(T+D)");
            store.GetRoundQuotations("Ag(T+D)");
            store.GetInitPrice("Ag(T+D)");
            store.GetQuote("Ag(T+D)");
        });
        // Joining the results with && keeps an early failure from being overwritten by a later
        // message that passes.
        allFree = allFree && reader.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    GameStat("1", "3", "60");
    Round("1", "5700");
    Status("O2", kCust, "s");
    Cancel(kCust, "b");
    store.OnInitPrice(MakeBrc({{"ProdCode", "Ag(T+D)"}}));
    store.OnQuotation(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "1"}}));
    EXPECT_TRUE(allFree);
    // The hook refers to a local variable of this test, while the recorder belongs to the fixture
    // and lives longer, so the hook is removed before the function returns.
    bus.hook = nullptr;
}

// Broadcasts on one thread, readers on another (run under ThreadSanitizer).
TEST_F(FpStore, ReadersAndBroadcastsOnTwoThreads)
{
    // The fixture's hook would append to its vector on the feeder's thread, so it is taken off
    // before that thread starts.
    bus.hook = nullptr;
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < 300; ++i) {
            const std::string n = std::to_string(i);
            // Every fiftieth push is state 7, which starts the counting thread, and the push after
            // it stops it again. The counter's start and stop thus run six times while the other
            // thread reads.
            GameStat("1", i % 50 == 0 ? "7" : "3", "60");
            Round(n, "57" + n);
            Status("O" + n, kCust, i % 2 ? "b" : "s");
            store.OnOrderCancel(MakeBrc({{"AcctNo", kCust}, {"ProdCode", "Ag(T+D)"}, {"GameID", "1"},
                                         {"RoundID", "1"}, {"EntrPhase", "1"}, {"Bs", "b"}}));
            store.OnQuotation(MakeBrc({{"ProdCode", "Ag(T+D)"}, {"GameID", "1"}, {"Price", n}}));
        }
        done = true;
    });
    int reads = 0;
    while (!done) {
        // Each pass takes copies through the getters, so the reader holds no reference into data
        // the feeder is changing.
        CFPAgInfoMgr::OrderMap orders;
        store.GetOrders(orders);
        FpGameState state;
        store.CopyGameState(state, "Ag(T+D)");
        store.GetRoundPriceChange("Ag(T+D)", "5");
        store.GetFixingPrice("Ag(T+D)", "1");
        // The reading thread also writes to the store, so the two threads meet in both directions.
        store.SetCurRoundPrice(state.continueTime);
        ++reads;
    }
    // The feeder uses the store and this function's locals, so it must have ended before the
    // checks below and before either goes away.
    feeder.join();
    EXPECT_GT(reads, 0);
    // Rounds are only ever appended, so none of the 300 pushes may be missing after the concurrent
    // reads.
    EXPECT_EQ(store.GetRoundQuotations("Ag(T+D)").size(), 300u);
}

} // namespace
