#pragma once
// Internal to the client: the orders and matches of the trade day as the
// exchange reports them. Written on the broadcast receiver thread, read from any
// thread as copies. Orders are kept in order of first arrival with an index by
// local order number and by exchange order number, matches in order of arrival
// with an index by match key, so every lookup by key takes constant time.
//
// Locks: one recursive mutex for the orders, one for the matches; no operation
// holds both. Bus messages 1, 2 and 3 are published after the lock is
// released, so subscribers may call back into the book; the session order
// numbers take their own mutex after the order mutex has been released.

#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"

#include "framework/threads/CMutex.h"

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/util/KeyedHash.h"

struct OrderCancelRtn;

class COrderHandler
{
public:
    static COrderHandler& Instance();

    COrderHandler() = default;
    virtual ~COrderHandler() = default;
    COrderHandler(const COrderHandler&) = delete;
    COrderHandler& operator=(const COrderHandler&) = delete;

    // Inserts or merges by local order number, then publishes bus 1.
    virtual void OnOrder(const OrderInfo& order);
    // Known order: status and answer text change, then bus 3. Unknown: nothing.
    virtual void UpdateOrderState(const OrderCancelRtn& cancel);
    // New match key: appended, then bus 2. Known: nothing.
    virtual void OnMatch(const MatchInfo& match);
    virtual void Clear();
    void ClearAll(const std::string& bourseId);

    // ---- what the broadcast handlers call (rule test and merge in one step) ----
    // An order return, answer or echo: merged unless a final state or the "1"
    // rule forbids it. True when merged (bus 1 published).
    bool OnOrderReturn(const OrderInfo& order);
    // A cancel return. Known order: its state changes when the rules allow
    // (bus 3, kCancelApplied). Unknown order: `asOrder`, the same broadcast read
    // as an order return, is added (bus 1, kCancelAddedOrder).
    enum CancelResult { kCancelIgnored = 0, kCancelApplied = 1, kCancelAddedOrder = 2 };
    CancelResult OnCancelReturn(const OrderCancelRtn& cancel, const OrderInfo& asOrder);
    // A match return: true when the match was new (bus 2 published).
    bool OnMatchReturn(const MatchInfo& match);

    // Forwarders of the broadcast handlers to the global book.
    static void ThunkOnOrder(const OrderInfo& order) { Instance().OnOrder(order); }
    static void ThunkUpdateOrderState(const OrderCancelRtn& cancel) { Instance().UpdateOrderState(cancel); }
    static void ThunkOnMatch(const MatchInfo& match) { Instance().OnMatch(match); }

    // ---- readers (copies) ------------------------------------------------------
    bool GetOrderByLocalNo(const std::string& localOrderNo, OrderInfo& out) const;
    bool GetOrderByOrderNo(const std::string& orderNo, OrderInfo& out) const;
    bool HasOrder(const std::string& localOrderNo) const;
    bool HasMatch(const std::string& matchNo, const std::string& orderNo) const;
    // False after a final state ("c", "2", "d", "s"); "1" does not follow "p",
    // "o" or "1", and "o" does not follow "p".
    bool CanUpdateOrderState(const std::string& localOrderNo, const std::string& status) const;
    // Orders whose state is in the group (Business::IsEntrStatInGroup), book order.
    std::vector<OrderInfo> GetOrdersInState(int group, const std::string& bourseId) const;
    bool HasActiveOrder() const;
    std::vector<OrderInfo> GetOrders() const;
    std::vector<MatchInfo> GetMatches(const std::string& bourseId = std::string()) const;
    size_t OrderCount() const;
    size_t MatchCount() const;

private:
    // Under the order mutex.
    OrderInfo* FindLocked(const std::string& localOrderNo);
    const OrderInfo* FindLocked(const std::string& localOrderNo) const;
    void MergeLocked(const OrderInfo& order);
    void IndexOrderNoLocked(const std::string& orderNo, size_t index);
    void UnindexOrderNoLocked(const std::string& orderNo, size_t index);
    static bool AllowsLocked(const OrderInfo* stored, const std::string& status);
    static void ApplyCancelLocked(OrderInfo& stored, const OrderCancelRtn& cancel);
    // Under the match mutex: appends when new; false when the key is known.
    bool AddMatchLocked(const MatchInfo& match);
    // After the order mutex is released: session order numbers and bus 1.
    void AnnounceOrder(const OrderInfo& order);

    // Deques: a growing day never moves the stored records.
    mutable CMutex m_orderMutex;
    std::deque<OrderInfo> m_orders;
    std::unordered_map<std::string, size_t, KeyedHash::Hasher> m_byLocalNo;
    // Every order that holds an exchange number (two bourses may give the
    // same one), in book order: a lookup finds the first.
    std::unordered_map<std::string, std::set<size_t>, KeyedHash::Hasher> m_byOrderNo;
    mutable CMutex m_matchMutex;
    std::deque<MatchInfo> m_matches;
    std::unordered_set<std::string, KeyedHash::Hasher> m_matchKeys;
};
