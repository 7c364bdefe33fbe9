// Internal: the margin-RFQ orders and matches of the running session as the
// server pushes them. Order pushes (echo, answer, return) are merged under
// fixed rules, cancel pushes mark their order cancelled, match returns are
// stored once; every change goes out on the bus (130, 131, 132) and asks for
// a delayed refresh of RFQ positions and funds.
//
// Pushes arrive on the broadcast receiver thread, readers on the GUI thread
// get copies. The order lock and the match lock are never held together and
// never while publishing. Lists keep arrival order; an index by local order
// number and a set of match keys keep look-ups constant-time.
#pragma once

#include "client/rfq/RfqOrder.h"

#include "framework/threads/CMutex.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/util/KeyedHash.h"

class CBroadcastPacket;

class OrderMgrRfq
{
public:
    static OrderMgrRfq& Instance();

    // "onReqVtidsT200", "onRecVtCBonRspT201", "onRecVtCBonRtnT202".
    void OnOrderPush(const CBroadcastPacket& packet);
    // "onRecVtCBonRspT211", "onRecVtCBonRtnT212".
    void OnCancelPush(const CBroadcastPacket& packet);
    // "onRecVtCBonRtnT222".
    void OnMatchPush(const CBroadcastPacket& packet);

    // Merge under the lock, then bus 130 with the pushed record.
    virtual void AddOrUpdateOrder(const RfqOrderInfo& order);
    // Finds the order of the argument's local number and copies it over the
    // argument; false when there is none.
    bool GetOrder(RfqOrderInfo& order) const;
    // Appends copies of the orders whose state is in the group (0 all,
    // 1 open, 2 ended without match, 3 matched).
    void GetOrders(std::vector<RfqOrderInfo>& out, int group) const;
    void GetMatches(std::vector<RfqMatchInfo>& out) const;
    bool HasMatch(const std::string& quoteMatchNo, const std::string& quoteOrderNo) const;
    // Queues "ReqRfqPosi" and "ReqCustomInfo" (qry_fund) for the delayed-request thread.
    static void RequestRefresh();

    // The fields of pushes, as read (tests).
    static RfqOrderInfo ReadOrder(const CBroadcastPacket& packet);
    static RfqCancelInfo ReadCancel(const CBroadcastPacket& packet);
    static RfqMatchInfo ReadMatch(const CBroadcastPacket& packet);

    // Forgets every order and match (tests: the store lives for the program).
    void Clear();

    OrderMgrRfq() = default;
    virtual ~OrderMgrRfq() = default;
    OrderMgrRfq(const OrderMgrRfq&) = delete;
    OrderMgrRfq& operator=(const OrderMgrRfq&) = delete;

protected:
    // The merge rule; the caller holds the order lock.
    void MergeOrder(const RfqOrderInfo& order);

private:
    mutable CMutex m_orderMutex;
    std::vector<RfqOrderInfo> m_orders;
    std::unordered_map<std::string, size_t, KeyedHash::Hasher> m_orderIndex;  // local order number -> position
    mutable CMutex m_matchMutex;
    std::vector<RfqMatchInfo> m_matches;
    std::unordered_set<std::string, KeyedHash::Hasher> m_matchKeys;
};
