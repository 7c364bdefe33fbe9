#pragma once
// Internal to the client: the market picture of one instrument: ten price
// levels a side, the day's prices and statistics. Copied freely.

#include "client/comm/InsInfo.h"

#include <cstdint>

struct QtLevel
{
    int32_t lot = 0;
    double price = 0;
};

struct QtCommon
{
    static constexpr int kLevels = 10;

    QtCommon() = default;
    explicit QtCommon(const InsInfo& key) : ins(key) {}

    // A price by type code: 0 open, 1 last, 2/3 bid1/ask1 ... 10/11 bid5/ask5,
    // 12 lastSettle, 13 lastClose, 14/15 bid6/ask6 ... 22/23 bid10/ask10; 0 for
    // any other code.
    double GetPriceByType(int type) const;

    InsInfo ins;
    QtLevel bid[kLevels];
    QtLevel ask[kLevels];
    int32_t sequenceNo = 0;
    int32_t quoteDate = 0;
    int32_t quoteTime = 0;
    double lastClose = 0;
    double lastSettle = 0;
    double PreOpenInterest = 0;
    double settle = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double average = 0;
    double highLimit = 0;
    double lowLimit = 0;
    double last = 0;
    double volume = 0;
    double weight = 0;
    double turnOver = 0;
    double posi = 0;
    double upDown = 0;
    double upDownRate = 0;
};
