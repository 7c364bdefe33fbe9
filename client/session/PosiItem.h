#pragma once
// Internal to the client: one held position (both sides) and one storage
// entry of the customer picture, and the frozen amounts of a product group.
// Position and storage maps are keyed by an InsInfo of instrument id (for
// storage the variety name) and bourse id.

#include "client/comm/InsInfo.h"

#include <cstdint>

struct PosiSide
{
    InsInfo inst;
    uint8_t isLong = 0;
    int32_t amount = 0;      // never negative
    int32_t prevAmount = 0;  // amount - todayOpen, never negative
    int32_t todayOpen = 0;   // never more than amount
    int32_t usable = 0;      // lots that may be closed
    double posiAvgPrice = 0;
    double openAvgPrice = 0;
    double floatPL = 0;   // 0 while the position average is unknown
    double margin = 0;
    // Whether the server gave the value beside it. The deferred table always
    // gives them; a forward row may carry amounts only, and a value it lacks
    // (or leaves empty) is unknown, never 0. A side whose position average is
    // unknown has no floating profit and loss.
    bool posiAvgKnown = true;
    bool openAvgKnown = true;
    bool marginKnown = true;
};

struct PosiItem
{
    // The price multiplier is looked up once; this marks "not known".
    static constexpr double kUnknownUnit = -1;

    InsInfo inst;
    PosiSide longSide;
    PosiSide shortSide;
    double unit = kUnknownUnit;
    double lastPrice = 0;
};

struct StorItem
{
    InsInfo inst;
    int32_t currAmount = 0;    // "s_curr_amt"
    int32_t usable = 0;        // "s_can_use_amt"
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t spare3 = 0;
    int32_t frozen = 0;        // current - usable
    int32_t spare4 = 0;
    int32_t offsetFrozen = 0;  // "s_offset_froz"
    double unitCost = 0;       // "s_unit_cost"
};

struct LargeFrozItem
{
    double memberLong = 0;  // "m_long_froz"
    double bourseLong = 0;  // "b_long_froz"
    double memberShort = 0; // "m_short_froz"
    double bourseShort = 0; // "b_short_froz"
};
