// Internal: the records of the RFQ quotation store: the key of a quotation
// line, a standard quotation, a non-standard line (ten-level books and the
// last match) and an instrument state change.
#pragma once

#include <cstdint>
#include <string>

// Missing values of RFQ market data.
constexpr double kRfqNoPrice = 88888.888;
constexpr int32_t kRfqNoVolume = 88888888;

// True when the real lies within 0.001 of the missing-price mark.
bool IsRfqMissing(double value);

struct RfqQuoteKey
{
    std::string instID;
    std::string bourseId = "01";
    std::string dueDate;
    std::string farDueDate;
    std::string ternorName;
    std::string farTernorName;
    std::string instNo;

    void Assign(const RfqQuoteKey& other) { *this = other; }
    // Instrument, bourse and both dates equal.
    bool Matches(const RfqQuoteKey& other) const;
    // "instID ternorName[-farTernorName]".
    std::string StdLineText() const;
    // "instID dueDate[-farDueDate]".
    std::string UnStdLineText() const;
    // "s", "f", "w" or empty, from the tenor names (or the dates when both names are empty).
    std::string TradeType() const;

    // Map order: instrument, near date, far date.
    bool operator<(const RfqQuoteKey& other) const;
};

struct RfqLevel
{
    int32_t lots = 0;
    double price = kRfqNoPrice;
};

struct RfqStdQuote
{
    RfqQuoteKey key;
    std::string instNo, instState, dueDate, farDueDate, tradeType, ternorName, farTernorName;
    double lastPrice = kRfqNoPrice, openPrice = kRfqNoPrice, highPrice = kRfqNoPrice, lowPrice = kRfqNoPrice,
           upDown = kRfqNoPrice, upDownRate = kRfqNoPrice;
    RfqLevel bid[10];  // bidLot1/bidPrice1 ... bidLot10/bidPrice10
    RfqLevel ask[10];
    double Posi = 0, tradeVolume = 0, singleWeight = 0, turnOver = 0;
    double closePrice = kRfqNoPrice, settlePrice = kRfqNoPrice, lastSettle = kRfqNoPrice;
    std::string quoteDate, quoteTime, naturalDate, sequenceNo;
};

struct RfqBookLevel
{
    int32_t volume = kRfqNoVolume;
    double price = kRfqNoPrice;
    bool Empty() const { return volume == kRfqNoVolume && IsRfqMissing(price); }
};

struct RfqUnStdQuote
{
    RfqQuoteKey key;
    std::string tradeType, buyOrSell;
    double matchPrice = kRfqNoPrice;
    int32_t tradeVolume = kRfqNoVolume;
    std::string quoteDate, quoteTime, naturalDate, sequenceNo;
    RfqBookLevel bid[10];  // best (highest) first
    RfqBookLevel ask[10];  // best (lowest) first
};

struct RfqInstStateChange
{
    std::string instNo;
    std::string instState;
    std::string instId;  // empty when the RFQ instrument table has none
};
