#pragma once
// Internal to the client: the records of the OTC inquiry order book, as the
// order, reply and state broadcasts carry them. Every field is the text of the
// broadcast field of the same name (empty when the push lacks it); each record
// is a plain copyable value. The Parse functions read a decoded broadcast into
// a fresh record, following the field tables in OtcTradeRecords.cpp.

#include "client/comm/CAlmRecordSet.h"

#include <string>
#include <vector>

class CPairPacket;

// The fields every inquiry order carries.
struct OtcOrderBase
{
    std::string RspCode; // "RSP000000": success
    std::string RspMsg;
    std::string MsgType; // with orderNo it identifies a return
    std::string traderID;
    std::string seatID;  // "institutionID" when the push has no "seatID"
    std::string clientID, clientAbbr, clientEabbr, memberID;
    std::string seatID1, localSeqNo1, seatID2, localSeqNo2, seatID3, localSeqNo3, seatID4, localSeqNo4, seatID5,
        localSeqNo5;
    CAlmRecordSet tradeBothSideInfoData;
    std::string orderNo;     // the key of the reply stores
    std::string tradeInitMode;
    std::string otcTradeType; // "25" to "29"
    std::string instID, tradeVolume, period, buyOrSell, quoteTime, remark;
    std::string orignalOrderNo; // spelled so on the wire
    std::string bidValidTime;
    std::string state;   // overwritten by inquiry-state pushes
    std::string AcctNos; // narrowed to the customer's id by returns
    std::string MemberIDs;
    std::string localOrderNo; // the key of the order stores and the tracks
    std::string localState;
};

// Spot "25", forward "26" and swap "27"; leg 2 is the far leg of a swap.
struct OtcSfsOrder : OtcOrderBase
{
    std::string price, settleAccoutsType, clearingType;
    std::string buyOrSell1, tradeVolume1, forwardPoint1, period1, dueDate1, refPriceType1, refPriceUpDown1,
        refPriceDate1, refPrice1, otherRefPriceInfo1, warehouseID;
    std::string buyOrSell2, tradeVolume2, forwardPoint2, period2, dueDate2, refPriceType2, refPriceUpDown2,
        refPriceDate2, refPrice2, otherRefPriceInfo2, warehouseID2;
};

// Lending "28"; the rates are fractions ("0.0250").
struct OtcLendOrder : OtcOrderBase
{
    std::string basePrice, lendType, interestType, dueDate, payDate, clearingType, annualrate, interest, warehouseID,
        befMatchNo, exeDate;
};

// Option "29".
struct OtcOptionOrder : OtcOrderBase
{
    std::string optionType, exeDate, price, settleAccountsDate, exeType, optionMoney, settleAccoutsType, refPriceType,
        refPriceUpDown, warehouseID;
};

// The fields every counterparty reply carries.
struct OtcReplyInfo
{
    std::string RspCode, RspMsg, traderID, seatName, seatID, clientID, clientAbbr, clientEabbr, memberID;
    std::string seatID1, localSeqNo1, seatID2, localSeqNo2, seatID3, localSeqNo3, seatID4, localSeqNo4, seatID5,
        localSeqNo5;
    std::string orderNo;    // the inquiry replied to: the key of the reply stores
    std::string localSeqNo; // the reply within its order
    std::string tradeVolume, replyValidTime;
    std::string bidState; // overwritten by reply-state pushes
    std::string state, quoteTime, tradeInitMode;
    std::string acctNo; // singular, unlike the order's AcctNos
    std::string MemberIDs, localOrderNo, localState;
};

struct OtcSfsReply : OtcReplyInfo
{
    std::string price, forwardPoint, tradeVolume1, forwardPoint1, tradeVolume2, forwardPoint2;
};

struct OtcLendReply : OtcReplyInfo
{
    std::string annualrate, interest, basePrice, warehouseID, exeDate;
};

struct OtcOptionReply : OtcReplyInfo
{
    std::string optionMoney;
};

// The progress of one inquiry order, per localOrderNo: its trade type (which
// store holds it) and the last message kind applied ("D110", "D111", ...).
struct OtcOrderTrack
{
    std::string otcTradeType;
    std::string msgKind;
};

struct OtcSfsOrderEntry
{
    OtcSfsOrder order;
    std::vector<OtcSfsReply> replies;
};
struct OtcLendOrderEntry
{
    OtcLendOrder order;
    std::vector<OtcLendReply> replies;
};
struct OtcOptionOrderEntry
{
    OtcOptionOrder order;
    std::vector<OtcOptionReply> replies;
};

// "onOtcBroadcastInquiryState" (bus 101).
struct OtcInquiryStateNotice
{
    std::string orderNo, state, localOrderNo;
};

// "onOtcBroadcastReplyState" (bus 102).
struct OtcReplyStateNotice
{
    std::string seatID1, seatID2, orderNo, localSeqNo, bidState, remark, localOrderNo;
};

// Each order parser reads the common fields first (with the "institutionID"
// fallback of seatID); each reply parser the common reply fields.
void ParseOtcOrderBase(OtcOrderBase& order, const CPairPacket& packet);
// A push of another trade type than swap "27" takes its leg-1 fields from the
// plain keys ("tradeVolume", "period", ...), replacing the numbered ones.
void ParseOtcSfsOrder(OtcSfsOrder& order, const CPairPacket& packet);
void ParseOtcLendOrder(OtcLendOrder& order, const CPairPacket& packet);
void ParseOtcOptionOrder(OtcOptionOrder& order, const CPairPacket& packet);
void ParseOtcReplyInfo(OtcReplyInfo& reply, const CPairPacket& packet);
// Without "tradeVolume1" and "forwardPoint1" both come from the plain keys.
void ParseOtcSfsReply(OtcSfsReply& reply, const CPairPacket& packet);
void ParseOtcLendReply(OtcLendReply& reply, const CPairPacket& packet);
void ParseOtcOptionReply(OtcOptionReply& reply, const CPairPacket& packet);
void ParseOtcInquiryState(OtcInquiryStateNotice& notice, const CPairPacket& packet);
void ParseOtcReplyState(OtcReplyStateNotice& notice, const CPairPacket& packet);
