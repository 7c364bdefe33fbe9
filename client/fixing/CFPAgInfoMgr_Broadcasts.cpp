// The broadcast intake of the fixing-price store: each operation parses the
// packet (a missing key reads as empty), updates the store and publishes one
// bus message after every lock of the store is released.

#include "client/fixing/CFPAgInfoMgr.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpSession.h"

#include "framework/threads/CMutexGuard.h"

namespace {

// The message carries the address of the caller's record, which is a local of the intake method
// and is gone once that method returns. A subscriber that passes the work on to another thread
// copies the record first, as FPInformationForm::OnMessage does.
template <typename Record>
void Publish(int msgId, Record& record)
{
    CMessageBus::Instance().Publish(msgId, reinterpret_cast<WPARAM>(&record), 0, 0);
}

// Each pair ties a packet key to the string member it fills, so a further field needs one more
// pair in the caller's list. Keys are written exactly as the packet has them, and their case
// differs between pushes: the price is "Price" in a quotation but "price" in a round quotation.
template <typename Record>
void Read(const CBroadcastPacket& packet, Record& record,
          std::initializer_list<std::pair<const char*, std::string Record::*>> fields)
{
    for (const auto& [key, member] : fields)
        record.*member = packet.Value(key);
}

// The trade states of a game before its fixing price: reference-price input,
// waiting, the calculation of the initial price, the rounds and the pause
// between them.
bool BeforeFixing(const std::string& tradeState)
{
    // The comparison is by exact text, so an empty or unlisted state counts as not before the
    // fixing.
    for (const char* state : {"2", "3", "4", "5", "7"})
        if (tradeState == state)
            return true;
    return false;
}

// Whether `next` begins a run of its game after the product's state `last`:
// the game is before its fixing, and was not so in the last state.
bool StartsAnotherRun(const FpGameState& last, const FpGameState& next)
{
    // With the last state of game A at "5" and the next at "7", the run goes on and the answer is
    // false. With A last in a state outside the list and now at "2", it is true. With A last at
    // "4" and game B now at "4", it is true because the game differs.
    if (!BeforeFixing(next.tradeState))
        return false;
    return last.GameID != next.GameID || !BeforeFixing(last.tradeState);
}

} // namespace

void CFPAgInfoMgr::OnInitPrice(const CBroadcastPacket& packet)
{
    FpInitPrice record;
    Read(packet, record,
         {{"ProdCode", &FpInitPrice::ProdCode},
          {"ExchDate", &FpInitPrice::ExchDate},
          {"GameID", &FpInitPrice::GameID},
          {"InitPrice", &FpInitPrice::InitPrice}});
    {
        CMutexGuard guard(&m_initPriceLock);
        // One initial price is kept per product, so a push for the next game replaces that of the
        // game before; only the record's GameID tells which game it belongs to.
        m_initPrices[record.ProdCode] = record;
    }
    Publish(FpBusMsg::kInitPrice, record);
}

void CFPAgInfoMgr::OnQuotation(const CBroadcastPacket& packet)
{
    FpQuoteInfo record;
    Read(packet, record,
         {{"ProdCode", &FpQuoteInfo::ProdCode},
          {"ProdName", &FpQuoteInfo::ProdName},
          {"ExchDate", &FpQuoteInfo::ExchDate},
          {"GameID", &FpQuoteInfo::GameID},
          {"Price", &FpQuoteInfo::Price},
          {"IsSettlePrice", &FpQuoteInfo::IsSettlePrice},
          {"MatchVolume", &FpQuoteInfo::MatchVolume},
          {"InitPrice", &FpQuoteInfo::InitPrice},
          {"Rounds", &FpQuoteInfo::Rounds}});
    // No guard is taken here because StoreQuote does the locking itself. It runs before the
    // message so that a subscriber asking for the quotation or the cached price already gets this
    // one.
    StoreQuote(record);
    Publish(FpBusMsg::kQuotation, record);
}

void CFPAgInfoMgr::OnGameStat(const CBroadcastPacket& packet)
{
    FpGameState record;
    Read(packet, record,
         {{"ProdCode", &FpGameState::ProdCode},
          {"GameID", &FpGameState::GameID},
          {"RoundID", &FpGameState::RoundID},
          {"tradeState", &FpGameState::tradeState},
          {"roundPhase", &FpGameState::roundPhase},
          {"startTime", &FpGameState::startTime},
          {"continueTime", &FpGameState::continueTime}});
    // The record goes in by reference and before it is stored, so whatever the counting rule
    // changes in it reaches both m_gameStates and the subscribers. The call is made before the
    // game-state lock is taken.
    ApplySecondsCounter(record);
    bool playedAgain = false;
    {
        CMutexGuard guard(&m_gameStateLock);
        auto it = m_gameStates.find(record.ProdCode);
        // The comparison needs the old entry, so it comes before the assignment below and under
        // the same lock. The first state of a product has nothing to be compared with and drops no
        // prices.
        if (it != m_gameStates.end())
            playedAgain = StartsAnotherRun(it->second, record);
        m_gameStates[record.ProdCode] = record;
    }
    // Dropped before the message: a view that shows the game's prices on it
    // reads the cache without the earlier run's.
    if (playedAgain)
        DropPricesFrom(record.ProdCode, record.GameID);
    Publish(FpBusMsg::kGameState, record);
}

void CFPAgInfoMgr::OnRoundQuotation(const CBroadcastPacket& packet)
{
    FpRoundQuotation record;
    Read(packet, record,
         {{"ProdCode", &FpRoundQuotation::ProdCode},
          {"GameID", &FpRoundQuotation::GameID},
          {"RoundID", &FpRoundQuotation::RoundID},
          {"price", &FpRoundQuotation::price},
          {"quoteTime", &FpRoundQuotation::quoteTime},
          {"marketBeginTime", &FpRoundQuotation::marketBeginTime},
          {"marketEndTime", &FpRoundQuotation::marketEndTime},
          {"supplementBeginTime", &FpRoundQuotation::supplementBeginTime},
          {"supplementEndTime", &FpRoundQuotation::supplementEndTime},
          {"bidLot1", &FpRoundQuotation::bidLot1},
          {"askLot1", &FpRoundQuotation::askLot1},
          {"bidLot2", &FpRoundQuotation::bidLot2},
          {"askLot2", &FpRoundQuotation::askLot2}});
    {
        // A second quotation of a round is appended, never merged.
        CMutexGuard guard(&m_roundLock);
        // The vector mixes the rounds of all the product's games in arrival order, so a reader
        // that wants one game filters by GameID, as FPInformationForm::RefreshFixingPage does.
        m_rounds[record.ProdCode].push_back(record);
    }
    Publish(FpBusMsg::kRoundQuotation, record);
}

void CFPAgInfoMgr::OnOrderCancel(const CBroadcastPacket& packet)
{
    FpOrderCancel record;
    Read(packet, record,
         {{"MemberID", &FpOrderCancel::MemberID},
          {"AcctNo", &FpOrderCancel::AcctNo},
          {"ProdCode", &FpOrderCancel::ProdCode},
          {"EntrPhase", &FpOrderCancel::EntrPhase},
          {"GameID", &FpOrderCancel::GameID},
          {"RoundID", &FpOrderCancel::RoundID},
          {"Bs", &FpOrderCancel::Bs},
          {"CancelAmount", &FpOrderCancel::CancelAmount},
          {"EntrPrice", &FpOrderCancel::EntrPrice},
          {"Status", &FpOrderCancel::Status}});
    // On a match the call writes the order number into the record, so the message names the
    // removed order although no order number is read from the packet above. A cancellation that
    // matches nothing is not announced.
    if (RemoveCancelledOrder(record))
        Publish(FpBusMsg::kOrderCancel, record);
}

void CFPAgInfoMgr::OnMarketQuotation(const CBroadcastPacket& packet)
{
    // Read and dropped: nothing in the client shows it.
    (void)packet.Value("ProdCode");
    (void)packet.Value("lastPrice");
    (void)packet.Value("instCode");
}

void CFPAgInfoMgr::OnServerTime(const CBroadcastPacket& packet)
{
    FpServerTime record;
    Read(packet, record, {{"ExchDate", &FpServerTime::ExchDate}, {"systemTime", &FpServerTime::systemTime}});
    // The time is passed on without being stored, so a subscriber that joins later has to wait for
    // the next push.
    Publish(FpBusMsg::kServerTime, record);
}

void CFPAgInfoMgr::OnOrderStatus(const CBroadcastPacket& packet)
{
    FpOrderInfo record;
    Read(packet, record,
         {{"OrderNo", &FpOrderInfo::OrderNo},
          {"LocalOrderNo", &FpOrderInfo::LocalOrderNo},
          {"entryType", &FpOrderInfo::entryType},
          {"cancelType", &FpOrderInfo::cancelType},
          {"cancelFlag", &FpOrderInfo::cancelFlag},
          {"entryPhase", &FpOrderInfo::entryPhase},
          {"MemberID", &FpOrderInfo::MemberID},
          {"AcctNo", &FpOrderInfo::AcctNo},
          {"ProdCode", &FpOrderInfo::ProdCode},
          {"GameID", &FpOrderInfo::GameID},
          {"RoundID", &FpOrderInfo::RoundID},
          {"buyOrSell", &FpOrderInfo::buyOrSell},
          {"price", &FpOrderInfo::price},
          {"quantity", &FpOrderInfo::quantity},
          {"applyDate", &FpOrderInfo::applyDate},
          {"applyTime", &FpOrderInfo::applyTime},
          {"cashFrozen", &FpOrderInfo::cashFrozen},
          {"TraderID", &FpOrderInfo::TraderID},
          {"htm_orderInfoData", &FpOrderInfo::htm_orderInfoData}});
    // Other accounts' orders are turned away before the map is touched, so they neither show up in
    // GetOrders nor cause a message.
    if (record.AcctNo != FpSession::CustCode())
        return;
    {
        CMutexGuard guard(&m_orderLock);
        // A later push with the same order number replaces the whole record: two pushes for order
        // "17" leave one entry with the second one's fields, and a key missing from the second
        // push leaves that field empty.
        m_orders[record.OrderNo] = record;
    }
    Publish(FpBusMsg::kOrder, record);
}
