/*
 * Turns an opening match of a tracked deferred order into stop orders. Load resets the session
 * state and reads the stored settings, OnDeferOrder maintains the set of tracked orders, and
 * OnDeferMatch lets an opening match through to HandleOpenPosiMatch only while its order is in
 * that set. There the match is recorded as handled first, then the distances, tick and base price
 * are looked up, and the stops go either to CPreOrderMgr or through CTradeHandler to the server.
 * The Write methods change only the stored text; the members follow at ReadSetting. One mutex
 * covers the instrument map, the handled list and the tracked set, and HandleOpenPosiMatch
 * releases it before creating stops.
 */
#include "client/orders/CStopPLMgr.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommLog.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderStore.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/ServerCondOrder.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/StringHelpers.h"

#include "framework/threads/CMutexGuard.h"

#include <algorithm>

namespace {

constexpr int kOpenKind = 3;
constexpr int kCloseKind = 4;
constexpr int kBuy = 1;
constexpr int kSell = 2;
constexpr const char* kSettingKey = "StopPLSetting";
constexpr const char* kInstKey = "InstSetting";
constexpr const char* kHandledKey = "HandledMatchNo";
// ReadSetting looks the columns up by these names, and InstSettingText writes its values in this
// order (stop-loss before stop-profit), so names, order and both methods have to change together.
constexpr const char* kInstHeader = "InsID\uFF5CStopLossAjust\uFF5CStopProfitAjust\uFF5CDysAjust\uFF5C\u2227";
constexpr const char* kRowSeparator = "\uFF5C";  // "｜"
constexpr const char* kFieldSeparator = "\u02C7"; // "ˇ"
constexpr const char* kTableEnd = "\u2227";       // "∧"

void Log(const char* function, int line, const std::string& text)
{
    CommLog::Log(function, line, CommLog::kAppInfo, 0, "%s", text.c_str());
}

} // namespace

// With base 500, tick 0.5 and 10 ticks, a long position gives 495 and a short one 505.
double StopPriceFromTicks(int ticks, double base, bool isLong, double tick)
{
    // Without this case a level that is switched off would come back as the base price itself, a
    // stop at no distance.
    if (ticks == 0)
        return 0;
    return isLong ? base - ticks * tick : base + ticks * tick;
}

CStopPLMgr& CStopPLMgr::Instance()
{
    static CStopPLMgr instance;
    return instance;
}

// Returns a copy made under the lock, so the caller can walk it while ReadSetting clears and
// refills the member.
CStopPLMgr::InstSettings CStopPLMgr::GetInstSettings() const
{
    CMutexGuard guard(&m_mutex);
    return m_instSettings;
}

int CStopPLMgr::StopOrderPriceType(int setting, bool isLong)
{
    if (setting == 0)
        return PreOrderInfo::kLastPrice;
    // Closing a long position is a sell, which trades against the bid; closing a short one is a
    // buy, which trades against the ask.
    return isLong ? PreOrderInfo::kBid1Price : PreOrderInfo::kAsk1Price;
}

// Stores four numbers, each followed by "^": types 1 and 0, 2 ticks and server mode give
// "1^0^2^1^". ReadSetting takes them by position and needs all four. Negative types become 0,
// while the tick adjustment keeps its sign.
void CStopPLMgr::WriteStopPLSetting(int basePriceType, int orderPriceType, int adjustTicks, bool serverMode)
{
    basePriceType = std::max(0, basePriceType);
    orderPriceType = std::max(0, orderPriceType);
    CPreOrderMgr::WritePreOrderKey(kSettingKey, std::to_string(basePriceType) + "^" + std::to_string(orderPriceType) +
                                                    "^" + std::to_string(adjustTicks) + "^" +
                                                    (serverMode ? "1" : "0") + "^");
    WriteStopPLSettingLOG(basePriceType, orderPriceType, adjustTicks);
}

void CStopPLMgr::WriteStopPLSettingLOG(int basePriceType, int orderPriceType, int adjustTicks) const
{
    // The mode word is the one in force: the new settings count from ReadSetting.
    Log("CStopPLMgr::WriteStopPLSettingLOG", __LINE__,
        std::string("止盈止损触发设置：采用（") + (m_serverMode ? "服务器" : "本地") + "）止盈止损，触发基准价：（" +
            (basePriceType != 0 ? "持仓均价" : "成交价格") + "），报单信息：（" +
            (orderPriceType != 0 ? "买卖价" : "最新价") + "）调整（" + std::to_string(adjustTicks) + "）个价位");
}

// A row holds the product code and three distances: code P with stop-loss 10, stop-profit 20 and
// trailing 0 becomes "Pˇ10ˇ20ˇ0ˇ｜". The bourse id is not written; ReadSetting fills it in again.
std::string CStopPLMgr::InstSettingText(const InstSettings& settings)
{
    std::string text = kInstHeader;
    for (const auto& [key, s] : settings)
        text += key.prodCode + kFieldSeparator + std::to_string(s.StopLossAjust) + kFieldSeparator +
                std::to_string(s.StopProfitAjust) + kFieldSeparator + std::to_string(s.DysAjust) + kFieldSeparator +
                kRowSeparator;
    // An empty map gives the header alone, so the closing mark is added only after rows.
    if (!settings.empty())
        text += kTableEnd;
    return text;
}

void CStopPLMgr::WriteInstSetting(const InstSettings& settings)
{
    const std::string text = InstSettingText(settings);
    CPreOrderMgr::WritePreOrderKey(kInstKey, text);
    Log("CStopPLMgr::WriteInstSetting", __LINE__, "止盈止损品种设置：" + text);
}

void CStopPLMgr::ReadSetting()
{
    CMutexGuard guard(&m_mutex);
    // Cleared before the early returns below, so distances read earlier do not outlive a read that
    // finds none.
    m_instSettings.clear();
    std::vector<int> numbers;
    Util::SplitInts(numbers, CPreOrderMgr::ReadPreOrderKey(kSettingKey), "^", true);
    if (numbers.size() < 4)
        return;
    m_basePriceType = std::max(0, numbers[0]);
    m_orderPriceType = std::max(0, numbers[1]);
    m_adjustTicks = numbers[2];
    m_serverMode = numbers[3] == 1;

    CAlmRecordSet table;
    table.Parse(CPreOrderMgr::ReadPreOrderKey(kInstKey));
    // The general settings are already taken over at this point; only the instrument map stays
    // empty.
    if (table.FieldNames().empty())
        return;
    for (size_t row = 0; row < table.RowCount(); ++row) {
        StopPLInstSetting s;
        s.StopProfitAjust = table.GetInt(row, "StopProfitAjust");
        s.StopLossAjust = table.GetInt(row, "StopLossAjust");
        s.DysAjust = table.GetInt(row, "DysAjust");
        InsInfo key(table.GetString(row, "InsID"));
        // Rows carry no bourse id, so the key gets the same "01" that HandleOpenPosiMatch uses for
        // a match without one. The two have to agree for the lookup to find the row.
        key.bourseId = "01";
        // If two rows produce the same key, the later one wins.
        m_instSettings[key] = s;
    }
}

void CStopPLMgr::Load()
{
    // Has to come before the reads below, which look only in the logged-in customer's own section.
    PreOrderStore::AdoptOldSection();
    {
        // The settings and orders of the session before this log-in, which
        // may have been another customer's, never act for this one: a
        // customer without stored settings starts from the defaults.
        CMutexGuard guard(&m_mutex);
        m_basePriceType = kMatchPrice;
        m_orderPriceType = 0;
        m_adjustTicks = 0;
        m_serverMode = false;
        m_tracked.clear();
    }
    // Runs after the defaults are set, because with fewer than four stored numbers it leaves the
    // general members as they are.
    ReadSetting();
    CMutexGuard guard(&m_mutex);
    // Emptied before the stored text is examined, so the list of the previous session goes even
    // when nothing is stored.
    m_handled.clear();
    const std::string stored = CPreOrderMgr::ReadPreOrderKey(kHandledKey);
    // The text is the exchange date, "^", then the handled keys, each ended by "^". No mark means
    // there is no list to take over.
    const size_t mark = stored.find('^');
    if (mark == std::string::npos)
        return;
    // A list of another trading date is emptied in the store as well, and the session starts with
    // no handled matches.
    if (stored.substr(0, mark) != CGlobalMgr::Instance().GetExchDate()) {
        CPreOrderMgr::WritePreOrderKey(kHandledKey, std::string());
        return;
    }
    m_handled = Util::Split(stored.substr(mark + 1), "^", true);
}

// Rewrites the whole list behind the current exchange date, in the form Load splits.
// HandleOpenPosiMatch calls this while already holding m_mutex, so the lock has to be recursive.
void CStopPLMgr::SaveHandledMatchNo()
{
    CMutexGuard guard(&m_mutex);
    std::string text = CGlobalMgr::Instance().GetExchDate() + "^";
    for (const std::string& key : m_handled)
        text += key + "^";
    CPreOrderMgr::WritePreOrderKey(kHandledKey, text);
}

// Repeated reports of the same status change nothing, as the set holds an order number once and
// erasing an absent one has no effect.
void CStopPLMgr::OnDeferOrder(const OrderInfo& order)
{
    CMutexGuard guard(&m_mutex);
    if (order.status == "o" || order.status == "p")
        m_tracked.insert(order.localOrderNo);
    else
        m_tracked.erase(order.localOrderNo);
}

// A match counts only while its order is tracked, so the order's "o" or "p" report has to be
// processed before the match. The kind is tested first, which spares other matches the lock.
void CStopPLMgr::OnDeferMatch(const MatchInfo& match)
{
    if (match.req.tradeType.kind != kOpenKind || !IsTracked(match.localOrderNo))
        return;
    HandleOpenPosiMatch(match);
}

bool CStopPLMgr::IsTracked(const std::string& localOrderNo) const
{
    CMutexGuard guard(&m_mutex);
    return m_tracked.count(localOrderNo) != 0;
}

// The match price works without a position; the average needs the position of the match's
// instrument and takes the side that was opened. A base price type other than these two gives
// false, and then no stops are made.
bool CStopPLMgr::BasePrice(double& base, const MatchInfo& match, bool isLong) const
{
    if (m_basePriceType == kMatchPrice) {
        base = match.req.price;
        return true;
    }
    if (m_basePriceType != kPositionAverage)
        return false;
    // Deferred positions carry the average prices of both sides.
    const auto positions = CCustomInfoMgr::Instance().GetDeferPositions("01");
    InsInfo key(match.req.ins.prodCode);
    auto it = positions.find(key);
    // The caller has already marked the match as handled, so a position missing now means this
    // match gets no stops later either.
    if (it == positions.end())
        return false;
    base = isLong ? it->second.longSide.posiAvgPrice : it->second.shortSide.posiAvgPrice;
    return true;
}

void CStopPLMgr::HandleOpenPosiMatch(const MatchInfo& match)
{
    const bool isLong = match.req.tradeType.direction == kBuy;
    // The side digit lets one match number count once for each side: match 123 gives "1231" for a
    // buy and "1230" otherwise.
    const std::string handledKey = match.matchNo + (isLong ? "1" : "0");
    StopPLInstSetting setting;
    {
        CMutexGuard guard(&m_mutex);
        if (std::find(m_handled.begin(), m_handled.end(), handledKey) != m_handled.end())
            return;
        // From here the match counts as handled, whatever follows.
        m_handled.push_back(handledKey);
        // Saved before any stop is created: an interruption after this point can leave a match
        // without stops, but a redelivery does not create a second pair.
        SaveHandledMatchNo();
        InsInfo key(match.req.ins.prodCode);
        key.bourseId = match.req.ins.bourseId.empty() ? "01" : match.req.ins.bourseId;
        auto it = m_instSettings.find(key);
        if (it == m_instSettings.end())
            return;
        // Copied out so that the lock is released before the calls into the other managers and the
        // server.
        setting = it->second;
    }
    double tick = 0;
    // An instrument without a known tick gets no stops in either mode, although only the local
    // stops calculate with it.
    if (!CInstMgr::Instance().GetTick(tick, match.req.ins))
        return;
    double base = 0;
    if (!BasePrice(base, match, isLong))
        return;
    if (m_serverMode)
        MakeServerStops(match, setting, base, isLong);
    else
        MakeLocalStops(match, setting, base, tick, isLong);
}

namespace {

// The stop orders close the opened position: the match's order reversed.
PreOrderInfo StopTemplate(const MatchInfo& match)
{
    // The whole request of the match is carried over; only direction and kind are replaced, so a
    // buy that opened a long position becomes a closing sell.
    PreOrderInfo record;
    record.order = match.req;
    record.order.tradeType.direction = match.req.tradeType.direction == kBuy ? kSell : kBuy;
    record.order.tradeType.kind = kCloseKind;
    record.createTimeText = Util::CurrentTimeText();
    return record;
}

} // namespace

// Worked example for a long position with base 500, tick 0.5, stop-profit 20, fixed 10 and
// trailing 15: the profit stop fires at or above 510, the loss stop at or below 495, with 495 and
// 492.5 kept as its fixed and trailing levels. A short position mirrors all of these around the
// base.
void CStopPLMgr::MakeLocalStops(const MatchInfo& match, const StopPLInstSetting& setting, double base, double tick,
                                bool isLong) const
{
    PreOrderInfo common = StopTemplate(match);
    common.triggerPriceType = PreOrderInfo::kLastPrice;
    common.isLong = isLong;
    // Both stops carry the same match number, which is how CPreOrderMgr::FreezeStopPair finds them
    // together.
    common.SetMatchNo(match.matchNo);
    common.orderPriceType = StopOrderPriceType(m_orderPriceType, isLong);
    // A positive adjustment makes the closing order more willing to trade: 2 ticks lower the sell
    // that closes a long position and raise the buy that closes a short one.
    common.orderPriceOffsetTicks = isLong ? -m_adjustTicks : m_adjustTicks;

    const int profit = setting.StopProfitAjust;
    if (profit > 0) {
        PreOrderInfo stop = common;
        stop.kind = PreOrderInfo::kStopProfit;
        stop.triggerPrice = isLong ? base + profit * tick : base - profit * tick;
        stop.compareType = isLong ? PreOrderInfo::kAtOrAbove : PreOrderInfo::kAtOrBelow;
        CPreOrderMgr::Instance().AddPreOrder(stop);
    }

    // The distances as stored, however far: the stop sits where the
    // preferences page says.
    const int fixed = setting.StopLossAjust;
    const int trailing = setting.DysAjust;
    // A negative value in either distance cancels the stop-loss altogether, even if the other is
    // positive. The stop-profit above is not affected.
    if (fixed < 0 || trailing < 0 || (fixed == 0 && trailing == 0))
        return;
    // With both levels on, the nearer one triggers: 10 and 15 give 10. With one off, its 0 must
    // not win, so the larger is taken: 10 and 0 give 10.
    const int distance = fixed > 0 && trailing > 0 ? std::min(fixed, trailing) : std::max(fixed, trailing);
    PreOrderInfo stop = common;
    stop.kind = PreOrderInfo::kStopLoss;
    stop.triggerPrice = isLong ? base - distance * tick : base + distance * tick;
    stop.compareType = isLong ? PreOrderInfo::kAtOrBelow : PreOrderInfo::kAtOrAbove;
    stop.referencePrice = base;
    stop.fixedStopPrice = StopPriceFromTicks(fixed, base, isLong, tick);
    stop.trailingStopPrice = StopPriceFromTicks(trailing, base, isLong, tick);
    CPreOrderMgr::Instance().AddPreOrder(stop);
}

// The server receives distances in ticks, with the base price in the record's trigger price,
// instead of finished stop prices. The trailing distance plays no part here: an instrument with
// only that one set gets no server stop.
void CStopPLMgr::MakeServerStops(const MatchInfo& match, const StopPLInstSetting& setting, double base,
                                 bool isLong) const
{
    const int profit = setting.StopProfitAjust;
    const int loss = setting.StopLossAjust;
    if (profit <= 0 && loss <= 0)
        return;
    ServerCondOrder request;
    request.entr_price_type = Business::ServerCondTypeCode(StopOrderPriceType(m_orderPriceType, isLong));
    request.entr_adjust_step = isLong ? -m_adjustTicks : m_adjustTicks;
    request.src_match_no = match.matchNo;
    PreOrderInfo stop = StopTemplate(match);
    stop.triggerPriceType = PreOrderInfo::kLastPrice;
    stop.triggerPrice = base;

    bool profitSent = false;
    bool lossSent = false;
    bool lossTried = false;
    if (profit > 0) {
        Log("CStopPLMgr::HandleOpenPosiMatch", __LINE__, "处理服务器止盈单");
        ServerCondOrder one = request;
        one.delegate_type = "2";
        // The sign is the direction from the base: 20 ticks of profit are +20 for a long position
        // and -20 for a short one. The loss step below has the opposite signs.
        one.base_adjust_step = isLong ? profit : -profit;
        stop.compareType = isLong ? PreOrderInfo::kAtOrAbove : PreOrderInfo::kAtOrBelow;
        ServerCondAnswer answer;
        profitSent = CTradeHandler::Instance().SendServerPreOrder(answer, one, stop) == 0;
    }
    if (loss > 0) {
        Log("CStopPLMgr::HandleOpenPosiMatch", __LINE__, "处理服务器处理止损单");
        ServerCondOrder one = request;
        one.delegate_type = "1";
        one.base_adjust_step = isLong ? -loss : loss;
        // The record is shared by both sends, so the comparison left from the stop-profit has to
        // be overwritten here.
        stop.compareType = isLong ? PreOrderInfo::kAtOrBelow : PreOrderInfo::kAtOrAbove;
        ServerCondAnswer answer;
        lossTried = true;
        lossSent = CTradeHandler::Instance().SendServerPreOrder(answer, one, stop) == 0;
    }
    Log("CStopPLMgr::HandleOpenPosiMatch", __LINE__, "开始服务器止盈止损刷新广播");
    // Comes out true when at least one of the two sends returned 0; if both failed or were
    // skipped, no refresh is published.
    if (lossSent || ((!lossTried || !lossSent) && profitSent))
        CPreOrderMgr::Instance().NotifyServerStopPLRefresh();
    Log("CStopPLMgr::HandleOpenPosiMatch", __LINE__, "结束服务器止盈止损刷新广播");
}
