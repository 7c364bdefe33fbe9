#pragma once
// Internal to the client: a deferred fee-rate notice, texts as received.

#include <string>

struct DeferFeeRateNotice
{
    std::string instID;
    std::string payDirection;
    std::string feeRate;
    std::string effectDate;
};
