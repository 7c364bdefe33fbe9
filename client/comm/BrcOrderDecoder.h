#pragma once
// Internal to the client: decoding of the order, cancel and match broadcasts
// into the order book's records. Missing fields fall back to the exchange's
// other spellings of the same field; the caller sets direction and order kind.

#include <string>

class CBroadcastPacket;
struct MatchInfo;
struct OrderCancelRtn;
struct OrderInfo;

class BrcOrderDecoder
{
public:
    static constexpr const char* kRspSuccess = "RSP000000";
    static constexpr const char* kStatusRejected = "2";

    // "instID", else "instNo" through the instrument table (empty when unknown).
    static std::string DecodeInstId(const CBroadcastPacket& packet);
    // A non-success "RspCode" makes the status "2" (rejected).
    static void DecodeOrder(OrderInfo& order, const CBroadcastPacket& packet);
    static void DecodeOrderCancel(OrderCancelRtn& cancel, const CBroadcastPacket& packet);
    static void DecodeMatch(MatchInfo& match, const CBroadcastPacket& packet);
};
