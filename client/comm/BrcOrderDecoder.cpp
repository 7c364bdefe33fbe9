/*
 * Reads a broadcast field by field into a record the caller passes in, trying a second key where
 * the first gives nothing usable. The three record decoders begin with DecodeInstId, so a packet
 * carrying only an instrument number depends on what CInstMgr holds at that moment. They keep no
 * state between calls and return nothing, so a caller must judge from the record itself whether
 * fields were missing.
 */
#include "client/comm/BrcOrderDecoder.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/MatchInfo.h"
#include "client/session/OrderCancelRtn.h"
#include "client/session/OrderInfo.h"

namespace {

constexpr const char* kExchangeBourse = "01";

// The field's text, or the fallback field's when the first is empty.
std::string TextOr(const CBroadcastPacket& packet, const char* key, const char* fallback)
{
    std::string value = packet.Value(key);
    return value.empty() ? packet.Value(fallback) : value;
}

} // namespace

std::string BrcOrderDecoder::DecodeInstId(const CBroadcastPacket& packet)
{
    const std::string instId = packet.Value("instID");
    if (!instId.empty())
        return instId;
    return CInstMgr::Instance().GetInstIdByInstNo(packet.Value("instNo"));
}

void BrcOrderDecoder::DecodeOrder(OrderInfo& order, const CBroadcastPacket& packet)
{
    OrderRequest& req = order.req;
    req.ins = InsInfo(DecodeInstId(packet));
    // Set after the line above, which replaces the whole ins and would discard an earlier bourse.
    req.ins.bourseId = kExchangeBourse;
    packet.GetDouble("price", req.price);
    // Written as a negation so that NaN, which is not greater than 0 either, also takes the second
    // key.
    if (!(req.price > 0))
        packet.GetDouble("Price", req.price);
    packet.GetInt("amount", req.amount);
    if (req.amount < 1)
        packet.GetInt("quantity", req.amount);
    req.orderType = TextOr(packet, "orderType", "order_type");
    order.orderNo = packet.Value("orderNo");
    if (packet.GetString("localOrderNo", order.localOrderNo) != 0)
        order.localOrderNo = packet.Value("localOrderID");
    order.applyTime = packet.Value("applyTime");
    packet.GetInt("remainAmount", order.remainAmount);
    if (order.remainAmount < 1)
        packet.GetInt("remainQuantity", order.remainAmount);
    order.status = TextOr(packet, "status", "orderStatus");
    order.RspMsg = packet.Value("RspMsg");
    std::string code = packet.Value("RspCode");
    if (code.empty())
        code = kRspSuccess;
    // Must follow the reading of status, which would otherwise overwrite the rejection: status "1"
    // with code "RSP000009" ends as "2", while an empty code leaves "1".
    if (code != kRspSuccess)
        order.status = kStatusRejected;
}

void BrcOrderDecoder::DecodeOrderCancel(OrderCancelRtn& cancel, const CBroadcastPacket& packet)
{
    cancel.ins = InsInfo(DecodeInstId(packet));
    cancel.ins.bourseId = kExchangeBourse;
    cancel.orderNo = packet.Value("orderNo");
    cancel.localOrderNo = packet.Value("localOrderNo");
    cancel.status = TextOr(packet, "status", "orderStatus");
    cancel.RspMsg = packet.Value("RspMsg");
    if (cancel.localOrderNo.empty())
        cancel.localOrderNo = packet.Value("localOrderID");
}

void BrcOrderDecoder::DecodeMatch(MatchInfo& match, const CBroadcastPacket& packet)
{
    OrderRequest& req = match.req;
    req.ins = InsInfo(DecodeInstId(packet));
    req.ins.bourseId = kExchangeBourse;
    packet.GetDouble("price", req.price);
    if (!(req.price > 0))
        packet.GetDouble("matchPrice", req.price);
    packet.GetInt("amount", req.amount);
    // An amount of 0 tries volume, then tradeVolume if still below 1; -1 goes straight to
    // tradeVolume.
    if (req.amount == 0)
        packet.GetInt("volume", req.amount);
    if (req.amount < 1)
        packet.GetInt("tradeVolume", req.amount);
    match.matchTime = packet.Value("matchTime");
    match.matchNo = packet.Value("matchNo");
    match.orderNo = packet.Value("orderNo");
    match.localOrderNo = packet.Value("localOrderNo");
    // Built from matchNo and orderNo, so both must be read first.
    match.matchKey = MatchHeadRecord::MakeKey(match.matchNo, match.orderNo);
}
