#pragma once
// Internal to the client: one tradable instrument of the instrument table.

#include "client/comm/InsInfo.h"

#include <cstdint>
#include <string>

struct InstRecord
{
    InsInfo key;                 // prod_code, bourse_id, inst_code
    int32_t varietyType = 0;     // Business::ParseVarietyType("variety_type")
    std::string market_id;
    std::string prod_name;
    double measure_unit = 0;     // weight of one lot
    double priceMultiplier = 0;  // measure_unit / 1000 for variety type 2, else measure_unit
    std::string exch_unit;
    double tick = 0;
    double upper_limit_value = 0;
    double lower_limit_value = 0;
    bool active = false;         // "active_flag" is "1"
    std::string variety_id;
    std::string prod_group_id;
    std::string inst_code;       // display code; prod_code when the source has none
};
