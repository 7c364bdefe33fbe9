#pragma once
// Internal to the client: what the lend return form (LRPayback) is opened
// with, built from a row of the lend list (a new return application for that
// lend) or of the lend-return list (an existing return application to view
// or modify). All fields are texts.
//
// The seats of the two sides come from the row's declaring side (lend_flag)
// and its counterparty seat (op_member_id): with "1" (the customer lends or
// receives) the other side is the in side, with "2" the out side; the
// customer's own member id takes the remaining side. Any other lend_flag
// leaves both empty.

#include <map>
#include <string>

struct LRPaybackRecord
{
    std::string c_local_lend_no;  // empty for a new return application
    std::string lend_check_no;
    std::string c_lend_no;        // the lend's lend_no for a new one
    std::string lend_stat;        // a description or a code; the form shows its description
    std::string lend_type;
    std::string lend_flag;
    std::string in_member_id;
    std::string out_member_id;
    std::string in_cust_id;
    std::string in_cust_name;
    std::string out_cust_id;
    std::string out_cust_name;
    std::string interest;
    std::string acct_no;
    std::string trade_purpose_no;  // always empty

    using RowFields = std::map<std::string, std::string>;

    // From a lend row: lend_no as c_lend_no, the description of lend_stat
    // ("apply_stat") as the state, no local return number.
    static LRPaybackRecord FromLendRow(const RowFields& row, const std::string& ownMemberId);
    // From a lend-return row: its c_local_lend_no, c_lend_no and the code
    // c_lend_stat.
    static LRPaybackRecord FromLendReturnRow(const RowFields& row, const std::string& ownMemberId);
};
