#pragma once
// Internal to the client: the pledge and pledge-cancel flow rows as the
// application viewer takes them. Each member is the row's field of the same
// name (wire name = member name); a field the row lacks stays empty. Each
// record names its members once, in a table (StorageRowRecords.cpp), from
// which it is read from a row and turned back into a field map.

#include <map>
#include <string>
#include <vector>

using StorageRowFields = std::map<std::string, std::string>;

template <typename Rec>
struct RowRecordField
{
    const char* key;
    std::string Rec::*member;
};

// A row of the pledge flow ("5034").
struct ImpawnRowRecord
{
    std::string local_impawn_no;
    std::string impawn_no;
    std::string impawn_check_no;
    std::string impawn_flag;
    std::string impawn_stat;
    std::string out_acct_no;
    std::string out_cust_id;
    std::string in_acct_no;
    std::string in_cust_id;
    std::string contact_no;
    std::string loan_no;
    std::string loan_bal;
    std::string impawn_std_amt;
    std::string check_stat;
    std::string c_date;
    std::string o_teller_id;
    std::string o_date;
    std::string start_date;
    std::string due_date;
    std::string acct_no;
    std::string op_member_id;
    std::string op_seat_id;
    std::string days_count;

    static const std::vector<RowRecordField<ImpawnRowRecord>>& Fields();
};

// A row of the pledge-cancel flow ("5105").
struct ImpawnCancelRowRecord
{
    std::string c_local_impawn_no;
    std::string c_impawn_no;
    std::string c_impawn_check_no;
    std::string impawn_flag;
    std::string out_cust_id;
    std::string in_cust_id;
    std::string c_impawn_stat;
    std::string check_stat;
    std::string c_term_type;
    std::string acct_no;
    std::string c_teller_id;
    std::string c_date;
    std::string c_impawn_amt;
    std::string o_teller_id;
    std::string o_date;
    std::string o_term_type;
    std::string impawn_check_no;
    std::string impawn_no;
    std::string op_member_id;
    std::string op_seat_id;

    static const std::vector<RowRecordField<ImpawnCancelRowRecord>>& Fields();
};

// The record of a flow row: each member the row's field of its name.
template <typename Rec>
Rec RowRecordFrom(const StorageRowFields& row)
{
    Rec record;
    for (const RowRecordField<Rec>& f : Rec::Fields()) {
        const auto it = row.find(f.key);
        if (it != row.end())
            record.*f.member = it->second;
    }
    return record;
}

// Every member under its wire name.
template <typename Rec>
StorageRowFields RowRecordFields(const Rec& record)
{
    StorageRowFields fields;
    for (const RowRecordField<Rec>& f : Rec::Fields())
        fields.emplace(f.key, record.*f.member);
    return fields;
}
