#pragma once
// Internal to the client: an extended quotation record of the store's tick
// map. Nothing fills the map yet; a default record is handed to the position
// re-pricing with every quotation.

#include "client/comm/InsInfo.h"

#include <cstdint>
#include <string>

struct QuoteTick
{
    static constexpr int kNumbers = 17;

    InsInfo ins;
    int32_t ints[4] = {0, 0, 0, 0};
    std::string text;
    double numbers[kNumbers] = {};
};
