#pragma once
// Internal to the client: one offset product of "4611", its fields kept as the
// server's texts.

#include <string>

struct VarietyOffsetInfo
{
    std::string offset_id;
    std::string offset_name;
    std::string price_mul;
    std::string dis_rate;
    std::string fund_mul;
    std::string most_date;
    std::string is_exch;
    std::string offset_prod_stat;
};
