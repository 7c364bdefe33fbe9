#pragma once
// Internal to the client: the orders and matches of the trade day as the
// exchange reports them. Written on the broadcast receiver thread, read from any
// thread as copies. Bus messages 1, 2 and 3 are published after the lock is
// released, so subscribers may call back into the book. No operation holds both
// locks at once.

#include "client/session/MatchInfo.h"
#include "client/session/OrderInfo.h"

#include "framework/threads/CMutex.h"

#include <string>
#include <vector>

struct OrderCancelRtn;

class COrderHandler
{
public:
    static COrderHandler& Instance();

    // Inserts or merges by local order number, then publishes bus 1.
    virtual void OnOrder(const OrderInfo& order);
    // Known order: status and answer text change, then bus 3. Unknown: nothing.
    virtual void UpdateOrderState(const OrderCancelRtn& cancel);
    // New match key: appended, then bus 2. Known: nothing.
    virtual void OnMatch(const MatchInfo& match);
    virtual void Clear();
    void ClearAll(const std::string& bourseId) { Clear(); }

    bool GetOrderByLocalNo(const std::string& localOrderNo, OrderInfo& out) const;
    bool GetOrderByOrderNo(const std::string& orderNo, OrderInfo& out) const;
    bool HasOrder(const std::string& localOrderNo) const;
    bool HasMatch(const std::string& matchNo, const std::string& orderNo) const;
    // False after a final state ("c", "2", "d", "s"); "1" does not follow "p", "o" or "1".
    bool CanUpdateOrderState(const std::string& localOrderNo, const std::string& status) const;
    std::vector<OrderInfo> GetOrders() const;
    std::vector<MatchInfo> GetMatches() const;

    COrderHandler() = default;
    virtual ~COrderHandler() = default;

private:
    mutable CMutex m_orderMutex;
    std::vector<OrderInfo> m_orders;
    mutable CMutex m_matchMutex;
    std::vector<MatchInfo> m_matches;
};
