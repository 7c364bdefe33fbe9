/*
 * Merges order, cancel and match returns into the book of the day and tells subscribers what
 * changed. Each return is looked up, tested and merged under one lock, then published once that
 * lock is released. An order is addressed by its position in m_orders, which both indexes store,
 * so single orders are never removed and Clear empties the deque and the indexes together.
 * Statuses pass through AllowsLocked on the return paths, while OnOrder and UpdateOrderState apply
 * theirs without that test. Readers get copies, so nothing they hold points into the book.
 */
#include "client/session/COrderHandler.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/refdata/Business.h"
#include "client/session/SessionOrderNoList.h"

#include "framework/threads/CMutexGuard.h"

namespace {

// Answer texts of three bytes or fewer (one Chinese character) carry nothing.
constexpr size_t kMinAnswerText = 3;

// Once a stored order has one of these states, AllowsLocked refuses every further return for it,
// even one with the same state.
bool IsFinalState(const std::string& s)
{
    return s == "c" || s == "2" || s == "d" || s == "s";
}

} // namespace

COrderHandler& COrderHandler::Instance()
{
    static COrderHandler instance;
    return instance;
}

// ---- orders -------------------------------------------------------------------

OrderInfo* COrderHandler::FindLocked(const std::string& localOrderNo)
{
    // Uses find because operator[] would add a missing number with index 0 and so tie it to the
    // first order. The returned pointer may be used only while the caller holds the order mutex,
    // since Clear destroys the records.
    auto it = m_byLocalNo.find(localOrderNo);
    return it == m_byLocalNo.end() ? nullptr : &m_orders[it->second];
}

const OrderInfo* COrderHandler::FindLocked(const std::string& localOrderNo) const
{
    auto it = m_byLocalNo.find(localOrderNo);
    return it == m_byLocalNo.end() ? nullptr : &m_orders[it->second];
}

void COrderHandler::IndexOrderNoLocked(const std::string& orderNo, size_t index)
{
    // An order without an exchange number yet stays out of this index; MergeLocked adds it when a
    // later return brings the number.
    if (!orderNo.empty())
        m_byOrderNo[orderNo].insert(index);
}

void COrderHandler::UnindexOrderNoLocked(const std::string& orderNo, size_t index)
{
    auto it = m_byOrderNo.find(orderNo);
    if (it == m_byOrderNo.end())
        return;
    it->second.erase(index);
    // No empty set may stay behind: GetOrderByOrderNo dereferences begin() of whatever set it
    // finds.
    if (it->second.empty())
        m_byOrderNo.erase(it);
}

// The first arrival is stored whole. Later ones change the status, exchange number, remainder,
// apply time and answer text, each under its own condition, and the other fields keep their first
// values.
void COrderHandler::MergeLocked(const OrderInfo& order)
{
    OrderInfo* stored = FindLocked(order.localOrderNo);
    if (!stored) {
        // The size before the append is the position of the new record: with five orders stored,
        // the sixth gets index 5.
        const size_t index = m_orders.size();
        m_orders.push_back(order);
        m_byLocalNo.emplace(order.localOrderNo, index);
        IndexOrderNoLocked(order.orderNo, index);
        return;
    }
    // An empty state says nothing about the order: it never replaces a known one.
    if (!order.status.empty())
        stored->status = order.status;
    if (!order.orderNo.empty() && order.orderNo != stored->orderNo) {
        const size_t index = m_byLocalNo.find(order.localOrderNo)->second;
        // The old number must leave the index before it is overwritten. If orders 2 and 7 share
        // "A" and order 2 moves to "B", "A" keeps {7} and "B" gets {2}.
        UnindexOrderNoLocked(stored->orderNo, index);
        stored->orderNo = order.orderNo;
        IndexOrderNoLocked(order.orderNo, index);
    }
    // A return with a larger remainder than the stored one is older news.
    if (stored->remainAmount >= order.remainAmount) {
        // With 60 stored, a return with 80 changes nothing here and one with 40 is taken. Equal
        // remainders pass too, so a repeated return can still supply a missing apply time.
        stored->remainAmount = order.remainAmount;
        if (stored->applyTime.empty())
            stored->applyTime = order.applyTime;
    }
    if (order.RspMsg.size() > kMinAnswerText)
        stored->RspMsg = order.RspMsg;
}

// Decides whether a return may change an order; the caller holds the order mutex. An order that
// runs "1", "o", "p" then refuses "o" and "1", accepts another "p" for the next fill, and refuses
// everything after "c". An empty new status passes for an order that is not final, and the merge
// then leaves the stored status alone.
bool COrderHandler::AllowsLocked(const OrderInfo* stored, const std::string& status)
{
    if (!stored)
        return true;
    const std::string& s = stored->status;
    if (IsFinalState(s))
        return false;
    // Returns may arrive out of order: an accept ("o") after a partial fill
    // is older news, and applying it would show the order unfilled again.
    if (s == "p" && status == "o")
        return false;
    if (s == "p" || s == "o" || s == "1")
        return status != "1";
    return true;
}

void COrderHandler::AnnounceOrder(const OrderInfo& order)
{
    SessionOrderNoList::Instance().Add(order);
    // The message carries the address of the caller's record, not of the merged one. Its remainder
    // may be larger than the one in the book, so a subscriber that needs the merged state reads it
    // with GetOrderByLocalNo.
    CMessageBus::Instance().Publish(BusMsgId::kOrder, reinterpret_cast<WPARAM>(&order), 0, 0);
}

void COrderHandler::OnOrder(const OrderInfo& order)
{
    {
        CMutexGuard guard(&m_orderMutex);
        MergeLocked(order);
    }
    AnnounceOrder(order);
}

bool COrderHandler::OnOrderReturn(const OrderInfo& order)
{
    {
        CMutexGuard guard(&m_orderMutex);
        // Test and merge share one lock. Otherwise another thread could store a final state
        // between them and this return would overwrite it.
        if (!AllowsLocked(FindLocked(order.localOrderNo), order.status))
            return false;
        MergeLocked(order);
    }
    AnnounceOrder(order);
    return true;
}

void COrderHandler::ApplyCancelLocked(OrderInfo& stored, const OrderCancelRtn& cancel)
{
    if (!cancel.status.empty())
        stored.status = cancel.status;
    // The cancel's text replaces the stored one whatever its length, unlike in MergeLocked, where
    // a short text is dropped.
    stored.RspMsg = cancel.RspMsg;
}

void COrderHandler::UpdateOrderState(const OrderCancelRtn& cancel)
{
    {
        CMutexGuard guard(&m_orderMutex);
        OrderInfo* stored = FindLocked(cancel.localOrderNo);
        if (!stored)
            return;
        ApplyCancelLocked(*stored, cancel);
    }
    CMessageBus::Instance().Publish(BusMsgId::kOrderState, reinterpret_cast<WPARAM>(&cancel), 0, 0);
}

COrderHandler::CancelResult COrderHandler::OnCancelReturn(const OrderCancelRtn& cancel, const OrderInfo& asOrder)
{
    // Remembered outside the block because the record pointer must not be used after the lock is
    // released, while the choice of message is made there.
    bool known = false;
    {
        CMutexGuard guard(&m_orderMutex);
        OrderInfo* stored = FindLocked(cancel.localOrderNo);
        known = stored != nullptr;
        if (known) {
            // Leaving from here releases the mutex through the guard, and nothing is published.
            if (!AllowsLocked(stored, cancel.status))
                return kCancelIgnored;
            ApplyCancelLocked(*stored, cancel);
        } else {
            MergeLocked(asOrder);
        }
    }
    if (!known) {
        AnnounceOrder(asOrder);
        return kCancelAddedOrder;
    }
    CMessageBus::Instance().Publish(BusMsgId::kOrderState, reinterpret_cast<WPARAM>(&cancel), 0, 0);
    return kCancelApplied;
}

// ---- matches --------------------------------------------------------------------

bool COrderHandler::AddMatchLocked(const MatchInfo& match)
{
    // The key is made here from the two numbers, whatever the caller put in it.
    std::string key = MatchHeadRecord::MakeKey(match.matchNo, match.orderNo);
    // The insert is both the test and the registration, so a match that arrives twice is stored
    // once. The set takes its own copy, which leaves key free to be moved into the record below.
    if (!m_matchKeys.insert(key).second)
        return false;
    m_matches.push_back(match);
    m_matches.back().matchKey = std::move(key);
    return true;
}

void COrderHandler::OnMatch(const MatchInfo& match)
{
    OnMatchReturn(match);
}

bool COrderHandler::OnMatchReturn(const MatchInfo& match)
{
    {
        CMutexGuard guard(&m_matchMutex);
        if (!AddMatchLocked(match))
            return false;
    }
    CMessageBus::Instance().Publish(BusMsgId::kMatch, reinterpret_cast<WPARAM>(&match), 0, 0);
    return true;
}

bool COrderHandler::HasMatch(const std::string& matchNo, const std::string& orderNo) const
{
    CMutexGuard guard(&m_matchMutex);
    // Builds the key as AddMatchLocked does; another way of joining the two numbers would find
    // nothing.
    return m_matchKeys.count(MatchHeadRecord::MakeKey(matchNo, orderNo)) != 0;
}

// The argument is not used: the matches of all bourses are returned.
std::vector<MatchInfo> COrderHandler::GetMatches(const std::string&) const
{
    CMutexGuard guard(&m_matchMutex);
    return std::vector<MatchInfo>(m_matches.begin(), m_matches.end());
}

size_t COrderHandler::MatchCount() const
{
    CMutexGuard guard(&m_matchMutex);
    return m_matches.size();
}

// ---- the day ----------------------------------------------------------------------

void COrderHandler::Clear()
{
    {
        // The inner block ends the order lock before the match lock is taken. For a moment,
        // readers can see an empty order book beside the old matches.
        CMutexGuard guard(&m_orderMutex);
        m_orders.clear();
        m_byLocalNo.clear();
        m_byOrderNo.clear();
    }
    CMutexGuard guard(&m_matchMutex);
    m_matches.clear();
    m_matchKeys.clear();
}

// Clears the orders and matches of every bourse, whichever id is passed.
void COrderHandler::ClearAll(const std::string&)
{
    Clear();
}

// ---- order readers -----------------------------------------------------------------

bool COrderHandler::GetOrderByLocalNo(const std::string& localOrderNo, OrderInfo& out) const
{
    CMutexGuard guard(&m_orderMutex);
    const OrderInfo* stored = FindLocked(localOrderNo);
    if (!stored)
        return false;
    out = *stored;
    return true;
}

bool COrderHandler::GetOrderByOrderNo(const std::string& orderNo, OrderInfo& out) const
{
    CMutexGuard guard(&m_orderMutex);
    auto it = m_byOrderNo.find(orderNo);
    if (it == m_byOrderNo.end())
        return false;
    // The set is sorted by position, so its first element is the order that arrived earliest among
    // those sharing the number.
    out = m_orders[*it->second.begin()];
    return true;
}

bool COrderHandler::HasOrder(const std::string& localOrderNo) const
{
    CMutexGuard guard(&m_orderMutex);
    return FindLocked(localOrderNo) != nullptr;
}

// The answer holds only for the moment of the call, because the lock is released on return.
// OnOrderReturn and OnCancelReturn therefore repeat the test under the lock in which they write.
bool COrderHandler::CanUpdateOrderState(const std::string& localOrderNo, const std::string& status) const
{
    CMutexGuard guard(&m_orderMutex);
    return AllowsLocked(FindLocked(localOrderNo), status);
}

// The second argument is not used; the group alone selects the orders.
std::vector<OrderInfo> COrderHandler::GetOrdersInState(int group, const std::string&) const
{
    std::vector<OrderInfo> result;
    CMutexGuard guard(&m_orderMutex);
    for (const OrderInfo& o : m_orders)
        if (Business::IsEntrStatInGroup(o.status, group))
            result.push_back(o);
    return result;
}

bool COrderHandler::HasActiveOrder() const
{
    CMutexGuard guard(&m_orderMutex);
    for (const OrderInfo& o : m_orders)
        if (Business::IsEntrStatInGroup(o.status, Business::kStateGroupActive))
            return true;
    return false;
}

std::vector<OrderInfo> COrderHandler::GetOrders() const
{
    CMutexGuard guard(&m_orderMutex);
    return std::vector<OrderInfo>(m_orders.begin(), m_orders.end());
}

size_t COrderHandler::OrderCount() const
{
    CMutexGuard guard(&m_orderMutex);
    return m_orders.size();
}
