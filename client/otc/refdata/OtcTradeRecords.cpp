// The OTC broadcast records as tables of wire keys, read with the same table
// reader as the OTC answers. The common fields are listed once for the order
// records and once for the reply records.

#include "client/otc/refdata/OtcTradeRecords.h"

#include "client/comm/CPairPacket.h"
#include "client/otc/api/OtcRecordTable.h"

#include <utility>

namespace {

// The five target seats with their sequence numbers, interleaved, in orders
// and replies alike.
template <class Rec>
void AppendSeatPairs(OtcAnswerDesc<Rec>& fields)
{
    // Each row here pairs by index with the same row of members below, so a key and its member
    // have to sit at the same position in both arrays.
    static const char* const kKeys[][2] = {{"seatID1", "localSeqNo1"}, {"seatID2", "localSeqNo2"},
                                           {"seatID3", "localSeqNo3"}, {"seatID4", "localSeqNo4"},
                                           {"seatID5", "localSeqNo5"}};
    // For a derived record such as OtcSfsOrder the seat members belong to the base struct; the
    // declared element type converts each pointer to a member pointer of Rec, which is what a
    // table of Rec stores.
    std::string Rec::*const members[][2] = {{&Rec::seatID1, &Rec::localSeqNo1}, {&Rec::seatID2, &Rec::localSeqNo2},
                                            {&Rec::seatID3, &Rec::localSeqNo3}, {&Rec::seatID4, &Rec::localSeqNo4},
                                            {&Rec::seatID5, &Rec::localSeqNo5}};
    // The bound equals the number of rows in both arrays and has to change together with them. The
    // entries come out as seatID1, localSeqNo1, seatID2, localSeqNo2 and so on up to localSeqNo5,
    // ten in all.
    for (std::size_t i = 0; i < 5; ++i) {
        fields.emplace_back(kKeys[i][0], members[i][0]);
        fields.emplace_back(kKeys[i][1], members[i][1]);
    }
}

// The common fields, then the record's own.
template <class Rec>
OtcAnswerDesc<Rec> With(OtcAnswerDesc<Rec> fields, const OtcAnswerDesc<Rec>& own)
{
    // The record's own rows go behind the common ones, and both lists keep their order.
    fields.insert(fields.end(), own.begin(), own.end());
    // The parameter was taken by value, so it is moved out here and the caller's table is never
    // altered.
    return fields;
}

// The head of a record, its seat pairs, then the rest.
template <class Rec>
OtcAnswerDesc<Rec> WithSeatPairs(OtcAnswerDesc<Rec> head, const OtcAnswerDesc<Rec>& rest)
{
    // The pairs are appended to head while it is still this function's own copy; the rest has to
    // follow afterwards to keep the order head, pairs, rest.
    AppendSeatPairs(head);
    return With(std::move(head), rest);
}

// Builds the order table anew for each record type, because the member pointers have to be typed
// for the record that is read. The result has 36 rows: 9 head fields, 10 seat fields and 17 more.
// A field added here reaches the base, spot/forward/swap, lending and option orders at once.
template <class Rec>
OtcAnswerDesc<Rec> OrderFields()
{
    // Rec is given explicitly because it can't be deduced from braced lists. Nearly all rows point
    // at strings; tradeBothSideInfoData points at a CAlmRecordSet, so the table's entry type has
    // to accept both kinds of member.
    return WithSeatPairs<Rec>({{"RspCode", &Rec::RspCode},
                               {"RspMsg", &Rec::RspMsg},
                               {"MsgType", &Rec::MsgType},
                               {"traderID", &Rec::traderID},
                               {"seatID", &Rec::seatID},
                               {"clientID", &Rec::clientID},
                               {"clientAbbr", &Rec::clientAbbr},
                               {"clientEabbr", &Rec::clientEabbr},
                               {"memberID", &Rec::memberID}},
                              {{"tradeBothSideInfoData", &Rec::tradeBothSideInfoData},
                               {"orderNo", &Rec::orderNo},
                               {"tradeInitMode", &Rec::tradeInitMode},
                               {"otcTradeType", &Rec::otcTradeType},
                               {"instID", &Rec::instID},
                               {"tradeVolume", &Rec::tradeVolume},
                               {"period", &Rec::period},
                               {"buyOrSell", &Rec::buyOrSell},
                               {"quoteTime", &Rec::quoteTime},
                               {"remark", &Rec::remark},
                               {"orignalOrderNo", &Rec::orignalOrderNo},
                               {"bidValidTime", &Rec::bidValidTime},
                               {"state", &Rec::state},
                               {"AcctNos", &Rec::AcctNos},
                               {"MemberIDs", &Rec::MemberIDs},
                               {"localOrderNo", &Rec::localOrderNo},
                               {"localState", &Rec::localState}});
}

// The reply counterpart of OrderFields, with 31 rows: 9 head fields, 10 seat fields and 12 more.
// It differs in small ways that are easy to miss: it has seatName but no MsgType, a localSeqNo of
// its own besides the five numbered ones, and the singular acctNo.
template <class Rec>
OtcAnswerDesc<Rec> ReplyFields()
{
    return WithSeatPairs<Rec>({{"RspCode", &Rec::RspCode},
                               {"RspMsg", &Rec::RspMsg},
                               {"traderID", &Rec::traderID},
                               {"seatName", &Rec::seatName},
                               {"seatID", &Rec::seatID},
                               {"clientID", &Rec::clientID},
                               {"clientAbbr", &Rec::clientAbbr},
                               {"clientEabbr", &Rec::clientEabbr},
                               {"memberID", &Rec::memberID}},
                              {{"orderNo", &Rec::orderNo},
                               {"localSeqNo", &Rec::localSeqNo},
                               {"tradeVolume", &Rec::tradeVolume},
                               {"replyValidTime", &Rec::replyValidTime},
                               {"bidState", &Rec::bidState},
                               {"state", &Rec::state},
                               {"quoteTime", &Rec::quoteTime},
                               {"tradeInitMode", &Rec::tradeInitMode},
                               {"acctNo", &Rec::acctNo},
                               {"MemberIDs", &Rec::MemberIDs},
                               {"localOrderNo", &Rec::localOrderNo},
                               {"localState", &Rec::localState}});
}

// The table is a function-local static: it is built on the first call, the language makes that
// initialisation thread-safe, and later calls return the same object. The other table functions
// below work the same way.
const OtcAnswerDesc<OtcSfsOrder>& SfsOrderFields()
{
    using R = OtcSfsOrder;
    // The 25 own rows are 3 for the whole deal and 11 for each leg. Leg 1's warehouse key has no
    // number while leg 2's is warehouseID2, and "settleAccoutsType" is the key's spelling, which
    // has to stay as it is for the lookup to match.
    static const OtcAnswerDesc<R> fields = With<R>(OrderFields<R>(), {
        {"price", &R::price},
        {"settleAccoutsType", &R::settleAccoutsType},
        {"clearingType", &R::clearingType},
        {"buyOrSell1", &R::buyOrSell1},
        {"tradeVolume1", &R::tradeVolume1},
        {"forwardPoint1", &R::forwardPoint1},
        {"period1", &R::period1},
        {"dueDate1", &R::dueDate1},
        {"refPriceType1", &R::refPriceType1},
        {"refPriceUpDown1", &R::refPriceUpDown1},
        {"refPriceDate1", &R::refPriceDate1},
        {"refPrice1", &R::refPrice1},
        {"otherRefPriceInfo1", &R::otherRefPriceInfo1},
        {"warehouseID", &R::warehouseID},
        {"buyOrSell2", &R::buyOrSell2},
        {"tradeVolume2", &R::tradeVolume2},
        {"forwardPoint2", &R::forwardPoint2},
        {"period2", &R::period2},
        {"dueDate2", &R::dueDate2},
        {"refPriceType2", &R::refPriceType2},
        {"refPriceUpDown2", &R::refPriceUpDown2},
        {"refPriceDate2", &R::refPriceDate2},
        {"refPrice2", &R::refPrice2},
        {"otherRefPriceInfo2", &R::otherRefPriceInfo2},
        {"warehouseID2", &R::warehouseID2},
    });
    return fields;
}

// The plain keys a spot or forward push (anything but a swap) carries for leg 1.
const OtcAnswerDesc<OtcSfsOrder>& SfsPlainLegFields()
{
    using R = OtcSfsOrder;
    // Ten plain keys aimed at the numbered leg-1 members. "tradeVolume", "buyOrSell" and "period"
    // are in the common order table too, so their text lands in two members, for example both
    // tradeVolume and tradeVolume1. warehouseID needs no row, since the main table already reads
    // leg 1's warehouse from its plain key.
    static const OtcAnswerDesc<R> fields = {
        {"tradeVolume", &R::tradeVolume1},   {"buyOrSell", &R::buyOrSell1},
        {"period", &R::period1},             {"forwardPoint", &R::forwardPoint1},
        {"dueDate", &R::dueDate1},           {"refPriceType", &R::refPriceType1},
        {"refPriceUpDown", &R::refPriceUpDown1}, {"refPriceDate", &R::refPriceDate1},
        {"refPrice", &R::refPrice1},         {"otherRefPriceInfo", &R::otherRefPriceInfo1},
    };
    return fields;
}

const OtcAnswerDesc<OtcLendOrder>& LendOrderFields()
{
    using R = OtcLendOrder;
    // Lending has a single dueDate without a leg number, so one table is enough and no second pass
    // over the packet follows.
    static const OtcAnswerDesc<R> fields = With<R>(OrderFields<R>(), {
        {"basePrice", &R::basePrice},
        {"lendType", &R::lendType},
        {"interestType", &R::interestType},
        {"dueDate", &R::dueDate},
        {"payDate", &R::payDate},
        {"clearingType", &R::clearingType},
        {"annualrate", &R::annualrate},
        {"interest", &R::interest},
        {"warehouseID", &R::warehouseID},
        {"befMatchNo", &R::befMatchNo},
        {"exeDate", &R::exeDate},
    });
    return fields;
}

const OtcAnswerDesc<OtcOptionOrder>& OptionOrderFields()
{
    using R = OtcOptionOrder;
    // Two similar keys are spelled differently here, "settleAccountsDate" and "settleAccoutsType";
    // each row has to keep its own spelling.
    static const OtcAnswerDesc<R> fields = With<R>(OrderFields<R>(), {
        {"optionType", &R::optionType},
        {"exeDate", &R::exeDate},
        {"price", &R::price},
        {"settleAccountsDate", &R::settleAccountsDate},
        {"exeType", &R::exeType},
        {"optionMoney", &R::optionMoney},
        {"settleAccoutsType", &R::settleAccoutsType},
        {"refPriceType", &R::refPriceType},
        {"refPriceUpDown", &R::refPriceUpDown},
        {"warehouseID", &R::warehouseID},
    });
    return fields;
}

const OtcAnswerDesc<OtcSfsReply>& SfsReplyFields()
{
    using R = OtcSfsReply;
    // The plain "forwardPoint" is read into its own member beside the numbered ones, and the plain
    // "tradeVolume" comes from the common reply table. ParseOtcSfsReply may copy both keys into
    // leg 1 afterwards.
    static const OtcAnswerDesc<R> fields = With<R>(ReplyFields<R>(), {
        {"price", &R::price},
        {"forwardPoint", &R::forwardPoint},
        {"tradeVolume1", &R::tradeVolume1},
        {"forwardPoint1", &R::forwardPoint1},
        {"tradeVolume2", &R::tradeVolume2},
        {"forwardPoint2", &R::forwardPoint2},
    });
    return fields;
}

const OtcAnswerDesc<OtcLendReply>& LendReplyFields()
{
    using R = OtcLendReply;
    static const OtcAnswerDesc<R> fields = With<R>(ReplyFields<R>(), {
        {"annualrate", &R::annualrate},
        {"interest", &R::interest},
        {"basePrice", &R::basePrice},
        {"warehouseID", &R::warehouseID},
        {"exeDate", &R::exeDate},
    });
    return fields;
}

const OtcAnswerDesc<OtcOptionReply>& OptionReplyFields()
{
    using R = OtcOptionReply;
    static const OtcAnswerDesc<R> fields = With<R>(ReplyFields<R>(), {{"optionMoney", &R::optionMoney}});
    return fields;
}

// An order: its table, then seatID from "institutionID" when it came empty.
template <class Rec>
void ReadOrder(Rec& order, const OtcAnswerDesc<Rec>& fields, const CPairPacket& packet)
{
    // The table has to be read first, because the test below looks at the seatID it left. A push
    // with a non-empty "seatID" keeps it, and "institutionID" is then not consulted.
    ReadFields(order, fields, packet);
    if (order.seatID.empty())
        packet.GetString("institutionID", order.seatID);
}

} // namespace

void ParseOtcOrderBase(OtcOrderBase& order, const CPairPacket& packet)
{
    // This table is bound to the base struct, so even when a derived order is passed in, only its
    // common fields are filled.
    static const OtcAnswerDesc<OtcOrderBase> fields = OrderFields<OtcOrderBase>();
    ReadOrder(order, fields, packet);
}

void ParseOtcSfsOrder(OtcSfsOrder& order, const CPairPacket& packet)
{
    // This read has to come first, since it also fills otcTradeType, on which the next step
    // depends.
    ReadOrder(order, SfsOrderFields(), packet);
    // With type "26" and "tradeVolume" of "5", both tradeVolume and tradeVolume1 become "5". With
    // "27" the second pass is skipped, and tradeVolume1 keeps what the numbered key gave. An empty
    // type counts as not a swap and takes the plain keys as well.
    if (order.otcTradeType != "27")
        ReadFields(order, SfsPlainLegFields(), packet);
}

void ParseOtcLendOrder(OtcLendOrder& order, const CPairPacket& packet)
{
    ReadOrder(order, LendOrderFields(), packet);
}

void ParseOtcOptionOrder(OtcOptionOrder& order, const CPairPacket& packet)
{
    ReadOrder(order, OptionOrderFields(), packet);
}

void ParseOtcReplyInfo(OtcReplyInfo& reply, const CPairPacket& packet)
{
    // Replies go straight to ReadFields and not through ReadOrder, so their seatID has no
    // "institutionID" fallback.
    static const OtcAnswerDesc<OtcReplyInfo> fields = ReplyFields<OtcReplyInfo>();
    ReadFields(reply, fields, packet);
}

void ParseOtcSfsReply(OtcSfsReply& reply, const CPairPacket& packet)
{
    ReadFields(reply, SfsReplyFields(), packet);
    // Both numbered fields have to be empty before the plain keys are used. If tradeVolume1 is "3"
    // and forwardPoint1 is empty, nothing is copied and forwardPoint1 stays empty, so the two
    // values are never mixed from numbered and plain keys.
    if (reply.tradeVolume1.empty() && reply.forwardPoint1.empty()) {
        packet.GetString("tradeVolume", reply.tradeVolume1);
        packet.GetString("forwardPoint", reply.forwardPoint1);
    }
}

void ParseOtcLendReply(OtcLendReply& reply, const CPairPacket& packet)
{
    ReadFields(reply, LendReplyFields(), packet);
}

void ParseOtcOptionReply(OtcOptionReply& reply, const CPairPacket& packet)
{
    ReadFields(reply, OptionReplyFields(), packet);
}

void ParseOtcInquiryState(OtcInquiryStateNotice& notice, const CPairPacket& packet)
{
    using R = OtcInquiryStateNotice;
    // A state notice has none of the common order fields, so it lists its three rows directly.
    static const OtcAnswerDesc<R> fields = {
        {"orderNo", &R::orderNo}, {"state", &R::state}, {"localOrderNo", &R::localOrderNo}};
    ReadFields(notice, fields, packet);
}

void ParseOtcReplyState(OtcReplyStateNotice& notice, const CPairPacket& packet)
{
    using R = OtcReplyStateNotice;
    // The notice has two seat ids without numbered sequence fields, so AppendSeatPairs, which
    // needs all five pairs as members, can't serve it.
    static const OtcAnswerDesc<R> fields = {{"seatID1", &R::seatID1},     {"seatID2", &R::seatID2},
                                            {"orderNo", &R::orderNo},     {"localSeqNo", &R::localSeqNo},
                                            {"bidState", &R::bidState},   {"remark", &R::remark},
                                            {"localOrderNo", &R::localOrderNo}};
    ReadFields(notice, fields, packet);
}
