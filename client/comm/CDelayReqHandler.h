#pragma once
// Internal to the client: the delayed-request thread. Refresh requests caused by
// order, cancel and match broadcasts run 700 ms after the first one arrived,
// merged per exchange ("bourse_id") so that a burst costs one query.

#include "client/comm/ActionPara.h"
#include "client/comm/CDelayReqBase.h"

struct OrderCancelRtn;
struct OrderRequest;

class CDelayReqHandler : public CDelayReqBase<ActionPara>
{
public:
    static constexpr int kInitialDelayMs = 500;
    static constexpr int kMinDelayMs = 700;

    static CDelayReqHandler& Instance();

    // Reads the refresh delay of the settings; negative: -1 without starting.
    // The delay becomes at least 700 ms; 0 once the thread runs.
    int Start() override;
    // Stops the thread and waits for it to end.
    void StopAndJoin();

    // Funds, deferred and forward positions, storage and customer information.
    void PostCustInfoRefresh(const std::string& bourseId);
    // The parts that an order of this kind changes; kind 0 posts nothing.
    void PostRefreshForTrade(int orderKind, const std::string& bourseId);
    // The trade type and exchange of an order or match record.
    void PostRefreshForOrder(const OrderRequest& order);
    // The stored order with the cancel's local order number, else with its
    // order number; nothing when unknown.
    void PostRefreshForMatch(const OrderCancelRtn& cancel);

    CDelayReqHandler();
    // A thread still running at exit is stopped and joined first.
    ~CDelayReqHandler() override;

protected:
    bool CanQueue(ActionPara& queued, const ActionPara& item) override;
    void ProcessItem(std::deque<ActionPara>& batch) override;

    // One customer-information refresh ("1020").
    virtual void RunCustInfo(const ActionPara& item);
    virtual void RunRfqPosi();
};
