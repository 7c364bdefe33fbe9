#pragma once
// Internal to the client: the handlers of the core broadcasts, called by the
// dispatch table on the broadcast receiver thread with the decoded packet.
// Orders, cancels and matches go into the order book; quotations, states and
// notices into their stores and onto the message bus. Published records live
// only until Publish returns.

#include <atomic>
#include <string>

class CBroadcastPacket;
struct MatchInfo;
struct OrderInfo;

class CBroadcastHandler
{
public:
    // Orders: request echo, return and answer of each business.
    static void onRecvSpotOrder(CBroadcastPacket& packet);
    static void onRecvForwardOrder(CBroadcastPacket& packet);
    static void onRecvDeferOrder(CBroadcastPacket& packet);
    static void onRecvDeferDeliveryAppOrder(CBroadcastPacket& packet);
    static void onRecvMiddleAppOrder(CBroadcastPacket& packet);
    // Cancel returns.
    static void onRecvRtnSpotOrderCancel(CBroadcastPacket& packet);
    static void onRecvRtnForwardOrderCancel(CBroadcastPacket& packet);
    static void onRecvRtnDeferOrderCancel(CBroadcastPacket& packet);
    static void onRecvRtnDeferDeliveryAppOrderCancel(CBroadcastPacket& packet);
    static void onRecvRtnMiddleAppOrderCancel(CBroadcastPacket& packet);
    // Match returns.
    static void onRecvRtnSpotMatch(CBroadcastPacket& packet);
    static void onRecvRtnForwardMatch(CBroadcastPacket& packet);
    static void onRecvRtnDeferMatch(CBroadcastPacket& packet);
    static void onRecvRtnDeferDeliveryAppMatch(CBroadcastPacket& packet);

    // Quotations, states and notices.
    static void onRecvQuotation(CBroadcastPacket& packet);
    static void onRecvDeferDeliveryQuotation(CBroadcastPacket& packet);
    static void onRecvRtnInstStateUpdate(CBroadcastPacket& packet);
    static void onSysInit(CBroadcastPacket& packet);
    static void onSysStatChange(CBroadcastPacket& packet);
    static void onForceLogout(CBroadcastPacket& packet);
    static void onNewMemberBulletin(CBroadcastPacket& packet);
    static void onRiskNotify(CBroadcastPacket& packet);
    static void onCustRiskDegreeChange(CBroadcastPacket& packet);
    static void onDeferFeeRateNotify(CBroadcastPacket& packet);
    static void ConState(CBroadcastPacket& packet);
    static void onWindVane(CBroadcastPacket& packet);

    // System message "报单错误提示" of a rejected order.
    static void NotifyOrderError(const OrderInfo& order);
    // System message "挂单成交" of an own match.
    static void NotifyMatch(const MatchInfo& match);

    // The first instrument state after start waits this long, so that the
    // stores of the login have settled before automatic pre-orders fire.
    static constexpr int kFirstInstStateDelayMs = 300;
    static bool InstStateSeen() { return s_instStateSeen.load(); }
    // Tests: the next instrument state is the first again.
    static void ResetInstStateSeen() { s_instStateSeen = false; }

private:
    using KindOf = int (*)(const CBroadcastPacket&);
    static void HandleOrder(const CBroadcastPacket& packet, KindOf kindOf, bool deferred);
    static void HandleCancel(const CBroadcastPacket& packet, KindOf kindOf);
    static void HandleMatch(const CBroadcastPacket& packet, KindOf kindOf, bool deferred);
    // The broadcast read as an order return; the kind is the business's.
    static OrderInfo BuildOrder(const CBroadcastPacket& packet, KindOf kindOf);
    static std::string InstIdOfNo(const std::string& instNo);

    static std::atomic<bool> s_instStateSeen;
};
