#pragma once
// Internal to the client: what the quotation store, the trading session and
// the broadcast handlers ask of the pre-order manager and the
// stop-profit/stop-loss manager. The pre-order area installs its
// implementation at start-up; until then there are no pre-orders: sending one
// fails (-1) and every other operation does nothing.

#include "client/comm/ServiceSlot.h"

struct InstStateUpdate;
struct MatchInfo;
struct OrderInfo;
struct QtCommon;
struct QuoteSnapshot;

class PreOrderServices
{
public:
    virtual ~PreOrderServices() = default;

    // ---- pre-order manager ----
    // Sends the stored pre-order as an order. -1 for an unknown id.
    virtual int SendOrder(int preOrderId, int flag) { return -1; }
    // Broadcast receiver thread: an instrument's trading state changed.
    virtual void HandleRevInstStateUpdate(const InstStateUpdate& update) {}
    // A copy of every stored quote, outside the quotation store's locks.
    virtual void HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot) {}
    // Server stop-profit/stop-loss orders were added.
    virtual void NotifyServerStopPLRefresh() {}
    // Post-login initialisation: the stored local pre-orders of the trade date.
    virtual void LoadPreOrders() {}
    // A new trade day: every pre-order goes.
    virtual void ClearAll() {}

    // ---- stop-profit/stop-loss manager ----
    virtual void OnDeferOrder(const OrderInfo& order) {}
    virtual void OnDeferMatch(const MatchInfo& match) {}
    // Post-login initialisation: the stop settings and handled matches.
    virtual void LoadStopPL() {}

    // The installed services, or the empty default. Install before the threads start.
    static PreOrderServices& Get() { return ServiceSlot<PreOrderServices>::Get(); }
    static void Install(PreOrderServices* services) { ServiceSlot<PreOrderServices>::Install(services); }
};
