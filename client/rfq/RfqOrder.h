// Internal: the records of margin-RFQ orders, matches and cancels, and the
// small display helpers the RFQ lists and the ticket share.
#pragma once

#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/rfq/RfqQuote.h"

#include <cstdint>
#include <string>

class CAlmRecordSet;

// The parameters of one RFQ deal.
struct RfqOrderFields
{
    RfqQuoteKey key;
    double price = 0;
    int32_t quantity = 0;
    std::string buyOrSell;     // "b" / "s"
    std::string rfqOrderType;
    std::string rfqTradeType;  // "s" / "f" / "w"
};

// One RFQ order. The head's texts are used as the local order number (the
// list key), the exchange order number, the state, the answer message; its
// number as the remaining quantity, its sixth text as the apply time.
struct RfqOrderInfo : OrderHeadRecord
{
    RfqOrderFields fields;

    std::string& quoteLocalOrderNo() { return localOrderNo; }
    std::string& quoteOrderNo() { return orderNo; }
    std::string& orderStatus() { return text3; }
    std::string& RspMsg() { return text4; }
    int32_t& remainQuantity() { return value5; }
    std::string& applyTime() { return text6; }
    const std::string& quoteLocalOrderNo() const { return localOrderNo; }
    const std::string& quoteOrderNo() const { return orderNo; }
    const std::string& orderStatus() const { return text3; }
    const std::string& RspMsg() const { return text4; }
    int32_t remainQuantity() const { return value5; }
    const std::string& applyTime() const { return text6; }
};

// One RFQ match. The head holds the local order number, the order number,
// the match number, the match key and the match time; the fields' instrument
// id is the RFQ instrument id of the pushed number, price and quantity are
// the match price and volume.
struct RfqMatchInfo : MatchHeadRecord
{
    RfqOrderFields fields;
    std::string associatedSwapId;
    std::string forceOrderFlag;
    std::string tradeOrRegist;
    std::string matchType;
    std::string nearOrFar;

    std::string& matchTime() { return text5; }
    const std::string& matchTime() const { return text5; }
};

// One cancel push.
struct RfqCancelInfo
{
    RfqQuoteKey key;
    std::string quoteLocalOrderNo;
    std::string RspMsg;
    std::string orderStatus;
    std::string quoteOrderNo;
};

// Three decimals, rounded half away from zero, thousands separators.
std::string FormatRfqPrice(double value);
// "询价", the trade type's description ("b_rfqtradetype"), then "买入"/"卖出".
std::string RfqDirectionText(const std::string& buyOrSell, const std::string& rfqTradeType);
std::string RfqDirectionText(const RfqOrderFields& fields);
// The account of a registration row's side: "b" acctno (else clientid), "s"
// opacctno (else opclientid), any other side empty.
std::string RfqSideAccount(const CAlmRecordSet& rows, size_t row, const std::string& side);

// Knows the customer as the buyer of registration rows by the id each field
// carries: "acctno" (an account number) by his login id
// (CGlobalMgr::CopyCustId), "clientid" by his gold trading code
// (CGlobalMgr::GetCustId, asked once, when a row first needs it) or by his
// login id, which the registration dialog sends as his code. An empty id
// names nobody. One object serves the rows of one answer.
class RfqRegCustomer
{
public:
    RfqRegCustomer();
    bool IsBuyer(const CAlmRecordSet& rows, size_t row);

private:
    std::string m_loginId;
    std::string m_tradingCode;
    bool m_codeAsked = false;
};
bool IsRfqEmptyPrice(double value);
bool IsRfqEmptyVolume(int32_t value);
