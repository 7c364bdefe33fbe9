/*
 * Copies the named texts of a list row into the record that opens the lend return form. Both
 * builders share one copying step for the fields the two kinds of row have in common and for the
 * two seats, then add the lend number and the state, which the two lists keep under different
 * keys. An absent key does not stop the copying: it ends up as an empty text.
 */
#include "client/storage/LRPaybackRecord.h"

#include "client/refdata/CCodeTableMgr.h"

namespace {

std::string Field(const LRPaybackRecord::RowFields& row, const char* key)
{
    const auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

// The fields a lend row and a lend-return row give alike.
LRPaybackRecord Common(const LRPaybackRecord::RowFields& row, const std::string& ownMemberId)
{
    LRPaybackRecord record;
    record.lend_check_no = Field(row, "lend_check_no");
    record.lend_type = Field(row, "lend_type");
    record.lend_flag = Field(row, "lend_flag");
    record.in_cust_id = Field(row, "in_cust_id");
    record.in_cust_name = Field(row, "in_cust_name");
    record.out_cust_id = Field(row, "out_cust_id");
    record.out_cust_name = Field(row, "out_cust_name");
    record.interest = Field(row, "interest");
    record.acct_no = Field(row, "acct_no");
    const std::string other = Field(row, "op_member_id");
    // With own seat "A" and op_member_id "B", flag "1" gives in side B and out side A; flag "2"
    // gives in side A and out side B.
    if (record.lend_flag == "1") {
        record.in_member_id = other;
        record.out_member_id = ownMemberId;
    } else if (record.lend_flag == "2") {
        record.in_member_id = ownMemberId;
        record.out_member_id = other;
    }
    return record;
}

}  // namespace

LRPaybackRecord LRPaybackRecord::FromLendRow(const RowFields& row, const std::string& ownMemberId)
{
    LRPaybackRecord record = Common(row, ownMemberId);
    record.c_lend_no = Field(row, "lend_no");
    record.lend_stat = CCodeTableMgr::Instance().GetCodeDesc("apply_stat", Field(row, "lend_stat"));
    return record;
}

LRPaybackRecord LRPaybackRecord::FromLendReturnRow(const RowFields& row, const std::string& ownMemberId)
{
    LRPaybackRecord record = Common(row, ownMemberId);
    record.c_local_lend_no = Field(row, "c_local_lend_no");
    record.c_lend_no = Field(row, "c_lend_no");
    record.lend_stat = Field(row, "c_lend_stat");
    return record;
}
