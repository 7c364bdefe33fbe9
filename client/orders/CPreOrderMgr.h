#pragma once
// Internal to the client: the pre-order manager. It keeps no local pre-orders:
// sending one fails as an unknown id, quotations and trading states fire
// nothing and there is nothing to restore; clearing and the refresh of the
// server stop-profit/stop-loss orders publish their bus messages.

struct InstStateUpdate;
struct QtCommon;
struct QuoteSnapshot;

class CPreOrderMgr
{
public:
    static CPreOrderMgr& Instance();

    // Sends the stored pre-order as an order. -1 for an unknown id.
    int SendOrder(int preOrderId, int flag);

    // Called by the broadcast receiver thread: fires the automatic pre-orders
    // that wait for this instrument state.
    void HandleRevInstStateUpdate(const InstStateUpdate& update);
    // Called by the quotation store with a copy of every stored quote, outside
    // the store's locks: checks the conditional and stop pre-orders.
    void HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot);
    // Publishes bus 160: server stop-profit/stop-loss orders were added.
    void NotifyServerStopPLRefresh();
    // Restores the local pre-orders of section "PreOrder" of config_user.ini
    // kept for the current trade date (post-login initialisation).
    void LoadPreOrders();
    // A new trade day: drops every pre-order and its stored copy, publishes bus
    // 57 with (-1, 4, 1).
    void ClearAll();
};
