#pragma once
// Internal to the client: the broadcast operations of the OTC trade manager
// (COtcTradeMgr) and the OTC data manager (COtcDataMgr). Each takes the decoded
// broadcast, stores it and publishes. The OTC area installs its implementation;
// until then every operation does nothing.

#include "client/comm/ServiceSlot.h"

class CBroadcastPacket;

class OtcBrcServices
{
public:
    virtual ~OtcBrcServices() = default;

    // Spot, forward and swap orders: bus 98 with lparam 0, -1, 1.
    virtual void OnSfsOrderReq(const CBroadcastPacket&) {}
    virtual void OnSfsOrderRsp(const CBroadcastPacket&) {}
    virtual void OnSfsOrderRtn(const CBroadcastPacket&) {}
    // Lending orders: bus 99.
    virtual void OnLendOrderReq(const CBroadcastPacket&) {}
    virtual void OnLendOrderRsp(const CBroadcastPacket&) {}
    virtual void OnLendOrderRtn(const CBroadcastPacket&) {}
    // Option orders: bus 100.
    virtual void OnOptionOrderReq(const CBroadcastPacket&) {}
    virtual void OnOptionOrderRsp(const CBroadcastPacket&) {}
    virtual void OnOptionOrderRtn(const CBroadcastPacket&) {}
    virtual void OnInquiryState(const CBroadcastPacket&) {} // bus 101
    virtual void OnReplyState(const CBroadcastPacket&) {}   // bus 102
    virtual void OnReplySfs(const CBroadcastPacket&) {}     // bus 106
    virtual void OnReplyLend(const CBroadcastPacket&) {}    // bus 107
    virtual void OnReplyOption(const CBroadcastPacket&) {}  // bus 108
    // COtcDataMgr::OnKCodeNotice: one of the OTC push codes "K032" ... "K662"; bus 145.
    virtual void OnKCodeNotice(const CBroadcastPacket&) {}

    static OtcBrcServices& Get() { return ServiceSlot<OtcBrcServices>::Get(); }
    static void Install(OtcBrcServices* services) { ServiceSlot<OtcBrcServices>::Install(services); }
};
