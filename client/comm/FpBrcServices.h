#pragma once
// Internal to the client: the broadcast operations of the fixing-price auction's
// data manager (CFPAgInfoMgr). Each takes the decoded broadcast, stores its
// content and publishes. The auction area installs its implementation; until
// then every operation does nothing.

#include "client/comm/ServiceSlot.h"

class CBroadcastPacket;

class FpBrcServices
{
public:
    virtual ~FpBrcServices() = default;

    virtual void OnQuotation(const CBroadcastPacket&) {}        // bus 67
    virtual void OnInitPrice(const CBroadcastPacket&) {}        // bus 69
    virtual void OnServerTime(const CBroadcastPacket&) {}       // bus 77
    virtual void OnGameStat(const CBroadcastPacket&) {}         // bus 78
    virtual void OnRoundQuotation(const CBroadcastPacket&) {}   // bus 79
    virtual void OnEntrStatus(const CBroadcastPacket&) {}       // bus 80
    virtual void OnOrderCancel(const CBroadcastPacket&) {}      // bus 81
    virtual void OnMarketQuotation(const CBroadcastPacket&) {}  // stored, not published

    static FpBrcServices& Get() { return ServiceSlot<FpBrcServices>::Get(); }
    static void Install(FpBrcServices* services) { ServiceSlot<FpBrcServices>::Install(services); }
};
