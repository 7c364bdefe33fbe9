#pragma once
// Internal to the client: fills a record of four texts (a deferred fee-rate
// notice) from four texts in field order.

#include "client/refdata/DeferFeeRateNotice.h"

#include <array>
#include <string>

struct StrRecord4
{
    // instID, payDirection, feeRate, effectDate in this order; returns the record.
    static DeferFeeRateNotice& Assign(DeferFeeRateNotice& record, const std::array<std::string, 4>& texts)
    {
        record.instID = texts[0];
        record.payDirection = texts[1];
        record.feeRate = texts[2];
        record.effectDate = texts[3];
        return record;
    }
};
