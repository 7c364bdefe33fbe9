/*
 * Keeps one shared, in-memory picture of the fixing trade: games, game states, rounds, quotes,
 * prices and the customer's declarations, and asks the server for games, prices and declarations.
 * Requests run with no store's lock held; the answer is built aside and then put in under the
 * lock, and readers get copies. The current values, such as game and instrument, steer several
 * lookups, and declarations are loaded only once a current game is set. A background thread counts
 * seconds while a game is in state "7", and the count is added to the time shown in the states
 * that follow.
 */
#include "client/fixing/CFPAgInfoMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/StrUtil.h"
#include "client/fixing/FpNumbers.h"
#include "client/fixing/FpRequestApi.h"
#include "client/fixing/FpSession.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/DateTextHelpers.h"

#include "framework/log/CLogger.h"
#include "framework/threads/CMutexGuard.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int kNotifyOnFailure = 2;
// For the statistics query, which writes its failure to the log itself.
constexpr int kNotifyNever = 3;

// The items of an order flow row, by position.
constexpr size_t kOrderNoItem = 1;
constexpr size_t kOrderProdCodeItem = 3;
// Loading and merging of declarations both run over this table, so a field added here is read from
// the row and also overwrites the held one. Positions left out, such as 9 and 10, are not read.
const std::pair<size_t, std::string FpOrderInfo::*> kOrderItems[] = {
    {0, &FpOrderInfo::applyDate},   {kOrderNoItem, &FpOrderInfo::OrderNo}, {2, &FpOrderInfo::LocalOrderNo},
    {kOrderProdCodeItem, &FpOrderInfo::ProdCode}, {4, &FpOrderInfo::GameID}, {5, &FpOrderInfo::RoundID},
    {6, &FpOrderInfo::buyOrSell},   {7, &FpOrderInfo::price},             {8, &FpOrderInfo::quantity},
    {11, &FpOrderInfo::cancelFlag}, {12, &FpOrderInfo::TraderID},         {13, &FpOrderInfo::applyTime},
    {18, &FpOrderInfo::entryPhase}, {19, &FpOrderInfo::entryType},        {20, &FpOrderInfo::MemberID},
};

// A decimal integer from the text's leading digits; 0 when it has none.
int LeadingInt(const std::string& text)
{
    return StrUtil::ReadNumber<int>(text);
}

double LeadingNumber(const std::string& text)
{
    return StrUtil::ReadNumber<double>(text);
}

// A game id of digits only, which orders the games of a day.
bool IsGameNumber(const std::string& id)
{
    return !id.empty() && Util::IsAllDigits(id);
}

} // namespace

CFPAgInfoMgr& CFPAgInfoMgr::GetInstance()
{
    static CFPAgInfoMgr instance;
    return instance;
}

CFPAgInfoMgr::CFPAgInfoMgr() = default;

CFPAgInfoMgr::~CFPAgInfoMgr()
{
    // The counting thread uses this object's members, and destroying a std::thread that is still
    // joinable ends the program, so the destructor waits for it.
    StopCounting(true);
}

void CFPAgInfoMgr::Clear()
{
    {
        // Each store is emptied under its own lock, one after the other and never nested. Another
        // thread can therefore see some stores empty while others are still filled. The seconds
        // counter is not touched here.
        CMutexGuard guard(&m_gameStateLock);
        m_gameStates.clear();
    }
    {
        CMutexGuard guard(&m_roundLock);
        m_rounds.clear();
    }
    {
        CMutexGuard guard(&m_initPriceLock);
        m_initPrices.clear();
    }
    ClearGames();
    {
        CMutexGuard guard(&m_orderLock);
        m_orders.clear();
    }
    {
        // Quotes and prices share this lock and are emptied together.
        CMutexGuard guard(&m_quoteLock);
        m_quotes.clear();
        m_prices.clear();
    }
    for (CurrentValue* v : {&m_curGameId, &m_curProdCode, &m_curRoundId, &m_curRoundPrice, &m_curTradeState,
                            &m_curTradePurpose})
        Set(*v, std::string());
}

// ---- current values ---------------------------------------------------------------

std::string CFPAgInfoMgr::Get(const CurrentValue& v) const
{
    CMutexGuard guard(&v.lock);
    // The copy is made before the guard lets go, so the caller never reads the shared string while
    // another thread sets it.
    return v.value;
}

void CFPAgInfoMgr::Set(CurrentValue& v, const std::string& value)
{
    CMutexGuard guard(&v.lock);
    v.value = value;
}

std::string CFPAgInfoMgr::GetCurGameId() const { return Get(m_curGameId); }
void CFPAgInfoMgr::SetCurGameId(const std::string& value) { Set(m_curGameId, value); }
std::string CFPAgInfoMgr::GetCurProdCode() const { return Get(m_curProdCode); }
void CFPAgInfoMgr::SetCurProdCode(const std::string& value) { Set(m_curProdCode, value); }
std::string CFPAgInfoMgr::GetCurRoundId() const { return Get(m_curRoundId); }
void CFPAgInfoMgr::SetCurRoundId(const std::string& value) { Set(m_curRoundId, value); }
std::string CFPAgInfoMgr::GetCurRoundPrice() const { return Get(m_curRoundPrice); }
void CFPAgInfoMgr::SetCurRoundPrice(const std::string& value) { Set(m_curRoundPrice, value); }
std::string CFPAgInfoMgr::GetCurTradeState() const { return Get(m_curTradeState); }
void CFPAgInfoMgr::SetCurTradeState(const std::string& value) { Set(m_curTradeState, value); }
std::string CFPAgInfoMgr::GetCurTradePurpose() const { return Get(m_curTradePurpose); }
void CFPAgInfoMgr::SetCurTradePurpose(const std::string& value) { Set(m_curTradePurpose, value); }

// ---- games ------------------------------------------------------------------------

void CFPAgInfoMgr::LoadGames()
{
    RspF003 answer;
    ReqF003 request; // every field but oper_flag empty or 0
    request.oper_flag = 1;
    // A failed request leaves the games already held in place.
    if (FpRequestApi::GetGameInfo(answer, request, kNotifyOnFailure) != 0)
        return;
    const CAlmRecordSet& rows = answer.htm_fp_round;
    std::vector<FpGameInfo> games;
    games.reserve(rows.RowCount());
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        FpGameInfo g;
        g.prod_code = rows.GetString(i, "prod_code");
        g.game_id = rows.GetString(i, "game_id");
        g.game_name = rows.GetString(i, "game_name");
        g.game_date = rows.GetString(i, "game_date");
        g.count_start_time = rows.GetString(i, "count_start_time");
        g.is_settle_price = rows.GetString(i, "is_settle_price");
        g.control_type = rows.GetString(i, "control_type");
        g.open_continue_time = rows.GetInt(i, "open_continue_time");
        g.refprice_start_continue_time = rows.GetInt(i, "refprice_start_continue_time");
        g.refprice_end_continue_time = rows.GetInt(i, "refprice_end_continue_time");
        g.first_mr_start_continue_time = rows.GetInt(i, "first_mr_start_continue_time");
        g.first_mr_end_continue_time = rows.GetInt(i, "first_mr_end_continue_time");
        g.first_fr_start_continue_time = rows.GetInt(i, "first_fr_start_continue_time");
        g.first_fr_end_continue_time = rows.GetInt(i, "first_fr_end_continue_time");
        g.other_mr_start_continue_time = rows.GetInt(i, "other_mr_start_continue_time");
        g.other_mr_end_continue_time = rows.GetInt(i, "other_mr_end_continue_time");
        g.other_fr_start_continue_time = rows.GetInt(i, "other_fr_start_continue_time");
        g.other_fr_end_continue_time = rows.GetInt(i, "other_fr_end_continue_time");
        games.push_back(std::move(g));
    }
    // FindNextGameStart relies on this order. Times compare as text, which matches the clock only
    // at equal width: "0930" sorts before "1015", but "930" sorts after it. Games with the same
    // start keep the order of the answer.
    std::stable_sort(games.begin(), games.end(), [](const FpGameInfo& a, const FpGameInfo& b) {
        return a.count_start_time < b.count_start_time;
    });
    // Locked only for the exchange of the lists, so readers are not held up while the answer is
    // awaited.
    CMutexGuard guard(&m_gameListLock);
    m_games = std::move(games);
}

void CFPAgInfoMgr::ClearGames()
{
    CMutexGuard guard(&m_gameListLock);
    m_games.clear();
}

std::optional<FpGameInfo> CFPAgInfoMgr::FindGame(const std::string& prodCode, const std::string& gameId) const
{
    CMutexGuard guard(&m_gameListLock);
    for (const FpGameInfo& g : m_games)
        if (g.prod_code == prodCode && g.game_id == gameId)
            return g;
    return std::nullopt;
}

std::string CFPAgInfoMgr::GetGameName(const std::string& prodCode, const std::string& gameId) const
{
    const std::optional<FpGameInfo> game = FindGame(prodCode, gameId);
    // An unknown game shows its id instead of a name.
    return game ? game->game_name : gameId;
}

void CFPAgInfoMgr::CopyGames(std::vector<FpGameInfo>& out) const
{
    CMutexGuard guard(&m_gameListLock);
    // Appends to what the caller's vector already holds; it is not emptied first.
    out.insert(out.end(), m_games.begin(), m_games.end());
}

bool CFPAgInfoMgr::FindNextGameStart(const std::string& prodCode, const std::string& time, bool reload,
                                     std::string& out)
{
    // Runs before the guard because LoadGames takes the same lock itself and waits for the server.
    if (reload)
        LoadGames();
    CMutexGuard guard(&m_gameListLock);
    for (const FpGameInfo& g : m_games) {
        // The list is sorted by start, so the first match is the nearest. A game starting exactly
        // at the given time does not count: with starts "0900", "1015" and "1400", the time "1015"
        // gives "1400". Without a match `out` stays as it was.
        if (g.prod_code == prodCode && g.count_start_time > time) {
            out = g.count_start_time;
            return true;
        }
    }
    return false;
}

// ---- states, prices, rounds ----------------------------------------------------------

std::optional<FpGameState> CFPAgInfoMgr::GetGameState(const std::string& prodCode) const
{
    CMutexGuard guard(&m_gameStateLock);
    auto it = m_gameStates.find(prodCode);
    if (it == m_gameStates.end())
        return std::nullopt;
    return it->second;
}

FpGameState& CFPAgInfoMgr::CopyGameState(FpGameState& out, const std::string& prodCode) const
{
    // Without a stored state the caller's record is reset to defaults, so nothing of an earlier
    // instrument remains in it.
    out = GetGameState(prodCode).value_or(FpGameState());
    return out;
}

std::optional<FpInitPrice> CFPAgInfoMgr::GetInitPrice(const std::string& prodCode) const
{
    CMutexGuard guard(&m_initPriceLock);
    auto it = m_initPrices.find(prodCode);
    if (it == m_initPrices.end())
        return std::nullopt;
    return it->second;
}

std::optional<FpRoundQuotation> CFPAgInfoMgr::GetRoundQuotation(const std::string& prodCode,
                                                                const std::string& roundId) const
{
    // Looks in the current game. While none is set, the empty id lets a round of any game match.
    return GetRoundQuotation(prodCode, GetCurGameId(), roundId);
}

std::optional<FpRoundQuotation> CFPAgInfoMgr::GetRoundQuotation(const std::string& prodCode,
                                                                const std::string& gameId,
                                                                const std::string& roundId) const
{
    CMutexGuard guard(&m_roundLock);
    auto it = m_rounds.find(prodCode);
    if (it == m_rounds.end())
        return std::nullopt;
    // The same round id can occur in several games. With an empty game id the first stored one is
    // taken.
    for (const FpRoundQuotation& q : it->second)
        if (q.RoundID == roundId && (gameId.empty() || q.GameID == gameId))
            return q;
    return std::nullopt;
}

std::vector<FpRoundQuotation> CFPAgInfoMgr::GetRoundQuotations(const std::string& prodCode) const
{
    CMutexGuard guard(&m_roundLock);
    auto it = m_rounds.find(prodCode);
    return it == m_rounds.end() ? std::vector<FpRoundQuotation>() : it->second;
}

double CFPAgInfoMgr::GetRoundPriceChange(const std::string& prodCode, const std::string& roundId) const
{
    return GetRoundPriceChange(prodCode, GetCurGameId(), roundId);
}

// The price of the round less that of the round before it in the same game: 585.5 in round "3"
// after 585.0 in round "2" gives 0.5. The result is also 0 when the round, or the one before it,
// is not held, so 0 does not prove an unchanged price.
double CFPAgInfoMgr::GetRoundPriceChange(const std::string& prodCode, const std::string& gameId,
                                         const std::string& roundId) const
{
    const std::optional<FpRoundQuotation> round = GetRoundQuotation(prodCode, gameId, roundId);
    if (!round)
        return 0;
    // Compared before anything is subtracted: a pushed round may be any int.
    const int n = LeadingInt(roundId);
    // The first round has none before it, and a round id without leading digits reads as 0 and
    // ends here too.
    if (n <= 1)
        return 0;
    // The round before in the game of the round found, also while no game
    // was given.
    const std::optional<FpRoundQuotation> before = GetRoundQuotation(prodCode, round->GameID, std::to_string(n - 1));
    if (!before)
        return 0;
    return LeadingNumber(round->price) - LeadingNumber(before->price);
}

// ---- fixing prices ---------------------------------------------------------------------

std::string CFPAgInfoMgr::PriceKey(const std::string& prodCode, const std::string& gameId)
{
    return prodCode + ":" + gameId;
}

void CFPAgInfoMgr::PutPrice(const FpPriceInfo& price, const std::string& exchDate)
{
    CMutexGuard guard(&m_quoteLock);
    // A later price for the same instrument and game replaces the earlier one. The trade date is
    // kept beside it because the key does not contain it, and FindCachedPrice tests it.
    m_prices[PriceKey(price.prod_code, price.game_id)] = CachedPrice{price, exchDate};
}

void CFPAgInfoMgr::DropPricesFrom(const std::string& prodCode, const std::string& gameId)
{
    // The games of a day are played in the order of their ids: the run that
    // begins again with this game has not played the later ones yet.
    const bool numbered = IsGameNumber(gameId);
    // Example: for game "2" the prices of games "2" and "3" go and that of "1" stays. An id that
    // is not all digits has no place in the order, so only its own price is dropped.
    const int first = numbered ? FpNumbers::ToInt(gameId) : 0;
    CMutexGuard guard(&m_quoteLock);
    for (auto it = m_prices.begin(); it != m_prices.end();) {
        const FpPriceInfo& p = it->second.price;
        const bool later = numbered && IsGameNumber(p.game_id) && FpNumbers::ToInt(p.game_id) > first;
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        if (p.prod_code == prodCode && (p.game_id == gameId || later))
            it = m_prices.erase(it);
        else
            ++it;
    }
}

std::optional<FpPriceInfo> CFPAgInfoMgr::FindCachedPrice(const std::string& prodCode, const std::string& gameId) const
{
    const std::string today = CGlobalMgr::Instance().GetExchDate();
    CMutexGuard guard(&m_quoteLock);
    auto it = m_prices.find(PriceKey(prodCode, gameId));
    // A price given on another trade date is that day's, not today's.
    if (it == m_prices.end() || it->second.exchDate != today)
        return std::nullopt;
    return it->second.price;
}

std::optional<FpPriceInfo> CFPAgInfoMgr::GetFixingPrice(const std::string& prodCode, const std::string& gameId)
{
    // A hit costs no request. A miss waits for the server's answer, so the caller's thread can
    // block here.
    if (std::optional<FpPriceInfo> cached = FindCachedPrice(prodCode, gameId))
        return cached;
    return QueryFixingPrice(prodCode, gameId);
}

std::optional<FpPriceInfo> CFPAgInfoMgr::QueryFixingPrice(const std::string& prodCode, const std::string& gameId)
{
    RspF302 answer;
    ReqF302 request;
    request.oper_flag = 1;
    // The date asked for is also the one the prices are stored under. If the trade date changes
    // while the answer is awaited, they still count for the day they were asked for.
    request.exch_date = CGlobalMgr::Instance().GetExchDate();
    request.prod_code = prodCode;
    if (FpRequestApi::QueryFixingPrice(answer, request, kNotifyOnFailure) != 0)
        return std::nullopt;
    const CAlmRecordSet& rows = answer.htm_fp_price;
    std::optional<FpPriceInfo> result;
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        if (rows.GetString(i, "prod_code") != prodCode)
            continue;
        FpPriceInfo price;
        price.game_id = rows.GetString(i, "game_id");
        price.prod_code = rows.GetString(i, "prod_code");
        price.init_price = rows.GetString(i, "init_price");
        price.fp_price = rows.GetString(i, "fp_price");
        // The prices of all games of the instrument in the answer are cached, though only the
        // wanted one is returned. When that game is missing the result is empty, nothing is noted
        // for it, and the next GetFixingPrice asks the server again.
        PutPrice(price, request.exch_date);
        if (price.game_id == gameId)
            result = price;
    }
    return result;
}

void CFPAgInfoMgr::StoreQuote(const FpQuoteInfo& quote)
{
    FpPriceInfo price;
    price.game_id = quote.GameID;
    price.prod_code = quote.ProdCode;
    price.init_price = quote.InitPrice;
    price.fp_price = quote.Price;
    const std::string today = CGlobalMgr::Instance().GetExchDate();
    // One guard covers both writes, so no reader finds the new quote beside the old price.
    // PutPrice is not used because it would take this lock again. Only the last quote of an
    // instrument is kept, while prices are kept per game.
    CMutexGuard guard(&m_quoteLock);
    m_quotes[quote.ProdCode] = quote;
    m_prices[PriceKey(quote.ProdCode, quote.GameID)] = CachedPrice{price, today};
}

std::optional<FpQuoteInfo> CFPAgInfoMgr::GetQuote(const std::string& prodCode) const
{
    CMutexGuard guard(&m_quoteLock);
    auto it = m_quotes.find(prodCode);
    if (it == m_quotes.end())
        return std::nullopt;
    return it->second;
}

// ---- the customer's declarations --------------------------------------------------------

void CFPAgInfoMgr::GetOrders(OrderMap& out)
{
    bool empty = false;
    {
        CMutexGuard guard(&m_orderLock);
        empty = m_orders.empty();
    }
    // The guard above has ended by now, since LoadOrderFlow takes the same lock. Only an empty
    // store triggers the load, so a customer without declarations causes a request at each call
    // while a game is set.
    if (empty)
        LoadOrderFlow(GetCurProdCode());
    CMutexGuard guard(&m_orderLock);
    out = m_orders;
}

void CFPAgInfoMgr::ReloadOrders()
{
    {
        CMutexGuard guard(&m_orderLock);
        // Loading only adds and updates rows, so those the server no longer lists go away only by
        // this clearing. If the request then fails, the store stays empty until a later load
        // succeeds.
        m_orders.clear();
    }
    LoadOrderFlow(GetCurProdCode());
}

void CFPAgInfoMgr::LoadOrderFlow(const std::string& prodCode)
{
    const std::string gameId = GetCurGameId();
    // Without a current game nothing is requested and the held orders stay as they are.
    if (gameId.empty())
        return;
    // Read once, so that the account asked for and the one written into the held rows are the same
    // even if the session changes in between.
    const std::string custCode = FpSession::CustCode();
    RspF407 answer;
    ReqF407 request;
    request.oper_flag = 1;
    request.acct_no = custCode;
    request.MemberID = CGlobalMgr::Instance().GetCustMemberId();
    request.ProdCode = prodCode;
    if (FpRequestApi::QueryOrderFlow(answer, request, kNotifyOnFailure) != 0)
        return;
    // Each row is read in turn from the answer's list and dropped: only the
    // declarations of the instrument are kept, as orders. Keeping every row
    // as a list of its own would hold some 200 bytes a row whatever the row,
    // 30 times a list of short rows.
    OrderMap loaded;
    const CAlmList& list = answer.htm_orderInfoData;
    for (size_t pos = 0; pos < list.Count(); ++pos) {
        const CAlmList row = list.GetChild(pos);
        // The answer can hold other instruments, so each row's code is compared before the row is
        // used.
        if (row.Count() == 0 || row.GetString(kOrderProdCodeItem) != prodCode)
            continue;
        // Keyed by order number: if a number occurs twice in the answer, the later row overwrites
        // the earlier one.
        FpOrderInfo& order = loaded[row.GetString(kOrderNoItem)];
        for (const auto& [item, field] : kOrderItems)
            order.*field = row.GetString(item);
    }
    // A row already held keeps the fields the list does not carry.
    CMutexGuard guard(&m_orderLock);
    for (auto& [orderNo, order] : loaded) {
        // Creates the row when the number is new. The account is set apart from the table because
        // it comes from the session, not from the row.
        FpOrderInfo& held = m_orders[orderNo];
        for (const auto& entry : kOrderItems)
            held.*entry.second = std::move(order.*entry.second);
        held.AcctNo = custCode;
    }
}

bool CFPAgInfoMgr::RemoveCancelledOrder(FpOrderCancel& cancel)
{
    // Another account's push, or one for the other side, must not take the
    // customer's row away.
    if (cancel.AcctNo != FpSession::CustCode())
        return false;
    CMutexGuard guard(&m_orderLock);
    for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
        const FpOrderInfo& o = it->second;
        // The match goes by instrument, game, round, phase and side, not by order number, which is
        // filled in here for the caller. If several rows fit, the first in the map's order is
        // taken, and one call removes at most one.
        if (o.ProdCode == cancel.ProdCode && o.GameID == cancel.GameID && o.RoundID == cancel.RoundID &&
            o.entryPhase == cancel.EntrPhase && o.buyOrSell == cancel.Bs) {
            // Copied before the erase, which destroys the key. When nothing matches, the caller's
            // record is left unchanged.
            cancel.OrderNo = it->first;
            m_orders.erase(it);
            return true;
        }
    }
    return false;
}

FpEntrStatistics CFPAgInfoMgr::GetEntrStatistics(const std::string& prodCode)
{
    FpEntrStatistics stats;
    RspF407 answer;
    ReqF407 request;
    // Same request as the order flow, but with flag 2 and the current game, and with counts
    // instead of single orders in the answer.
    request.oper_flag = 2;
    request.acct_no = FpSession::CustCode();
    request.GameID = GetCurGameId();
    request.ProdCode = prodCode;
    if (FpRequestApi::QueryOrderFlow(answer, request, kNotifyNever) != 0) {
        CLogger::Instance()->Log("CFPAgInfoMgr::GetEntrStatistics", __LINE__, E_PROINFO, 0,
                                 "查询申报统计信息失败：%s", answer.rsp_msg.c_str());
        // The caller gets a default record, the same as for an answer without rows; only the log
        // tells the two apart.
        return FpEntrStatistics();
    }
    const CAlmList& list = answer.htm_orderInfoData;
    for (size_t pos = 0; pos < list.Count(); ++pos) {
        const CAlmList row = list.GetChild(pos);
        if (row.Count() == 0)
            continue;
        stats.inst_code = row.GetString(1);
        // The order of these pointers is the order of the row's items 3 to 10: market_buy is read
        // from item 3 and lr_add_sell from item 10. Moving one shifts the figures without any
        // error.
        int32_t* const counts[] = {&stats.market_buy,    &stats.market_sell,    &stats.add_buy,
                                   &stats.add_sell,      &stats.lr_market_buy,  &stats.lr_market_sell,
                                   &stats.lr_add_buy,    &stats.lr_add_sell};
        // Counts are assigned, not summed, so with several filled rows the last one stands.
        for (size_t i = 0; i < 8; ++i)
            *counts[i] = LeadingInt(row.GetString(3 + i));
    }
    return stats;
}

// ---- figures ------------------------------------------------------------------------------

double CFPAgInfoMgr::GetFunds() const
{
    return CCustomInfoMgr::Instance().GetFund(CGlobalMgr::NormalizeBourseId("01")).can_use_bal;
}

double CFPAgInfoMgr::HandsToWeight(long long hands, const std::string& prodCode) const
{
    if (hands <= 0)
        return 0;
    const InstRecord* inst = CInstMgr::Instance().GetInst(InsInfo(prodCode));
    if (!inst)
        return 0;
    // exch_unit is the weight of one hand in grams, so the result is in kilograms: 3 hands of
    // "1000" give 3 * 1000 / 1000 = 3. A unit without leading digits gives 0.
    return hands * LeadingNumber(inst->exch_unit) / 1000.0;
}

// ---- seconds counter ------------------------------------------------------------------------

void CFPAgInfoMgr::ApplySecondsCounter(FpGameState& state)
{
    const std::string curGame = GetCurGameId();
    // The count starts anew when a state arrives for a game other than the current one. The caller
    // must therefore apply the counter before it makes the new game current, or the seconds of the
    // old game carry over. While no game is current the count is kept.
    if (state.GameID != curGame && !curGame.empty())
        m_seconds.store(0);
    if (state.tradeState == "7") {
        // m_stop also tells whether a count is running, so repeated "7" states do not start a
        // second thread. In this state continueTime stays as the server sent it.
        if (m_stop.load())
            StartCounting();
        return;
    }
    // Does not wait for the thread, so handling the state is not delayed.
    if (!m_stop.load())
        StopCounting(false);
    // Summed in 64 bits and held within the int range, whatever the server sent.
    const long long seconds = static_cast<long long>(LeadingInt(state.continueTime)) + m_seconds.load();
    // Example: a continueTime of "40" after 12 counted seconds becomes "52", and 2147483640 with
    // 20 becomes 2147483647. The count is not used up, so later states of the same game get it
    // added too.
    state.continueTime = std::to_string(std::min<long long>(seconds, std::numeric_limits<int>::max()));
}

void CFPAgInfoMgr::StartCounting()
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    // A thread told to stop ends within one step; wait for it so that at most
    // one counts.
    if (m_counter.joinable())
        m_counter.join();
    // Must follow the join: with the flag cleared earlier, the old thread could miss its stop and
    // run on, and the join would not return. The seconds are not reset, so several "7" phases of
    // one game add up.
    m_stop.store(false);
    m_counter = std::thread([this] { CountSecondsLoop(); });
}

void CFPAgInfoMgr::StopCounting(bool wait)
{
    // Set before the lock is taken, so the thread is already ending when the join below waits for
    // it.
    m_stop.store(true);
    if (!wait)
        return;
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_counter.joinable())
        m_counter.join();
}

void CFPAgInfoMgr::CountSecondsLoop()
{
    using Clock = std::chrono::steady_clock;
    while (!m_stop.load()) {
        // The interval is read anew for each tick, so a change takes effect from the next one. The
        // count is in seconds only as long as the interval is 1000 ms.
        const auto until = Clock::now() + std::chrono::milliseconds(m_countIntervalMs.load());
        // Sleeps in short steps so that a stop ends the thread at once.
        while (!m_stop.load() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The wait also ends on a stop, and without this test the unfinished interval would count
        // as a whole one.
        if (m_stop.load())
            break;
        m_seconds.fetch_add(1);
    }
}
