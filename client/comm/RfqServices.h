#pragma once
// Internal to the client: what the communication core asks of RFQ trading. The
// RFQ area installs its implementation; until then every operation does nothing.

#include "client/comm/ServiceSlot.h"

#include <string>

class CBroadcastPacket;
struct SysInitInfo;

class RfqServices
{
public:
    virtual ~RfqServices() = default;
    // The instrument id of the margin-RFQ instrument with this number; empty
    // when the RFQ instrument table has none.
    virtual std::string GetInstName(const std::string& instNo) const { return std::string(); }
    // Request R405: the margin-RFQ positions (the store publishes bus 133).
    virtual int QueryPosi(int notifyMode) { return 0; }

    // Broadcasts of the RFQ quotation store (QuoteMgrRfq): store, then publish.
    virtual void OnQuotationStd(const CBroadcastPacket&) {}        // bus 86
    virtual void OnQuotationUnStd(const CBroadcastPacket&) {}      // bus 88
    virtual void OnQuotationUnStdMatch(const CBroadcastPacket&) {} // bus 89
    virtual void OnRfqBase(const CBroadcastPacket&) {}             // bus 90
    // Broadcasts of the RFQ order store (OrderMgrRfq).
    virtual void OnOrder(const CBroadcastPacket&) {}      // insert or update, bus 130
    virtual void OnOrderState(const CBroadcastPacket&) {} // bus 132
    virtual void OnMatch(const CBroadcastPacket&) {}      // bus 131

    // A new trade day: RfqMgr::OnSysInit (reloads reference data, bus 97), then
    // QuoteMgrRfq::ClearStdQuotes and ClearStdIndex (the store's instrument states).
    virtual void OnSysInit(const SysInitInfo&) {}
    virtual void ClearStdQuotes() {}
    virtual void ClearStdIndex() {}

    // The installed services, or the empty default. Install before the threads start.
    static RfqServices& Get() { return ServiceSlot<RfqServices>::Get(); }
    static void Install(RfqServices* services) { ServiceSlot<RfqServices>::Install(services); }
};
