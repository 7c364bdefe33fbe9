#pragma once
// Internal to the client: one OTC instrument as the instrument query "I101"
// lists it. Each field holds the answer row's value of the same name (three
// names misspelt as on the wire); none is converted.
//
// A plain value: copies copy every field; a move takes every field over and
// leaves the source with 29 empty fields, and moving a record onto itself
// changes nothing (std::string alone would empty it).

#include <string>
#include <utility>
#include <vector>

struct OtcInstInfo
{
    OtcInstInfo() = default;
    OtcInstInfo(const OtcInstInfo&) = default;
    OtcInstInfo& operator=(const OtcInstInfo&) = default;
    OtcInstInfo(OtcInstInfo&& other) noexcept;
    OtcInstInfo& operator=(OtcInstInfo&& other) noexcept;
    ~OtcInstInfo() = default;

    std::string variety_type;   // "3": the option form asks for a warehouse
    std::string variety_id;
    std::string reftick;
    std::string ref_price_type; // comma-separated codes of "b_price_type"
    std::string liqu_type;
    std::string market_id;
    std::string inst_unit;      // quantity per hand
    std::string prod_code;      // the key of every look-up, the data of the combo items
    std::string prod_name;
    std::string end_time;
    std::string active_flag;
    std::string settle_accouts_type;
    std::string otc_trade_type; // "25" spot, "26" forward, "27" swap, "28" lending, "29" option
    std::string inst_stat;
    std::string price_unit;     // code of "b_priceunit"
    std::string price_unit_ref;
    std::string endorse_prod_code;
    std::string min_hand;
    std::string max_hand;
    std::string weight_unit;    // "02": inst_unit counts thousands
    std::string day;
    std::string tick;
    std::string exe_type;
    std::string target_prode_code; // the underlying instrument
    std::string upper_limit;
    std::string lower_limit;
    std::string inst_code;
    std::string base_price_type;
    std::string otc_exerice_time;

    // The 29 fields with their row keys, in the record's order.
    static const std::vector<std::pair<const char*, std::string OtcInstInfo::*>>& Fields();
};
