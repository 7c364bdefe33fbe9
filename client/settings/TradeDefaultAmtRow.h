#pragma once
// Internal to the client: one rule of the default trade amounts. An empty text
// means "any"; a field may list several codes separated by ",".

#include "client/comm/AlmSeparators.h"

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

    // The seven texts joined with "｜" (amt is not part of it). No field of a
    // stored row holds "｜" (the stored form refuses it), so two different
    // rows never share a key; "_" would, since codes may hold it.
    std::string Key() const
    {
        const std::string sep = AlmSep::kLevel1;
        return bourse_id + sep + market_id + sep + inst_code + sep + exch_code + sep + bs + sep + kp + sep +
               long_short;
    }
};
