#pragma once
// Shared by the registration list's tests and benchmark: the code tables its
// columns and combos read, and an "I414" list answer.

#include "tests/client/session/SessionTestSupport.h"

#include "client/refdata/CCodeTableMgr.h"

#include <string>
#include <vector>

namespace reglist {

// The trade types, the three confirmation-state tables and two price units.
inline void AddCodeTables()
{
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const types[] = {"即期", "远期", "掉期", "拆借", "期权"};
    for (int i = 0; i < 5; ++i)
        codes.AddCode("b_otc_trade_type", {std::to_string(25 + i), types[i]});
    const char* const states[] = {"未确认", "确认通过", "确认不通过", "已撤销"};
    for (int i = 0; i < 4; ++i)
        for (const char* table : {"b_confirm_state", "b_cust_confirm_state", "b_m_confirm_state"})
            codes.AddCode(table, {std::to_string(i), states[i]});
    codes.AddCode("b_priceunit", {"1", "元/克"});
    codes.AddCode("b_priceunit", {"3", "元/千克"});
}

// The fields of a registration that the list treats apart from the others:
// composite columns, weights, the parties, the row record.
inline const std::vector<std::string>& Fields()
{
    static const std::vector<std::string> fields = {
        "match_no",          "order_no",          "otc_trade_type",     "prod_code",        "buyorsell",  "bs",
        "cust_confirm_state", "member_confirm_state", "match_weight",   "price",            "annualrate",
        "option_money",      "price_unit",        "exch_unit",          "due_date",         "settle_accouts_date",
        "otc_reg_confirm_time", "otcregconfirmtime", "ref_price_type",  "option_pay_date",  "member_no",
        "member_id",         "cust_id",           "acct_abbr",          "trader_id",        "trade_role",
        "broker_id",         "source_id",         "counter_member_no",  "counter_member_id", "counter_cust_id",
        "counter_acct_abbr", "counter_trader_id", "counter_trade_role", "counter_broker_id", "counter_source"};
    return fields;
}

// A success answer of the group with the rows under "confirm_order_list".
inline std::string Answer(int operFlag, const std::vector<std::string>& fields,
                          const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=" + std::to_string(operFlag) + "#confirm_order_list=" + TableText(fields, rows)
           + "#";
}

} // namespace reglist
