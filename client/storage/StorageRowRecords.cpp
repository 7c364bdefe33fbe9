/*
 * Holds the field tables through which RowRecordFrom and RowRecordFields turn a row map into a
 * record and back; both walk the same table, so the two directions cannot disagree on a name.
 */
#include "client/storage/StorageRowRecords.h"

// Makes key and member from one token: ROW_FIELD(R, loan_no) gives {"loan_no", &R::loan_no}.
// Renaming a member therefore also changes the key looked up in the row.
#define ROW_FIELD(R, name) RowRecordField<R>{#name, &R::name}

const std::vector<RowRecordField<ImpawnRowRecord>>& ImpawnRowRecord::Fields()
{
    using R = ImpawnRowRecord;
    // Built on the first call and kept, so returning a reference is valid. A member left out here
    // would stay empty when read and be absent from the map written back.
    static const std::vector<RowRecordField<R>> fields = {
        ROW_FIELD(R, local_impawn_no), ROW_FIELD(R, impawn_no),   ROW_FIELD(R, impawn_check_no),
        ROW_FIELD(R, impawn_flag),     ROW_FIELD(R, impawn_stat), ROW_FIELD(R, out_acct_no),
        ROW_FIELD(R, out_cust_id),     ROW_FIELD(R, in_acct_no),  ROW_FIELD(R, in_cust_id),
        ROW_FIELD(R, contact_no),      ROW_FIELD(R, loan_no),     ROW_FIELD(R, loan_bal),
        ROW_FIELD(R, impawn_std_amt),  ROW_FIELD(R, check_stat),  ROW_FIELD(R, c_date),
        ROW_FIELD(R, o_teller_id),     ROW_FIELD(R, o_date),      ROW_FIELD(R, start_date),
        ROW_FIELD(R, due_date),        ROW_FIELD(R, acct_no),     ROW_FIELD(R, op_member_id),
        ROW_FIELD(R, op_seat_id),      ROW_FIELD(R, days_count),
    };
    return fields;
}

const std::vector<RowRecordField<ImpawnCancelRowRecord>>& ImpawnCancelRowRecord::Fields()
{
    using R = ImpawnCancelRowRecord;
    // impawn_no and c_impawn_no are separate keys, as are the two check numbers.
    static const std::vector<RowRecordField<R>> fields = {
        ROW_FIELD(R, c_local_impawn_no), ROW_FIELD(R, c_impawn_no),   ROW_FIELD(R, c_impawn_check_no),
        ROW_FIELD(R, impawn_flag),       ROW_FIELD(R, out_cust_id),   ROW_FIELD(R, in_cust_id),
        ROW_FIELD(R, c_impawn_stat),     ROW_FIELD(R, check_stat),    ROW_FIELD(R, c_term_type),
        ROW_FIELD(R, acct_no),           ROW_FIELD(R, c_teller_id),   ROW_FIELD(R, c_date),
        ROW_FIELD(R, c_impawn_amt),      ROW_FIELD(R, o_teller_id),   ROW_FIELD(R, o_date),
        ROW_FIELD(R, o_term_type),       ROW_FIELD(R, impawn_check_no), ROW_FIELD(R, impawn_no),
        ROW_FIELD(R, op_member_id),      ROW_FIELD(R, op_seat_id),
    };
    return fields;
}

#undef ROW_FIELD
