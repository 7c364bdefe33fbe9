/*
 * Builds return packets from '#'-separated name=value text and decodes them into order, match and
 * cancel records, mostly to pin down which field wins when a value can come under two names. The
 * second argument of each decode becomes the bourse id, and order decoding also accepts a lookup
 * from instrument number to code. The last test uses no packet: it checks the defaults of fresh
 * records and that copies keep their values.
 */
#include "client/comm/CPairPacket.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/comm/OrderInfo.h"
#include "client/session/OrderReturnDecoder.h"

#include <gtest/gtest.h>

namespace {

CPairPacket Packet(const std::string& text)
{
    CPairPacket packet;
    packet.FromText(text, "#", "=");
    return packet;
}

} // namespace

TEST(OrderReturnDecoder, OrderFallsBackToTheSecondNames)
{
    // A zero under the first name counts as no value: price=0 gives way to Price=5.6, amount=0 to
    // quantity=3 and remainAmount=0 to remainQuantity=2. Flags are translated too: s gives
    // direction 2 and offset 1 gives kind 4.
    const OrderInfo o = DecodeOrderInfo(
        Packet("#instID=Au(T+D)#buyOrSell=s#offSetFlag=1#price=0#Price=5.6#amount=0#quantity=3#orderNo=E1#"
               "localOrderID=L1#remainAmount=0#remainQuantity=2#orderStatus=o#orderType=3#RspMsg=已报入#"),
        "01");
    EXPECT_EQ(o.req.ins.prodCode, "Au(T+D)");
    EXPECT_EQ(o.req.ins.bourseId, "01");
    EXPECT_EQ(o.req.tradeType.direction, 2);
    EXPECT_EQ(o.req.tradeType.kind, 4);
    EXPECT_DOUBLE_EQ(o.req.price, 5.6);
    EXPECT_EQ(o.req.amount, 3);
    EXPECT_EQ(o.localOrderNo, "L1");
    EXPECT_EQ(o.remainAmount, 2);
    EXPECT_EQ(o.status, "o");
    EXPECT_EQ(o.req.orderType, "3");
}

TEST(OrderReturnDecoder, PresentLocalNumberWinsEvenEmptyAndRefusedOrderIsInvalid)
{
    // The local number falls back by presence, not by content: localOrderNo is there but empty, so
    // L2 is not taken. The RspCode turns status o into 2, and instNo=7 goes through the lookup.
    const OrderInfo o = DecodeOrderInfo(
        Packet("#localOrderNo=#localOrderID=L2#status=o#RspCode=RSP000123#instNo=7#"), "05",
        [](const std::string& no) { return no == "7" ? std::string("mAu(T+D)") : std::string(); });
    EXPECT_EQ(o.localOrderNo, "");
    EXPECT_EQ(o.status, "2");
    EXPECT_EQ(o.req.ins.prodCode, "mAu(T+D)");
    EXPECT_EQ(DecodeOrderInfo(Packet("#status=o#"), "01").status, "o") << "no RspCode: accepted";
}

TEST(OrderReturnDecoder, MatchAndCancel)
{
    const MatchInfo m = DecodeMatchInfo(
        Packet("#instID=Ag(T+D)#buyOrSell=b#offsetFlag=0#price=0#matchPrice=5230#amount=0#volume=0#"
               "tradeVolume=4#matchNo=12#orderNo=3#localOrderNo=L3#matchTime=10:01:02#"),
        "01");
    EXPECT_DOUBLE_EQ(m.req.price, 5230);
    EXPECT_EQ(m.req.amount, 4);
    EXPECT_EQ(m.req.tradeType.kind, 3);
    EXPECT_EQ(m.matchKey, MatchHeadRecord::MakeKey("12", "3"));
    // Simply joined, 12 with 3 and 1 with 23 would both read 123, so the key has to keep the two
    // numbers apart.
    EXPECT_NE(m.matchKey, MatchHeadRecord::MakeKey("1", "23"));

    const OrderCancelRtn c = DecodeOrderCancelRtn(Packet("#orderNo=E4#localOrderID=L4#orderStatus=d#RspMsg=撤单成功#"), "01");
    EXPECT_EQ(c.localOrderNo, "L4");
    EXPECT_EQ(c.status, "d");
    EXPECT_EQ(c.RspMsg, "撤单成功");
}

TEST(OrderRecords, FreshRecordsAndCopies)
{
    OrderRequest fresh;
    EXPECT_EQ(fresh.ins.bourseId, "01");
    EXPECT_EQ(fresh.tradeType.direction, 0);
    EXPECT_EQ(fresh.reserved, 0);
    OrderInfo order;
    order.req.reserved = 42;
    order.numbers[3] = 1.5;
    const OrderInfo copy = order;
    EXPECT_EQ(copy.req.reserved, 42);
    EXPECT_DOUBLE_EQ(copy.numbers[3], 1.5);
}
