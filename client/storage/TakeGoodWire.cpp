/*
 * Describes the pickup transactions as data: the code, the names of the answer's record set and
 * list, and one entry per request field that ties a wire key to a record member. The request layer
 * finds a table through the TransactionOf specialisation for the record's type. Unpack is the
 * overload for the sheet answer, which brings a list but no record set.
 */
#include "client/storage/TakeGoodWire.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

namespace StorageWire {

// Each entry holds a pointer to member, not a value, so one table serves every record of the type.
// The three entries with a Source take their value from the session; what a caller puts there is
// overwritten. The keys must keep the wire's spelling, gold_forword and pickup_sourt included.
template <>
const Transaction<ReqTakeGood>& TransactionOf<ReqTakeGood>()
{
    using R = ReqTakeGood;
    // The account number and the trading code are the session's whatever
    // the operation: a list, an application and a cancel all name the
    // logged-in customer.
    static const Transaction<R> t{"5101",
                                  {"htm_take_sheet_detail", "alm_take_man_list"},
                                  {Int("oper_flag", &R::oper_flag),
                                   Text("acct_no", &R::acct_no, Source::kSessionAccount),
                                   Text("local_sheet_no", &R::local_sheet_no),
                                   Text("sheet_no", &R::sheet_no),
                                   Text("cust_id", &R::cust_id, Source::kSessionCustCode),
                                   Text("variety_id", &R::variety_id),
                                   Text("app_amount", &R::app_amount),
                                   Text("city_code", &R::city_code),
                                   Text("stor_id", &R::stor_id),
                                   Text("take_man", &R::take_man),
                                   Text("cert_type_id", &R::cert_type_id),
                                   Text("cert_num", &R::cert_num),
                                   Text("app_pwd", &R::app_pwd),
                                   Text("app_record", &R::app_record, Source::kSessionAccount),
                                   Text("take_date", &R::take_date),
                                   Text("start_date", &R::start_date),
                                   Text("end_date", &R::end_date),
                                   Text("gold_forword", &R::gold_forword),
                                   Text("take_mode", &R::take_mode),
                                   Text("lend_check_no", &R::lend_check_no),
                                   Text("remark", &R::remark),
                                   Text("tel", &R::tel),
                                   Text("pickup_sourt", &R::pickup_sourt)}};
    // A function static, so the reference stays valid after the return.
    return t;
}

template <>
const Transaction<ReqTakeSheet>& TransactionOf<ReqTakeSheet>()
{
    using R = ReqTakeSheet;
    // The null name stands for the record set this answer does not have. No entry names a session
    // source, so unlike in "5101" acct_no and cust_id have to be filled by the caller.
    static const Transaction<R> t{"5103",
                                  {nullptr, "alm_take_sheet_detail"},
                                  {Int("oper_flag", &R::oper_flag), Text("local_sheet_no", &R::local_sheet_no),
                                   Text("sheet_no", &R::sheet_no), Text("acct_no", &R::acct_no),
                                   Text("cust_id", &R::cust_id), Text("start_date", &R::start_date),
                                   Text("end_date", &R::end_date)}};
    return t;
}

// Start with a fresh answer record: one reused from an earlier call keeps its old sheet when this
// packet brings no list.
void Unpack(const Answer& spec, RspTakeSheet& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    // The list name comes from the transaction's table, so it is spelled in one place.
    rsp.GetList(spec.list, answer.alm_take_sheet_detail);
}

}  // namespace StorageWire
