#pragma once
// Internal to the client: the single store of everything the client knows of
// the fixing-price auction: the day's games, the latest game state, initial
// price and round quotations of every product, the latest fixing-price
// quotation and a cache of fixing prices per game, the customer's own
// declarations, the "current" values the auction window sets, and a seconds
// counter that runs while a game is in trade state "7".
//
// Fed by the broadcasts on the broadcast receiver thread (each accepted one
// publishes one bus message, FpBusMsg) and by the requests it sends itself on
// the caller's thread (F003, F302, F407). Read from the GUI thread.
//
// Every query hands out a copy: the broadcast thread replaces entries while
// the GUI thread reads. Each part of the store has its own lock; no operation
// holds two of them at once, requests go out with none held, and bus messages
// are published after every lock is released.

#include "client/fixing/FpRecords.h"

#include "framework/threads/CMutex.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CBroadcastPacket;

class CFPAgInfoMgr
{
public:
    using OrderMap = std::map<std::string, FpOrderInfo>; // by "OrderNo"

    // Created on first call; lives until the process ends.
    static CFPAgInfoMgr& GetInstance();

    CFPAgInfoMgr();
    ~CFPAgInfoMgr();
    CFPAgInfoMgr(const CFPAgInfoMgr&) = delete;
    CFPAgInfoMgr& operator=(const CFPAgInfoMgr&) = delete;

    // Forgets everything received and every current value (the store of a
    // session that starts afresh).
    void Clear();

    // ---- games -------------------------------------------------------------
    // F003 (oper_flag 1, message on failure); on success the game list is
    // rebuilt, ascending by count start time. A failure keeps the old list.
    void LoadGames();
    void ClearGames();
    std::optional<FpGameInfo> FindGame(const std::string& prodCode, const std::string& gameId) const;
    // The game's name; the game id itself when no game matches.
    std::string GetGameName(const std::string& prodCode, const std::string& gameId) const;
    // Appends a copy of every game, in list order.
    void CopyGames(std::vector<FpGameInfo>& out) const;
    // The count start time of the first game of the product that starts after
    // `time` (text order); LoadGames first when `reload` is set.
    bool FindNextGameStart(const std::string& prodCode, const std::string& time, bool reload, std::string& out);

    // ---- states, prices, rounds ----------------------------------------------
    std::optional<FpGameState> GetGameState(const std::string& prodCode) const;
    // The product's game state, or an empty record.
    FpGameState& CopyGameState(FpGameState& out, const std::string& prodCode) const;
    std::optional<FpInitPrice> GetInitPrice(const std::string& prodCode) const;
    // The earliest-arrived quotation of that round of the current game (of
    // any game while no current game is set): round numbers start again in
    // every game, so the afternoon's round 1 is not the morning's.
    std::optional<FpRoundQuotation> GetRoundQuotation(const std::string& prodCode, const std::string& roundId) const;
    // The earliest-arrived quotation of that round of the given game.
    std::optional<FpRoundQuotation> GetRoundQuotation(const std::string& prodCode, const std::string& gameId,
                                                      const std::string& roundId) const;
    // The product's round quotations in arrival order (empty when none).
    std::vector<FpRoundQuotation> GetRoundQuotations(const std::string& prodCode) const;
    // Price of the round minus that of the round before in the same game (the
    // current one); 0 for round 1, for a round that is no number and when
    // either quotation is missing.
    double GetRoundPriceChange(const std::string& prodCode, const std::string& roundId) const;
    // The same within the given game.
    double GetRoundPriceChange(const std::string& prodCode, const std::string& gameId,
                               const std::string& roundId) const;

    // ---- fixing prices --------------------------------------------------------
    // A cached price is one of the current run of its game: it was given on
    // the trade date the session holds now, and the game has not started
    // again since (see OnGameStat).
    // The cached price of the game; F302 when it is not cached.
    std::optional<FpPriceInfo> GetFixingPrice(const std::string& prodCode, const std::string& gameId);
    // The cached price of the game, without a request.
    std::optional<FpPriceInfo> FindCachedPrice(const std::string& prodCode, const std::string& gameId) const;
    // F302 (message on failure); caches every game of the product it lists and
    // returns the one asked for.
    std::optional<FpPriceInfo> QueryFixingPrice(const std::string& prodCode, const std::string& gameId);
    // Keeps the product's latest quotation and caches its game's price.
    void StoreQuote(const FpQuoteInfo& quote);
    std::optional<FpQuoteInfo> GetQuote(const std::string& prodCode) const;

    // ---- the customer's declarations --------------------------------------------
    // A copy of the order map; loads the order flow of the current product
    // first while the map is empty.
    void GetOrders(OrderMap& out);
    // Forgets the orders and loads the current product's order flow again.
    void ReloadOrders();
    // F407 (oper_flag 1, message on failure) into the order map; nothing when
    // no current game id is set. Rows of other products are dropped.
    void LoadOrderFlow(const std::string& prodCode);
    // Removes the customer's order that the cancellation names: same product,
    // game, round, entry phase and side, and the push is for the customer's
    // own account. Of several such orders the one with the smallest order
    // number goes. True when one was removed; its order number is then
    // written into the cancellation.
    bool RemoveCancelledOrder(FpOrderCancel& cancel);
    // F407 (oper_flag 2, no message) for the current game; the last row wins.
    // A failure is logged and yields the empty record.
    FpEntrStatistics GetEntrStatistics(const std::string& prodCode);

    // ---- figures -----------------------------------------------------------------
    // The usable balance of the customer's bourse-"01" funds.
    double GetFunds() const;
    // hands × the instrument's exch_unit / 1000; 0 for hands not above 0 and
    // for instruments the table does not hold.
    double HandsToWeight(long long hands, const std::string& prodCode) const;

    // ---- current values, set by the auction window ------------------------------
    std::string GetCurGameId() const;
    void SetCurGameId(const std::string& value);
    std::string GetCurProdCode() const;
    void SetCurProdCode(const std::string& value);
    std::string GetCurRoundId() const;
    void SetCurRoundId(const std::string& value);
    std::string GetCurRoundPrice() const;
    void SetCurRoundPrice(const std::string& value);
    std::string GetCurTradeState() const;
    void SetCurTradeState(const std::string& value);
    std::string GetCurTradePurpose() const;
    void SetCurTradePurpose(const std::string& value);

    // ---- broadcast intake (broadcast receiver thread) ------------------------------
    void OnInitPrice(const CBroadcastPacket& packet);       // 69
    void OnQuotation(const CBroadcastPacket& packet);       // 67
    // A game that enters a state before its fixing (reference-price input,
    // waiting, calculation, a round or the pause between rounds) while the
    // product's last state was of another game, or of this game at or past
    // its end, is played again (a new trade day, or the day replayed): the
    // prices cached for it and for the games after it are of the earlier run
    // and are dropped before 78 goes out.
    void OnGameStat(const CBroadcastPacket& packet);        // 78
    void OnRoundQuotation(const CBroadcastPacket& packet);  // 79
    void OnOrderCancel(const CBroadcastPacket& packet);     // 81 when an order was removed
    void OnMarketQuotation(const CBroadcastPacket& packet); // read and dropped
    void OnServerTime(const CBroadcastPacket& packet);      // 77
    void OnOrderStatus(const CBroadcastPacket& packet);     // 80 for the customer's own

    // ---- seconds counter ----------------------------------------------------------
    int GetCountedSeconds() const { return m_seconds.load(); }
    bool IsCounting() const { return !m_stop.load(); }
    // The counting thread's step (1000 ms); tests shorten it.
    void SetCountIntervalMs(int ms) { m_countIntervalMs.store(ms); }

private:
    // Applies the counting rule to a game-state push before it is stored.
    void ApplySecondsCounter(FpGameState& state);
    void StartCounting();
    void StopCounting(bool wait);
    void CountSecondsLoop();
    // Keeps a cache entry given on the trade date `exchDate` (quotation lock).
    void PutPrice(const FpPriceInfo& price, const std::string& exchDate);
    // Drops the cached prices of the product's game and of the games after it.
    void DropPricesFrom(const std::string& prodCode, const std::string& gameId);
    static std::string PriceKey(const std::string& prodCode, const std::string& gameId);

    mutable CMutex m_gameStateLock;
    std::map<std::string, FpGameState> m_gameStates;
    mutable CMutex m_roundLock;
    std::map<std::string, std::vector<FpRoundQuotation>> m_rounds;
    mutable CMutex m_initPriceLock;
    std::map<std::string, FpInitPrice> m_initPrices;
    mutable CMutex m_gameListLock;
    std::vector<FpGameInfo> m_games;
    mutable CMutex m_orderLock;
    OrderMap m_orders;
    mutable CMutex m_quoteLock; // latest quotations and the fixing-price cache
    std::map<std::string, FpQuoteInfo> m_quotes;
    struct CachedPrice
    {
        FpPriceInfo price;
        std::string exchDate; // the session's trade date when it was given
    };
    std::map<std::string, CachedPrice> m_prices;

    struct CurrentValue
    {
        mutable CMutex lock;
        std::string value;
    };
    std::string Get(const CurrentValue& v) const;
    void Set(CurrentValue& v, const std::string& value);
    CurrentValue m_curGameId;
    CurrentValue m_curProdCode;
    CurrentValue m_curRoundId;
    CurrentValue m_curRoundPrice;
    CurrentValue m_curTradeState;
    CurrentValue m_curTradePurpose;

    std::atomic<int> m_seconds{0};
    std::atomic<bool> m_stop{true}; // set: no thread counts
    std::atomic<int> m_countIntervalMs{1000};
    std::mutex m_threadLock; // guards m_counter (start, stop, join)
    std::thread m_counter;
};
