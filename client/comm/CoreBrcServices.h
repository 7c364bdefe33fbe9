#pragma once
// Internal to the client: the handlers of the core broadcasts (orders, cancels,
// matches, quotations, states and notices), which keep the order book, the
// quotation store and the session data. The session area installs its
// implementation at start-up; until then every operation does nothing.

#include "client/comm/ServiceSlot.h"

class CBroadcastPacket;

class CoreBrcServices
{
public:
    virtual ~CoreBrcServices() = default;

    // Orders: request echo, return and answer of each business.
    virtual void OnSpotOrder(CBroadcastPacket&) {}
    virtual void OnForwardOrder(CBroadcastPacket&) {}
    virtual void OnDeferOrder(CBroadcastPacket&) {}
    virtual void OnDeferDeliveryAppOrder(CBroadcastPacket&) {}
    virtual void OnMiddleAppOrder(CBroadcastPacket&) {}
    // Cancel returns.
    virtual void OnSpotOrderCancel(CBroadcastPacket&) {}
    virtual void OnForwardOrderCancel(CBroadcastPacket&) {}
    virtual void OnDeferOrderCancel(CBroadcastPacket&) {}
    virtual void OnDeferDeliveryAppOrderCancel(CBroadcastPacket&) {}
    virtual void OnMiddleAppOrderCancel(CBroadcastPacket&) {}
    // Match returns.
    virtual void OnSpotMatch(CBroadcastPacket&) {}
    virtual void OnForwardMatch(CBroadcastPacket&) {}
    virtual void OnDeferMatch(CBroadcastPacket&) {}
    virtual void OnDeferDeliveryAppMatch(CBroadcastPacket&) {}
    // Quotations, states and notices.
    virtual void OnQuotation(CBroadcastPacket&) {}
    virtual void OnDeferDeliveryQuotation(CBroadcastPacket&) {}
    virtual void OnInstStateUpdate(CBroadcastPacket&) {}
    virtual void OnSysInit(CBroadcastPacket&) {}
    virtual void OnSysStatChange(CBroadcastPacket&) {}
    virtual void OnForceLogout(CBroadcastPacket&) {}
    virtual void OnNewMemberBulletin(CBroadcastPacket&) {}
    virtual void OnRiskNotify(CBroadcastPacket&) {}
    virtual void OnCustRiskDegreeChange(CBroadcastPacket&) {}
    virtual void OnDeferFeeRateNotify(CBroadcastPacket&) {}
    virtual void OnConState(CBroadcastPacket&) {}
    virtual void OnWindVane(CBroadcastPacket&) {}

    // The installed services, or the empty default. Install before the threads start.
    static CoreBrcServices& Get() { return ServiceSlot<CoreBrcServices>::Get(); }
    static void Install(CoreBrcServices* services) { ServiceSlot<CoreBrcServices>::Install(services); }
};
