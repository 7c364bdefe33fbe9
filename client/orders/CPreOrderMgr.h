#pragma once
// Internal to the client: the pre-order manager (hand, automatic, condition,
// stop-profit and stop-loss orders kept locally or on the server). This form
// offers what the communication core calls; the pre-order issue fills it in.

class CPreOrderMgr
{
public:
    static CPreOrderMgr& Instance();

    // Sends the stored pre-order as an order. -1 for an unknown id.
    int SendOrder(int preOrderId, int flag);
};
