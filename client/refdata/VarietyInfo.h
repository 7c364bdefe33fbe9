#pragma once
// Internal to the client: one deliverable variety ("交割品种") with its pickup
// figures, as the variety table keeps it.

#include <string>

struct VarietyInfo
{
    std::string variety_id;
    std::string name;
    std::string abbr;
    std::string variety_type;  // "1" to "4", code table "b_variety_type"
    double min_pickup = 0;
    double pickup_base = 0;
    std::string weight_unit;
    // Only varieties with destroy flag "0" are stored: "0" from the nested
    // list, empty from the record set (which does not copy it).
    std::string destroy_flag;
};
