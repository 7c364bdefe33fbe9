#pragma once
// Internal to the client: one local pre-order: the order it sends, the rule
// that decides when it is sent and the bookkeeping of its progress. A plain
// value record: the pre-order manager keeps the live records, everybody else
// works on copies.

#include "client/comm/OrderRequest.h"

#include <cstdint>
#include <string>

struct PreOrderInfo
{
    // Kinds of pre-order; kNoKind is the value of a record that was never given one.
    enum Kind { kCondition = 0, kStopLoss = 1, kStopProfit = 2, kManual = 3, kAutomatic = 4, kNoKind = 8 };
    // Progress; any other value counts as not sent.
    enum State { kNotSent = 0, kSent = 1, kSendFailed = 2, kSending = 3, kFrozen = 4 };
    // Trigger price types: the quotation price the trigger compares.
    enum PriceType { kLastPrice = 1, kBid1Price = 2, kAsk1Price = 3 };
    // Comparisons of the quotation price with the trigger price.
    enum Compare { kAtOrAbove = 1, kAtOrBelow = 2, kEqual = 3, kBelow = 4, kAbove = 5 };

    static constexpr int kMatchNoLength = 130;

    struct Date
    {
        int32_t month = 0;   // 1-12
        int32_t day = 0;     // day of month
        int32_t year = 0;    // four digits
        int32_t weekday = 0; // 0 Sunday
    };
    struct TimeOfDay
    {
        int32_t second = 0;
        int32_t minute = 0;
        int32_t hour = 0;
    };

    // Kind 8, state 0, local, the local date and time of now, zero trigger block.
    PreOrderInfo();

    // The related match number; longer text is cut to kMatchNoLength characters.
    void SetMatchNo(const std::string& text);
    std::string MatchNo() const { return matchNo; }

    // Automatic pre-orders keep the last seen trading-state character in the
    // first byte of triggerPriceType (0: no state seen).
    void SetLastSeenState(char state);
    char LastSeenState() const;

    // Seconds from the creation moment to the local time of now.
    long long SecondsSinceCreation() const;

    int32_t id = 0;
    OrderRequest order;
    int32_t kind = kNoKind;
    int32_t state = kNotSent;
    std::string createTimeText; // "hh:mm:ss", filled by the creator
    std::string spareText1;
    std::string spareText2;
    bool isServer = false;      // lives on the server; not written to the user file
    Date createDate;
    TimeOfDay createTime;

    // Trigger block: zero at construction, copied as a whole.
    int32_t triggerPriceType = 0;
    double triggerPrice = 0;
    int32_t compareType = 0;
    int32_t orderPriceType = 0;
    bool isLong = false;
    char matchNo[kMatchNoLength + 1] = {};
    int32_t orderPriceOffsetTicks = 0;
    double referencePrice = 0;
    double fixedStopPrice = 0;
    double trailingStopPrice = 0;
};
