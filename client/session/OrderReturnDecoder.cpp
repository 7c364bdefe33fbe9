/*
 * Turns the key-value packets of broadcasts into order, match and cancel records. The three Decode
 * functions share small readers that bridge differing key names, and DecodeRequest fills the part
 * common to orders and matches: instrument, direction, offset and order type. No state is kept
 * between calls; the bourse id and the optional number-to-id lookup come from the caller.
 */
#include "client/session/OrderReturnDecoder.h"

#include "client/comm/CPairPacket.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/comm/OrderInfo.h"
#include "client/refdata/Business.h"

namespace {

std::string Text(const CPairPacket& packet, const char* key)
{
    return packet.Value(key);
}

// The first key's text, else the second's.
std::string FirstText(const CPairPacket& packet, const char* key, const char* otherKey)
{
    const std::string value = packet.Value(key);
    return value.empty() ? packet.Value(otherKey) : value;
}

// The first key's text, or the second's when the first key is missing altogether.
std::string KeyOrOther(const CPairPacket& packet, const char* key, const char* otherKey)
{
    return packet.Has(key) ? packet.Value(key) : packet.Value(otherKey);
}

// Starts from 0 and ignores the result of GetDouble, so a value that cannot be read is not
// reported as an error; the price fallbacks below rely on this.
double Number(const CPairPacket& packet, const char* key)
{
    double value = 0;
    packet.GetDouble(key, value);
    return value;
}

int Integer(const CPairPacket& packet, const char* key)
{
    int value = 0;
    packet.GetInt(key, value);
    return value;
}

// Integer of the first key; of the next one while the value is below 1.
int Amount(const CPairPacket& packet, std::initializer_list<const char*> keys)
{
    // With "amount" 0 and "quantity" 5 the result is 5. If no key reaches 1, the value of the last
    // key is returned, not that of the first.
    int value = 0;
    for (const char* key : keys) {
        value = Integer(packet, key);
        if (value >= 1)
            break;
    }
    return value;
}

std::string InstrumentId(const CPairPacket& packet, const InstIdOfNo& instIdOfNo)
{
    std::string id = Text(packet, "instID");
    // The lookup is an optional argument that defaults to an empty function, and calling an empty
    // std::function throws, hence the test before the call.
    if (id.empty() && instIdOfNo)
        id = instIdOfNo(Text(packet, "instNo"));
    return id;
}

// The offset key is a parameter because orders spell it "offSetFlag" and matches "offsetFlag"; the
// two differ in case and must not be merged.
void DecodeRequest(OrderRequest& req, const CPairPacket& packet, const std::string& bourseId,
                   const InstIdOfNo& instIdOfNo, const char* offsetKey)
{
    req.ins.prodCode = InstrumentId(packet, instIdOfNo);
    req.ins.bourseId = bourseId;
    req.tradeType.direction = Business::ParseBuyOrSell(Text(packet, "buyOrSell"));
    req.tradeType.kind = Business::ParseOffsetFlag(Text(packet, offsetKey));
    req.orderType = FirstText(packet, "orderType", "order_type");
}

} // namespace

OrderInfo DecodeOrderInfo(const CPairPacket& packet, const std::string& bourseId, const InstIdOfNo& instIdOfNo)
{
    OrderInfo order;
    DecodeRequest(order.req, packet, bourseId, instIdOfNo, "offSetFlag");
    order.req.price = Number(packet, "price");
    // A price of 0 or below counts as not given, and the other spelling of the key is tried.
    if (order.req.price <= 0)
        order.req.price = Number(packet, "Price");
    order.req.amount = Amount(packet, {"amount", "quantity"});
    order.orderNo = Text(packet, "orderNo");
    // Here presence decides, not content: a "localOrderNo" that is present but empty stays empty
    // and "localOrderID" is not consulted, unlike the status below.
    order.localOrderNo = KeyOrOther(packet, "localOrderNo", "localOrderID");
    order.applyTime = Text(packet, "applyTime");
    order.remainAmount = Amount(packet, {"remainAmount", "remainQuantity"});
    order.status = FirstText(packet, "status", "orderStatus");
    order.RspMsg = Text(packet, "RspMsg");
    // A packet without the code counts as successful. Any other code overrides the status read
    // above, so status "1" with a code other than RSP000000 ends as "2"; this must therefore stay
    // after the status is read.
    const std::string rspCode = packet.Has("RspCode") ? Text(packet, "RspCode") : kBroadcastRspOk;
    if (rspCode != kBroadcastRspOk)
        order.status = "2";
    return order;
}

MatchInfo DecodeMatchInfo(const CPairPacket& packet, const std::string& bourseId, const InstIdOfNo& instIdOfNo)
{
    MatchInfo match;
    DecodeRequest(match.req, packet, bourseId, instIdOfNo, "offsetFlag");
    match.req.price = Number(packet, "price");
    if (match.req.price <= 0)
        match.req.price = Number(packet, "matchPrice");
    match.req.amount = Amount(packet, {"amount", "volume", "tradeVolume"});
    match.orderNo = Text(packet, "orderNo");
    match.localOrderNo = KeyOrOther(packet, "localOrderNo", "localOrderID");
    match.matchNo = Text(packet, "matchNo");
    // Has to come after orderNo and matchNo are set, since the key is built from both.
    SetMatchKey(match);
    match.matchTime = Text(packet, "matchTime");
    return match;
}

// Takes the instrument from "instID" alone, with no lookup by number, and keeps the status as
// received without weighing an answer code.
OrderCancelRtn DecodeOrderCancelRtn(const CPairPacket& packet, const std::string& bourseId)
{
    OrderCancelRtn cancel;
    cancel.ins.prodCode = Text(packet, "instID");
    cancel.ins.bourseId = bourseId;
    cancel.orderNo = Text(packet, "orderNo");
    cancel.localOrderNo = KeyOrOther(packet, "localOrderNo", "localOrderID");
    cancel.RspMsg = Text(packet, "RspMsg");
    cancel.status = FirstText(packet, "status", "orderStatus");
    return cancel;
}
