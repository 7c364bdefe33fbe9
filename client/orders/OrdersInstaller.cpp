/*
 * Forwards each call of the PreOrderServices interface to one of two manager singletons, so a
 * caller needs only the interface and not the managers' headers. Pre-order sending, loading and
 * clearing, instrument states and quotations go to CPreOrderMgr; deferred orders, deferred matches
 * and LoadStopPL go to CStopPLMgr.
 */
#include "client/orders/OrdersInstaller.h"

#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/refdata/PreOrderServices.h"

namespace {

class PreOrders : public PreOrderServices
{
public:
    int SendOrder(int preOrderId, int flag) override { return CPreOrderMgr::Instance().SendOrder(preOrderId, flag); }
    void HandleRevInstStateUpdate(const InstStateUpdate& update) override
    {
        CPreOrderMgr::Instance().HandleRevInstStateUpdate(update);
    }
    void HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot) override
    {
        CPreOrderMgr::Instance().HandleRevQuotation(quote, snapshot);
    }
    void NotifyServerStopPLRefresh() override { CPreOrderMgr::Instance().NotifyServerStopPLRefresh(); }
    void LoadPreOrders() override { CPreOrderMgr::Instance().LoadPreOrders(); }
    void ClearAll() override { CPreOrderMgr::Instance().ClearAll(); }

    void OnDeferOrder(const OrderInfo& order) override { CStopPLMgr::Instance().OnDeferOrder(order); }
    void OnDeferMatch(const MatchInfo& match) override { CStopPLMgr::Instance().OnDeferMatch(match); }
    void LoadStopPL() override { CStopPLMgr::Instance().Load(); }
};

}  // namespace

void InstallOrderServices()
{
    // Static because Install is given a bare address, which must stay valid after this function
    // returns; the object itself holds no state.
    static PreOrders services;
    PreOrderServices::Install(&services);
}
