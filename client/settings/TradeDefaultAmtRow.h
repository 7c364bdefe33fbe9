#pragma once
// Internal to the client: one rule of the default trade amounts. An empty text
// means "any"; a field may list several codes one after the other.

#include <cstdint>
#include <string>

struct TradeDefaultAmtRow
{
    std::string bourse_id;
    std::string market_id;
    std::string inst_code;
    std::string exch_code;  // trade type ("4041")
    std::string bs;         // "b" or "s"
    std::string kp;         // "0" open, "1" close
    std::string long_short; // "1" or "0"
    int32_t amt = 0;

    // The seven texts joined with "_" (amt is not part of it).
    std::string Key() const
    {
        return bourse_id + "_" + market_id + "_" + inst_code + "_" + exch_code + "_" + bs + "_" + kp + "_" +
               long_short;
    }
};
