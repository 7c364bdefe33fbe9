#pragma once
// Internal to the client: reads order, cancel and match returns of the
// broadcasts into the records the order book keeps. Where the exchange names a
// value in two ways, the first non-empty (or positive) one wins. The bourse id
// comes from the market of the broadcast, which the caller knows.

#include <functional>
#include <string>

class CPairPacket;
struct MatchInfo;
struct OrderCancelRtn;
struct OrderInfo;

// Instrument id of an instrument number ("instNo"); empty when unknown.
using InstIdOfNo = std::function<std::string(const std::string&)>;

// The answer code of a broadcast that went through: other codes mark the order invalid.
constexpr const char* kBroadcastRspOk = "RSP000000";

OrderInfo DecodeOrderInfo(const CPairPacket& packet, const std::string& bourseId,
                          const InstIdOfNo& instIdOfNo = InstIdOfNo());
MatchInfo DecodeMatchInfo(const CPairPacket& packet, const std::string& bourseId,
                          const InstIdOfNo& instIdOfNo = InstIdOfNo());
OrderCancelRtn DecodeOrderCancelRtn(const CPairPacket& packet, const std::string& bourseId);
