// The description of every OTC code: its transaction code, its request
// fields in the record's order (wire key, member, who sets it) and its
// answer fields. The "who" column follows the facade's duties: what the
// facade sets is written over the caller's value just before sending.

#include "client/otc/api/OtcRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

namespace {

// Who sets a request field, as the tables below write it.
constexpr OtcSet kCaller = OtcSet::Caller;
// Marks a key that still has to travel. PackRequest writes every row without looking at the mark,
// so such a text goes out empty; deleting the row would take the key off the wire instead of
// leaving it blank.
constexpr OtcSet kNobody = OtcSet::Nobody;
// For codes whose flag is fixed at 1. Forms that choose the flag themselves, as for "I406",
// "I409", "I414" and "I416", have kCaller in that row; marking them with this constant would
// overwrite the form's choice.
constexpr OtcSet kOper1 = OtcSet::OperFlag1;
// The mark belongs to the row, not to the key: "acct_no" is filled from the login in "I402", by
// the form in "I409" and by nobody in "I418". Look at the row of the code in hand before relying
// on the login value.
constexpr OtcSet kAcct = OtcSet::AcctNo;
// The number is made just before sending, so whatever the caller stored under "client_serial_no"
// is lost. "I401" and "I409" have the same key without this mark and get no new number.
constexpr OtcSet kSerial = OtcSet::Serial;
// Stands on the "bourse_id" rows, which occur in "I402" to "I411" and in "I426"; the other
// requests here have no such key.
constexpr OtcSet kBourse = OtcSet::Bourse;
// Used by "I427" alone. Getting the code may cost a "2012" exchange of its own before the request
// goes out, which the login user id behind kAcct does not.
constexpr OtcSet kCust = OtcSet::CustId;

} // namespace

// ---- packet accessors of the table form ---------------------------------------

namespace otcwire {

// Chosen when the record member is a std::string. The text is passed on as it stands, so any
// formatting or trimming has to be done before the record is sent.
void Put(CReqPacket& packet, const char* key, const std::string& value) { packet.SetString(key, value); }
// Chosen when the record member is an int. A 0 is written like any other number, so the server
// can't tell a field left at 0 from one set to 0 on purpose.
void Put(CReqPacket& packet, const char* key, int value) { packet.SetInt(key, value); }
// Covers the message alone. "oper_flag" is not part of the head, which is why the answer tables
// below have their own row for it where it is wanted. UnpackAnswer calls this before it reads the
// rows.
void ReadHead(StrRecord2& answer, const CRspPacket& packet) { UnpackRspMsgOnly(answer, packet); }
// Takes the base packet type, so that answers and broadcasts go through the same reading. A key
// the packet lacks leaves the text empty, replacing what the record held.
void Read(const CPairPacket& packet, const char* key, std::string& value) { packet.GetString(key, value); }
// Unlike a text, an absent number keeps the member's earlier value. A record filled twice could
// thus show a number from the first answer beside texts from the second; use a fresh record for
// each exchange.
void Read(const CPairPacket& packet, const char* key, int& value) { packet.GetIntByName(key, value); }
// A table missing from the packet also leaves the member alone, so rows of an earlier answer would
// survive in a reused record.
void Read(const CPairPacket& packet, const char* key, CAlmRecordSet& value) { packet.GetRecordSet(key, value); }
// The last of four overloads, one for each kind of answer member. A fifth kind would need a member
// pointer and constructor in OtcAnswerField, a branch in ReadFields and another overload here;
// without the branch, ReadFields would treat it as a list and use a null member pointer.
void Read(const CPairPacket& packet, const char* key, CAlmList& value) { packet.GetListByName(key, value); }

} // namespace otcwire

// ---- answers of more than one code -------------------------------------------

const OtcAnswerDesc<OtcPlainAnswer>& OtcPlainAnswer::Desc()
{
    using R = OtcPlainAnswer;
    // Enough for codes whose reply matters only as accepted or refused: the message comes from the
    // head and this row adds the flag. Any further key the server sends is ignored, since
    // ReadFields asks only for keys that have a row.
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag}};
    // The table is a function-local static: built on the first call, once even if threads race for
    // it, and alive until the program ends. ReadFields and PackRequest can therefore loop over the
    // returned reference without copying, and the table does not depend on the order in which
    // source files are initialized.
    return fields;
}

// Shared by several codes, so a row added here is asked of each of their answers. Where only one
// code sends the key, the others would get an empty text or keep an old number; a separate answer
// record is the cleaner way then.
const OtcAnswerDesc<RspI402>& RspI402::Desc()
{
    using R = RspI402;
    // Identifies the order by "local_order_no", where RspI405 has "order_no". "client_serial_no"
    // lets the sender match the answer to the number the facade gave the request, which the caller
    // did not choose.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"local_order_no", &R::local_order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

const OtcAnswerDesc<RspI405>& RspI405::Desc()
{
    using R = RspI405;
    // The rows differ from RspI402 in the middle one only: "order_no" instead of "local_order_no".
    // Code moved from one answer type to the other has to change the member it reads, not just the
    // type.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"order_no", &R::order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

// ---- "I401" public quote maintenance -------------------------------------------

const OtcRequestDesc<ReqI401>& ReqI401::Desc()
{
    using R = ReqI401;
    // The facade sets nothing in this request: flag, serial number and both order numbers go out
    // as the caller left them, and there is no "acct_no" or "bourse_id" row to fill. A window that
    // sends it has to make its own serial number, unlike one that sends "I402".
    // "option_price_type" has a row only so that the key is present.
    static const OtcRequestDesc<R> desc = {"I401",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"client_serial_no", &R::client_serial_no, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"option_type", &R::option_type, kCaller},
                                               {"option_delta", &R::option_delta, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"option_price_type", &R::option_price_type, kNobody},
                                               {"price", &R::price, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"local_order_no", &R::local_order_no, kCaller},
                                               {"order_no", &R::order_no, kCaller},
                                           }};
    // Request tables are built once as well. Values never live in them: a row holds a key, a
    // member pointer and a mark, so one table serves any number of requests at a time.
    return desc;
}

// Reads back far more than ReqI401 writes: the quote itself, who entered it and who cancelled it
// (the "e_" and "c_" rows), and a list. A text the server leaves out for one kind of operation is
// simply empty, so the reader has to know which operation it asked for.
const OtcAnswerDesc<RspI401>& RspI401::Desc()
{
    using R = RspI401;
    // Two keys differ from those of the request and can't be copied across: the answer has
    // "otc_price_type" and "bid_valid_time" where ReqI401 writes "option_price_type" and
    // "valid_time". "htm_open_price_list" needs no special mark, because the type of its member
    // picks the OtcAnswerField constructor and with it the right Read overload.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"local_order_no", &R::local_order_no},
        {"client_serial_no", &R::client_serial_no},
        {"order_no", &R::order_no},
        {"exch_date", &R::exch_date},
        {"member_id", &R::member_id},
        {"acct_no", &R::acct_no},
        {"cust_id", &R::cust_id},
        {"prod_code", &R::prod_code},
        {"otc_trade_type", &R::otc_trade_type},
        {"option_delta", &R::option_delta},
        {"bs", &R::bs},
        {"period", &R::period},
        {"option_type", &R::option_type},
        {"otc_price_type", &R::otc_price_type},
        {"price", &R::price},
        {"bid_valid_time", &R::bid_valid_time},
        {"entr_stat", &R::entr_stat},
        {"e_term_type", &R::e_term_type},
        {"e_branch_id", &R::e_branch_id},
        {"e_teller_id", &R::e_teller_id},
        {"e_trader_id", &R::e_trader_id},
        {"e_exch_time", &R::e_exch_time},
        {"cancel_flag", &R::cancel_flag},
        {"c_term_type", &R::c_term_type},
        {"c_teller_id", &R::c_teller_id},
        {"c_trader_id", &R::c_trader_id},
        {"c_exch_time", &R::c_exch_time},
        {"remaining_time", &R::remaining_time},
        {"htm_open_price_list", &R::htm_open_price_list},
    };
    return fields;
}

// ---- "I402" spot or forward inquiry, "I403" its reply ----------------------------

const OtcRequestDesc<ReqI402>& ReqI402::Desc()
{
    using R = ReqI402;
    // Of the 27 rows, 20 are the caller's, four are written by the facade and three go out unset.
    // The strings are the wire keys exactly as sent, odd spellings such as "settle_accouts_type"
    // and "orignal_order_no" included; renaming a member changes nothing on the wire, while
    // correcting a string would send a different key.
    static const OtcRequestDesc<R> desc = {"I402",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"list_counter_member_id", &R::list_counter_member_id, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"forward_price", &R::forward_price, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"due_date", &R::due_date, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"ref_price_date", &R::ref_price_date, kCaller},
                                               {"ref_price_up_down", &R::ref_price_up_down, kCaller},
                                               {"ref_price", &R::ref_price, kCaller},
                                               {"other_ref_price_info", &R::other_ref_price_info, kCaller},
                                               {"orignal_order_no", &R::orignal_order_no, kNobody},
                                               {"local_order_no2", &R::local_order_no2, kNobody},
                                               {"remark", &R::remark, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                           }};
    // PackRequest walks the rows from top to bottom, so the table also fixes the order in which
    // the fields are put into the packet. Keep a new row at the place its member has in the
    // record.
    return desc;
}

// A reply has to name what it answers: "order_no" and "local_seq_no" come from the caller, as do
// the three "counter_" rows for the other side. None of these is checked or completed here; one
// left empty goes out empty.
const OtcRequestDesc<ReqI403>& ReqI403::Desc()
{
    using R = ReqI403;
    // There is no "client_serial_no" row, so the facade makes no number for a reply, although
    // RspI403 reads that key from the answer. The price part is called "forward_point" here and
    // "forward_price" in the inquiry "I402"; a form that copies the inquiry into its reply has to
    // map one to the other.
    static const OtcRequestDesc<R> desc = {"I403",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"order_no", &R::order_no, kCaller},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"forward_point", &R::forward_point, kCaller},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

// "oper_flag" is not read from this answer.
const OtcAnswerDesc<RspI403>& RspI403::Desc()
{
    using R = RspI403;
    // Has both "local_order_no" and "order_no", each of which appears alone in RspI402 and
    // RspI405. As no row asks for the flag, the record's own "oper_flag", should a caller look at
    // it, still holds its initial value after the exchange.
    static const OtcAnswerDesc<R> fields = {
        {"local_order_no", &R::local_order_no}, {"order_no", &R::order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

// ---- "I404" swap inquiry, "I405" its reply -------------------------------------------

const OtcRequestDesc<ReqI404>& ReqI404::Desc()
{
    using R = ReqI404;
    // Two sets of terms travel in one request. Nine keys come in pairs, one plain and one with
    // "remote_" in front: forward point, period, due date, the five reference price fields and
    // "stor_id". "price", "volume" and "bs" occur once and so count for the whole swap. A form
    // that fills only the plain half still sends the other nine keys, empty or 0.
    static const OtcRequestDesc<R> desc = {"I404",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"list_counter_member_id", &R::list_counter_member_id, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"forward_point", &R::forward_point, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"due_date", &R::due_date, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"ref_price_up_down", &R::ref_price_up_down, kCaller},
                                               {"ref_price_date", &R::ref_price_date, kCaller},
                                               {"other_ref_price_info", &R::other_ref_price_info, kCaller},
                                               {"ref_price", &R::ref_price, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"orignal_order_no", &R::orignal_order_no, kNobody},
                                               {"local_order_no2", &R::local_order_no2, kNobody},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"remote_forward_point", &R::remote_forward_point, kCaller},
                                               {"remote_period", &R::remote_period, kCaller},
                                               {"remote_due_date", &R::remote_due_date, kCaller},
                                               {"remote_ref_price_type", &R::remote_ref_price_type, kCaller},
                                               {"remote_ref_price_up_down", &R::remote_ref_price_up_down, kCaller},
                                               {"remote_ref_price_date", &R::remote_ref_price_date, kCaller},
                                               {"remote_other_ref_price_info", &R::remote_other_ref_price_info, kCaller},
                                               {"remote_ref_price", &R::remote_ref_price, kCaller},
                                               {"remote_stor_id", &R::remote_stor_id, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                           }};
    // Adding a term to both halves takes two rows and two members. Nothing ties a plain key to its
    // "remote_" partner, so a row that names the wrong one of two members of a supported type
    // compiles and sends the wrong value.
    return desc;
}

// The reply to a swap repeats the keys of the "I403" reply and adds just "remote_forward_point".
// The other terms of the two halves are not sent again; "order_no" and "local_seq_no" refer to
// them.
const OtcRequestDesc<ReqI405>& ReqI405::Desc()
{
    using R = ReqI405;
    // Thirteen rows belong to the caller; the facade writes "oper_flag", "acct_no" and "bourse_id"
    // over whatever was there, and "trade_purpose_no" stays unset. As in "I403" there is no serial
    // number to set.
    static const OtcRequestDesc<R> desc = {"I405",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"order_no", &R::order_no, kCaller},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"forward_point", &R::forward_point, kCaller},
                                               {"remote_forward_point", &R::remote_forward_point, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

// ---- "I406" lending inquiry, "I407" its reply --------------------------------------

// The lending forms set "oper_flag" themselves.
const OtcRequestDesc<ReqI406>& ReqI406::Desc()
{
    using R = ReqI406;
    // "local_order_no2" is the caller's here, while "I402", "I404" and "I408" leave the same key
    // unset, so a lending form that ignores it sends it empty by its own choice. The rate is
    // called "annualrate" in this request but "annual_rate" in the reply "I407" and in "I417".
    static const OtcRequestDesc<R> desc = {"I406",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"list_counter_member_id", &R::list_counter_member_id, kCaller},
                                               {"lend_type", &R::lend_type, kCaller},
                                               {"bef_match_no", &R::bef_match_no, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"base_price", &R::base_price, kCaller},
                                               {"interest_type", &R::interest_type, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"due_date", &R::due_date, kCaller},
                                               {"pay_date", &R::pay_date, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"annualrate", &R::annualrate, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"orignal_order_no", &R::orignal_order_no, kNobody},
                                               {"local_order_no2", &R::local_order_no2, kCaller},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    // With "oper_flag" left to the forms, a form that forgets it sends the record's initial value,
    // since nothing later in the path puts a 1 there as it does for the other inquiries "I402",
    // "I404" and "I408".
    return desc;
}

// Adds "quote_time" to the rows of RspI405, which is why lending has its own answer type instead
// of sharing that one.
const OtcAnswerDesc<RspI406>& RspI406::Desc()
{
    using R = RspI406;
    // "client_serial_no" is the number the facade made for the request. The caller can compare it
    // only with what stands in the request record after sending, not with a value it had put there
    // before.
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag},
                                            {"order_no", &R::order_no},
                                            {"quote_time", &R::quote_time},
                                            {"client_serial_no", &R::client_serial_no}};
    return fields;
}

// Replies to a lending inquiry. In contrast to "I403" and "I405", the three "counter_" rows are
// marked kNobody, so the other side is not named by the form and the reply hangs on "order_no" and
// "local_seq_no" alone.
const OtcRequestDesc<ReqI407>& ReqI407::Desc()
{
    using R = ReqI407;
    // Two similar keys need care: "local_seq_no" is the caller's, "local_req_no" goes out unset.
    // Swapping the members would compile if both are of one type, and would send the reply without
    // its sequence number. "bs" is part of this reply although the replies "I403" and "I405" have
    // no such row.
    static const OtcRequestDesc<R> desc = {"I407",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"order_no", &R::order_no, kCaller},
                                               {"local_req_no", &R::local_req_no, kNobody},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"annual_rate", &R::annual_rate, kCaller},
                                               {"base_price", &R::base_price, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"counter_member_id", &R::counter_member_id, kNobody},
                                               {"counter_trader_id", &R::counter_trader_id, kNobody},
                                               {"counter_cust_id", &R::counter_cust_id, kNobody},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

// ---- "I408" option inquiry, "I409" its reply ----------------------------------------

const OtcRequestDesc<ReqI408>& ReqI408::Desc()
{
    using R = ReqI408;
    // The option terms are the caller's: type, exercise type, dates, premium in "option_money" and
    // the reference price choice. Four rows go out unset, "source" among them. The date key is
    // "settle_accouts_date" here but "settle_accout_date", without the "s", in the registration
    // "I416"; the two strings are not interchangeable.
    static const OtcRequestDesc<R> desc = {"I408",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"list_counter_member_id", &R::list_counter_member_id, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"option_type", &R::option_type, kCaller},
                                               {"exe_type", &R::exe_type, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"settle_accouts_date", &R::settle_accouts_date, kCaller},
                                               {"exe_date", &R::exe_date, kCaller},
                                               {"option_money", &R::option_money, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"ref_price_up_down", &R::ref_price_up_down, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"orignal_order_no", &R::orignal_order_no, kNobody},
                                               {"local_order_no2", &R::local_order_no2, kNobody},
                                               {"source", &R::source, kNobody},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    // The facade's four rows are flag, serial number, account and bourse. It writes them just
    // before sending, so a form that shows or logs the record earlier sees the old contents of
    // those members.
    return desc;
}

// The option form sets "oper_flag" and "acct_no" itself; the facade adds the bourse.
const OtcRequestDesc<ReqI409>& ReqI409::Desc()
{
    using R = ReqI409;
    // Only 10 of the 29 rows are the caller's and one is the facade's; the other 18 go out unset.
    // The option's own terms, such as "period", "exe_date" and "option_type", are among those 18,
    // so the reply carries just volume, premium and validity beside the references to the inquiry.
    // A term that a form writes into one of them would still be sent, since PackRequest does not
    // look at the mark.
    static const OtcRequestDesc<R> desc = {"I409",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"client_serial_no", &R::client_serial_no, kNobody},
                                               {"trade_side", &R::trade_side, kNobody},
                                               {"acct_no", &R::acct_no, kCaller},
                                               {"order_no", &R::order_no, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"option_money", &R::option_money, kCaller},
                                               {"valid_time", &R::valid_time, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"trade_init_mode", &R::trade_init_mode, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"counter_member_id", &R::counter_member_id, kNobody},
                                               {"counter_trader_id", &R::counter_trader_id, kNobody},
                                               {"counter_cust_id", &R::counter_cust_id, kNobody},
                                               {"bs", &R::bs, kNobody},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"period", &R::period, kNobody},
                                               {"exe_date", &R::exe_date, kNobody},
                                               {"settle_accouts_type", &R::settle_accouts_type, kNobody},
                                               {"ref_price_type", &R::ref_price_type, kNobody},
                                               {"ref_price_up_down", &R::ref_price_up_down, kNobody},
                                               {"option_type", &R::option_type, kNobody},
                                               {"exe_type", &R::exe_type, kNobody},
                                               {"settle_accouts_date", &R::settle_accouts_date, kNobody},
                                               {"remark", &R::remark, kNobody},
                                               {"orignal_order_no", &R::orignal_order_no, kNobody},
                                               {"local_order_no2", &R::local_order_no2, kNobody},
                                               {"trade_purpose_no", &R::trade_purpose_no, kNobody},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    // "client_serial_no" has a row, yet is marked kNobody, so this reply carries no number to
    // match its answer by. The match has to be made by "order_no" and "local_seq_no".
    return desc;
}

// ---- "I410" end an inquiry, "I411" accept or refuse a reply, "I426" withdraw a reply ----

const OtcRequestDesc<ReqI410>& ReqI410::Desc()
{
    using R = ReqI410;
    // A short table to trace the path on. The caller sets "cancel_order_no" and "otc_trade_type";
    // the facade then writes 1, the login user id and "01"; PackRequest makes five Put calls in
    // row order. Had the caller put another account into "acct_no", the login user id would
    // replace it.
    static const OtcRequestDesc<R> desc = {"I410",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"cancel_order_no", &R::cancel_order_no, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    // Note the key "cancel_order_no": the other requests of this group, "I411" and "I426", name
    // the order by "order_no".
    return desc;
}

// Accepting and refusing are one code. What distinguishes them is up to the caller, who fills
// "otc_port_operation_flag"; the "oper_flag" row can't carry the choice, because the facade sets
// it to 1.
const OtcRequestDesc<ReqI411>& ReqI411::Desc()
{
    using R = ReqI411;
    // The reply in question is named by "order_no" and "local_seq_no" together, and the side that
    // sent it by the three "counter_" rows. All five are the caller's, usually taken over from the
    // reply being answered; an empty one is sent as it is.
    static const OtcRequestDesc<R> desc = {"I411",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"order_no", &R::order_no, kCaller},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"otc_port_operation_flag", &R::otc_port_operation_flag, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

// Carries a deal number and time, which only mean something once a deal exists. Both being texts
// or not depends on the record; if they are texts and the server omits them, they read as empty,
// so test "match_no" before using it.
const OtcAnswerDesc<RspI411>& RspI411::Desc()
{
    using R = RspI411;
    // Neither "order_no" nor a serial number is read back. A window with several replies open has
    // to remember which one it sent the request for, since the answer does not say.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"match_no", &R::match_no}, {"match_time", &R::match_time}};
    return fields;
}

// Withdraws one reply, not the inquiry, which is what "local_seq_no" is for: "I410", which ends
// the inquiry, has no such row.
const OtcRequestDesc<ReqI426>& ReqI426::Desc()
{
    using R = ReqI426;
    // Three rows are the caller's and three the facade's. Leaving "local_seq_no" unset still
    // produces a complete looking request with all six keys, so the caller has to check it before
    // sending.
    static const OtcRequestDesc<R> desc = {"I426",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"order_no", &R::order_no, kCaller},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"local_seq_no", &R::local_seq_no, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

// Hands back the keys of the request except "bourse_id", so the answer can be assigned to its
// reply without remembering the request, unlike that of "I411".
const OtcAnswerDesc<RspI426>& RspI426::Desc()
{
    using R = RspI426;
    // "acct_no" here is what the server returned and may be compared with the login user id the
    // facade sent. Being read under the same key does not make it the same value.
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag},
                                            {"order_no", &R::order_no},
                                            {"acct_no", &R::acct_no},
                                            {"local_seq_no", &R::local_seq_no},
                                            {"otc_trade_type", &R::otc_trade_type}};
    return fields;
}

// ---- "I101" OTC instruments, "I111" reference query, "I301" periods, "I501" curves ----

const OtcAnswerDesc<RspI101>& RspI101::Desc()
{
    using R = RspI101;
    // One record serves both a single instrument and the list: the plain rows describe one,
    // "htm_prodcode" holds the list. Which of them is filled depends on the request, so an empty
    // "prod_code" does not by itself mean that nothing was found.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"prod_code", &R::prod_code},
        {"prod_name", &R::prod_name},
        {"market_id", &R::market_id},
        {"otc_trade_type", &R::otc_trade_type},
        {"variety_type", &R::variety_type},
        {"variety_id", &R::variety_id},
        {"tick", &R::tick},
        {"reftick", &R::reftick},
        {"price_unit", &R::price_unit},
        {"price_unit_ref", &R::price_unit_ref},
        {"weight_unit", &R::weight_unit},
        {"inst_unit", &R::inst_unit},
        {"min_hand", &R::min_hand},
        {"max_hand", &R::max_hand},
        {"endorse_prod_code", &R::endorse_prod_code},
        {"ref_price_type", &R::ref_price_type},
        {"settle_accouts_type", &R::settle_accouts_type},
        {"liqu_type", &R::liqu_type},
        {"target_prode_code", &R::target_prode_code},
        {"exe_type", &R::exe_type},
        {"end_time", &R::end_time},
        {"day", &R::day},
        {"active_flag", &R::active_flag},
        {"inst_stat", &R::inst_stat},
        {"htm_prodcode", &R::htm_prodcode},
    };
    // Several keys have no twin in ReqI101: "reftick", "weight_unit", "inst_unit",
    // "price_unit_ref" and "target_prode_code" are spelled so only here. Copying an answer into a
    // request therefore has to go member by member.
    return fields;
}

// Every row is the caller's, so the facade leaves the record alone: no account, serial number or
// bourse is added. A query that should not restrict by some field leaves that member unset, and
// the key still goes out.
const OtcRequestDesc<ReqI101>& ReqI101::Desc()
{
    using R = ReqI101;
    // The reference steps are split into "lend_refTick" and "opt_reftick", while the answer has a
    // single "reftick"; the units are "exch_unit" and "measure_unit", and the target key begins
    // with "starget". Capital letters count as well, so take the strings from this table and not
    // from RspI101.
    static const OtcRequestDesc<R> desc = {"I101",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"prod_name", &R::prod_name, kCaller},
                                               {"market_id", &R::market_id, kCaller},
                                               {"variety_type", &R::variety_type, kCaller},
                                               {"variety_id", &R::variety_id, kCaller},
                                               {"tick", &R::tick, kCaller},
                                               {"lend_refTick", &R::lend_refTick, kCaller},
                                               {"opt_reftick", &R::opt_reftick, kCaller},
                                               {"exch_unit", &R::exch_unit, kCaller},
                                               {"measure_unit", &R::measure_unit, kCaller},
                                               {"min_hand", &R::min_hand, kCaller},
                                               {"max_hand", &R::max_hand, kCaller},
                                               {"active_flag", &R::active_flag, kCaller},
                                               {"inst_stat", &R::inst_stat, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"endorse_prod_code", &R::endorse_prod_code, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"starget_prode_code", &R::starget_prode_code, kCaller},
                                               {"exe_type", &R::exe_type, kCaller},
                                               {"end_time", &R::end_time, kCaller},
                                               {"day", &R::day, kCaller},
                                               {"price_unit", &R::price_unit, kCaller},
                                           }};
    return desc;
}

// Mixed naming is part of the protocol here: most keys are in camel case while "oper_flag" is not.
// Since the keys are plain strings, a wrong capital is not caught by the compiler; the field would
// just stay empty.
const OtcAnswerDesc<RspI111>& RspI111::Desc()
{
    using R = RspI111;
    // The answer says "acctNo" where ReqI111 writes "acct_no". "htm" is read next to the single
    // fields, in the way its member type asks for, and keeps its earlier contents if the packet
    // has none.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"clientID", &R::clientID},
        {"clientAbbr", &R::clientAbbr},
        {"clientEabbr", &R::clientEabbr},
        {"seatID", &R::seatID},
        {"traderID", &R::traderID},
        {"traderName", &R::traderName},
        {"htm", &R::htm},
        {"acctNo", &R::acctNo},
    };
    return fields;
}

// "acct_no" is marked as the caller's, so the login user id is not put in. That leaves a caller
// free to ask about another participant, and makes it the caller's job to fill in its own account
// where that is wanted.
const OtcRequestDesc<ReqI111>& ReqI111::Desc()
{
    using R = ReqI111;
    // Only "clientID" and "seatID" use the answer's spelling. All four keys are sent even when the
    // query is meant to be open, the unused ones empty or 0.
    static const OtcRequestDesc<R> desc = {"I111",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"clientID", &R::clientID, kCaller},
                                               {"seatID", &R::seatID, kCaller},
                                               {"acct_no", &R::acct_no, kCaller},
                                           }};
    return desc;
}

// Apart from the flag, the periods arrive in one member, "htm". When that key is missing, the
// member is not cleared unless it is a text, so a loader that keeps one record between calls could
// go on showing the old periods.
const OtcAnswerDesc<RspI301>& RspI301::Desc()
{
    using R = RspI301;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"htm", &R::htm},
    };
    return fields;
}

// The period query takes no account and no bourse; the facade has nothing to write. "period" in
// the request narrows the query, whereas the answer has no row of that name and gives its periods
// inside "htm".
const OtcRequestDesc<ReqI301>& ReqI301::Desc()
{
    using R = ReqI301;
    // "trade_date" is passed on as the caller wrote it. No step on the way from the record to the
    // packet checks or converts a date, so the format has to be right before sending.
    static const OtcRequestDesc<R> desc = {"I301",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"trade_date", &R::trade_date, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"period", &R::period, kCaller},
                                           }};
    return desc;
}

// Reads one member and not the flag, as in RspI403. Whether the request succeeded has to be judged
// from the exchange and from "rsp_msg", not from an "oper_flag" in this record.
const OtcAnswerDesc<RspI501>& RspI501::Desc()
{
    using R = RspI501;
    // An empty curve and a missing key can look alike to the window: if the packet has no such
    // key, a fresh record simply keeps its empty member.
    static const OtcAnswerDesc<R> fields = {
        {"htm_priceCurveDateAuQry", &R::htm_priceCurveDateAuQry},
    };
    return fields;
}

// The range keys are "beginDate" and "endDate" here, "start_date" and "end_date" in "I420", "I422"
// and "I427", and "begin_date" and "end_date" in "I429" and "I430". Check the table before copying
// a date row from one query to another.
const OtcRequestDesc<ReqI501>& ReqI501::Desc()
{
    using R = ReqI501;
    // Neither end of the range is filled in for the caller. An omitted date goes out as an empty
    // value under its key, if the member is a text, and is not replaced by today's.
    static const OtcRequestDesc<R> desc = {"I501",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"instID", &R::instID, kCaller},
                                               {"curve_type", &R::curve_type, kCaller},
                                               {"beginDate", &R::beginDate, kCaller},
                                               {"endDate", &R::endDate, kCaller},
                                           }};
    return desc;
}

// ---- "I412" to "I417" offline registration ------------------------------------------

const OtcRequestDesc<ReqI412>& ReqI412::Desc()
{
    using R = ReqI412;
    // The deal is named by "match_no" and its trade type; flag and account come from the facade.
    // There is no serial number and no "bourse_id", and the latter holds for all the registration
    // codes "I412" to "I417".
    static const OtcRequestDesc<R> desc = {"I412",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"match_no", &R::match_no, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                           }};
    return desc;
}

// The ticket comes back as one member next to the flag. The rows that would say which deal it
// belongs to are absent, so the window has to keep the "match_no" it asked with.
const OtcAnswerDesc<RspI413>& RspI413::Desc()
{
    using R = RspI413;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"otc_matchTicketInfo_data", &R::otc_matchTicketInfo_data},
    };
    return fields;
}

// Close to "I414" but stricter: the flag is fixed at 1 and the customer can't be chosen, because
// "cust_id" is left unset here and is the caller's there. Moving a call between the two codes
// means checking those two rows first.
const OtcRequestDesc<ReqI413>& ReqI413::Desc()
{
    using R = ReqI413;
    // Three rows in the middle, "exch_date", "member_id" and "cust_id", are present but unset. The
    // customer is thus identified by "acct_no", which the facade fills from the login.
    static const OtcRequestDesc<R> desc = {"I413",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kNobody},
                                               {"cust_id", &R::cust_id, kNobody},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"match_no", &R::match_no, kCaller},
                                               {"otc_confirm_flag", &R::otc_confirm_flag, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                           }};
    return desc;
}

// Three separate confirm states are read: of the customer, the member and the exchange side "sge".
// They are independent rows, so one may be filled while another is still empty, and none is
// derived from the others.
const OtcAnswerDesc<RspI414>& RspI414::Desc()
{
    using R = RspI414;
    // The single fields describe one deal and "confirm_order_list" several. A list query and a
    // single operation thus share this record, and the rows that the given operation does not fill
    // stay empty or, for numbers, unchanged.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"exch_date", &R::exch_date},
        {"member_id", &R::member_id},
        {"acct_no", &R::acct_no},
        {"cust_id", &R::cust_id},
        {"match_no", &R::match_no},
        {"cust_confirm_state", &R::cust_confirm_state},
        {"member_confirm_state", &R::member_confirm_state},
        {"sge_confirm_state", &R::sge_confirm_state},
        {"confirm_order_list", &R::confirm_order_list},
    };
    return fields;
}

// Serves more than one operation through "oper_flag", which the caller picks. The extra filters
// "prod_code" and "registe_state", missing from "I413", are sent with every operation, empty where
// they do not apply.
const OtcRequestDesc<ReqI414>& ReqI414::Desc()
{
    using R = ReqI414;
    // The customer can be given by the caller, but the account can't: "acct_no" is overwritten
    // from the login just before sending. A "cust_id" that belongs to another login would
    // therefore go out next to this login's account.
    static const OtcRequestDesc<R> desc = {"I414",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kNobody},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"match_no", &R::match_no, kCaller},
                                               {"otc_confirm_flag", &R::otc_confirm_flag, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"registe_state", &R::registe_state, kCaller},
                                           }};
    return desc;
}

// Has "local_req_no" next to "client_serial_no". The latter answers to the number the facade made
// for the registration, so it is the one to match by; "match_no" is the deal number to use in
// later requests.
const OtcAnswerDesc<RspI415>& RspI415::Desc()
{
    using R = RspI415;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"client_serial_no", &R::client_serial_no},
        {"local_req_no", &R::local_req_no},
        {"match_no", &R::match_no},
        {"quote_time", &R::quote_time},
    };
    // No confirm state is read here. To learn how far a registration has got, a window needs the
    // state rows of RspI414.
    return fields;
}

// Registers a deal agreed outside the system, so both sides are spelled out by the caller: member,
// customer, trader and broker, each with a "counter_" row. Only flag, serial number and own
// account are taken from the facade.
const OtcRequestDesc<ReqI415>& ReqI415::Desc()
{
    using R = ReqI415;
    // As in the swap inquiry "I404", the second half of the terms has its own "remote_" rows, but
    // here with "remote_price" instead of a forward point. For a deal with one half those rows
    // still go out, unset. "trade_base_field_type" and "counter_acct_no" are the two that no
    // caller fills.
    static const OtcRequestDesc<R> desc = {"I415",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"exch_date", &R::exch_date, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"trader_id", &R::trader_id, kCaller},
                                               {"counter_member_no", &R::counter_member_no, kCaller},
                                               {"broker_id", &R::broker_id, kCaller},
                                               {"counter_broker_id", &R::counter_broker_id, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"trade_base_field_type", &R::trade_base_field_type, kNobody},
                                               {"bs", &R::bs, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"due_date", &R::due_date, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"ref_price_date", &R::ref_price_date, kCaller},
                                               {"ref_price_up_down", &R::ref_price_up_down, kCaller},
                                               {"ref_price", &R::ref_price, kCaller},
                                               {"other_ref_price_info", &R::other_ref_price_info, kCaller},
                                               {"remote_price", &R::remote_price, kCaller},
                                               {"remote_period", &R::remote_period, kCaller},
                                               {"remote_due_date", &R::remote_due_date, kCaller},
                                               {"remote_ref_price_type", &R::remote_ref_price_type, kCaller},
                                               {"remote_ref_price_date", &R::remote_ref_price_date, kCaller},
                                               {"remote_ref_price_up_down", &R::remote_ref_price_up_down, kCaller},
                                               {"remote_ref_price", &R::remote_ref_price, kCaller},
                                               {"remote_other_ref_price_info", &R::remote_other_ref_price_info, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"create_date", &R::create_date, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"remote_stor_id", &R::remote_stor_id, kCaller},
                                               {"counter_acct_no", &R::counter_acct_no, kNobody},
                                           }};
    // "exch_date" and "member_id" are the caller's here, while "I413", "I414" and "I416" send the
    // same keys unset. A form shared between these codes has to fill them for this one.
    return desc;
}

// The option form of the registration. Both "oper_flag" and "acct_no" are the caller's, as in the
// option reply "I409"; the serial number is the only value the facade writes. A form that leaves
// the account to the facade, as "I415" and "I417" allow, would send it empty.
const OtcRequestDesc<ReqI416>& ReqI416::Desc()
{
    using R = ReqI416;
    // The own side is described by fewer rows than the other side: "member_id", "member_no" and
    // "trader_id" go out unset, while their "counter_" partners are the caller's.
    // "settle_accout_date" is spelled without the "s" that the neighbouring "settle_accouts_type"
    // has, and both strings are sent as they stand.
    static const OtcRequestDesc<R> desc = {"I416",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kNobody},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"acct_no", &R::acct_no, kCaller},
                                               {"member_no", &R::member_no, kNobody},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"trader_id", &R::trader_id, kNobody},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"broker_id", &R::broker_id, kCaller},
                                               {"counter_broker_id", &R::counter_broker_id, kCaller},
                                               {"exe_type", &R::exe_type, kCaller},
                                               {"counter_member_no", &R::counter_member_no, kCaller},
                                               {"option_type", &R::option_type, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"price", &R::price, kCaller},
                                               {"settle_accout_date", &R::settle_accout_date, kCaller},
                                               {"option_money", &R::option_money, kCaller},
                                               {"settle_accouts_type", &R::settle_accouts_type, kCaller},
                                               {"ref_price_type", &R::ref_price_type, kCaller},
                                               {"ref_price_up_down", &R::ref_price_up_down, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"create_date", &R::create_date, kCaller},
                                               {"bs", &R::bs, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"counter_acct_no", &R::counter_acct_no, kNobody},
                                           }};
    // "option_money" is independent of "price" and "volume": nothing on the way to the packet
    // computes or checks it, so the form has to have the final premium ready.
    return desc;
}

// The lending form of the registration. Unlike "I416" it has the facade write flag and account,
// and expects the caller to fill "member_id", "member_no" and "trader_id" for its own side.
const OtcRequestDesc<ReqI417>& ReqI417::Desc()
{
    using R = ReqI417;
    // The rate key is "annual_rate", as in "I407" and not as in the inquiry "I406". "interest"
    // travels as a value of its own: it is not worked out from rate, "base_price" and dates here,
    // so a form that changes one of those has to renew it before sending.
    static const OtcRequestDesc<R> desc = {"I417",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"client_serial_no", &R::client_serial_no, kSerial},
                                               {"exch_date", &R::exch_date, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"bs", &R::bs, kCaller},
                                               {"counter_member_id", &R::counter_member_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kCaller},
                                               {"counter_trader_id", &R::counter_trader_id, kCaller},
                                               {"counter_member_no", &R::counter_member_no, kCaller},
                                               {"member_no", &R::member_no, kCaller},
                                               {"trader_id", &R::trader_id, kCaller},
                                               {"broker_id", &R::broker_id, kCaller},
                                               {"counter_broker_id", &R::counter_broker_id, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"volume", &R::volume, kCaller},
                                               {"base_price", &R::base_price, kCaller},
                                               {"interest_type", &R::interest_type, kCaller},
                                               {"period", &R::period, kCaller},
                                               {"due_date", &R::due_date, kCaller},
                                               {"pay_date", &R::pay_date, kCaller},
                                               {"liqu_type", &R::liqu_type, kCaller},
                                               {"annual_rate", &R::annual_rate, kCaller},
                                               {"interest", &R::interest, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"remark", &R::remark, kCaller},
                                               {"create_date", &R::create_date, kCaller},
                                               {"counter_acct_no", &R::counter_acct_no, kNobody},
                                           }};
    // "counter_acct_no" closes the tables of "I415", "I416" and "I417" alike and is unset in each.
    // Should a form begin to fill it, the value would go out even with the mark unchanged, but the
    // mark is what readers and tests go by, so change both together.
    return desc;
}

// ---- "I418" to "I430" post-trade applications and the deal query ---------------------

const OtcAnswerDesc<RspI418>& RspI418::Desc()
{
    using R = RspI418;
    // "cancel_flag" is read back under the key the request uses. "cancel_order_list" carries the
    // list form of the answer; the single rows before it describe one application.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"exch_date", &R::exch_date},
        {"member_id", &R::member_id},
        {"counter_member_id", &R::counter_member_id},
        {"cust_id", &R::cust_id},
        {"counter_cust_id", &R::counter_cust_id},
        {"cancel_flag", &R::cancel_flag},
        {"match_no", &R::match_no},
        {"cancel_order_list", &R::cancel_order_list},
    };
    return fields;
}

// The caller's part is small: flag, deal number, customer, "cancel_flag" and trade type. The other
// ten of the fifteen rows are sent unset, and the facade writes nothing, so "acct_no" goes out
// empty too and does not get the login user id.
const OtcRequestDesc<ReqI418>& ReqI418::Desc()
{
    using R = ReqI418;
    // Although "start_date" and "end_date" are in the table, no caller fills them, so a list asked
    // for with this code is not limited by date on the client's side. A window that wants such a
    // limit has to set the members and should change the two marks to kCaller.
    static const OtcRequestDesc<R> desc = {"I418",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kNobody},
                                               {"counter_member_id", &R::counter_member_id, kNobody},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"counter_cust_id", &R::counter_cust_id, kNobody},
                                               {"acct_no", &R::acct_no, kNobody},
                                               {"otc_port_operation_flag", &R::otc_port_operation_flag, kNobody},
                                               {"cancel_flag", &R::cancel_flag, kCaller},
                                               {"start_date", &R::start_date, kNobody},
                                               {"end_date", &R::end_date, kNobody},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"apply_state", &R::apply_state, kNobody},
                                               {"other_apply_state", &R::other_apply_state, kNobody},
                                           }};
    return desc;
}

// Names a broker for a deal. "broker_id" and "broker_abbr" are the caller's, but "broker_en_abbr"
// goes out unset, so an English short name known to the form is not passed on unless the form
// starts to fill that member.
const OtcRequestDesc<ReqI419>& ReqI419::Desc()
{
    using R = ReqI419;
    // "member_id" and "cust_id" have to come from the caller: no row here is marked for the
    // facade, and "acct_no" is one of the unset ones. Without them the request does not say who is
    // asking.
    static const OtcRequestDesc<R> desc = {"I419",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"acct_no", &R::acct_no, kNobody},
                                               {"broker_id", &R::broker_id, kCaller},
                                               {"broker_abbr", &R::broker_abbr, kCaller},
                                               {"broker_en_abbr", &R::broker_en_abbr, kNobody},
                                               {"state", &R::state, kNobody},
                                               {"cfets_match_no", &R::cfets_match_no, kNobody},
                                           }};
    return desc;
}

// All rows are the caller's, "acct_no" too. The other side is written "op_member_id" and
// "op_cust_id" here, not with the "counter_" prefix of the registration codes.
const OtcRequestDesc<ReqI420>& ReqI420::Desc()
{
    using R = ReqI420;
    // The same table serves the list and the single operation, chosen by "oper_flag". For a single
    // deal the date range and the "op_" rows go out unset, next to the "match_no" that names it.
    static const OtcRequestDesc<R> desc = {"I420",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"op_member_id", &R::op_member_id, kCaller},
                                               {"op_cust_id", &R::op_cust_id, kCaller},
                                               {"start_date", &R::start_date, kCaller},
                                               {"end_date", &R::end_date, kCaller},
                                               {"exe_type", &R::exe_type, kCaller},
                                               {"acct_no", &R::acct_no, kCaller},
                                           }};
    return desc;
}

// Describes an option deal at full length, the own side in plain keys and the other side in keys
// beginning with "op". "optionType", "optionMoney" and their like begin with the same two letters
// but are terms of the deal, so don't sort the rows by prefix.
const OtcAnswerDesc<RspI421>& RspI421::Desc()
{
    using R = RspI421;
    // The keys are in camel case, with exceptions that matter because they are matched as strings:
    // "OTCstdWeight" and "SettleAccountsDate" begin with capitals, and the closing fields begin
    // with "clos". The premium and the closing amount each have their own payment state and dates;
    // "optionPayDate" and "actualOptionPayDate", for example, are separate rows and one does not
    // fill in for the other.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"matchNo", &R::matchNo},
        {"orderNo", &R::orderNo},
        {"publicOfferFlag", &R::publicOfferFlag},
        {"applyDate", &R::applyDate},
        {"tradeDate", &R::tradeDate},
        {"tradeTime", &R::tradeTime},
        {"applyTime", &R::applyTime},
        {"memberID", &R::memberID},
        {"seatID", &R::seatID},
        {"traderID", &R::traderID},
        {"clientID", &R::clientID},
        {"clientAbbr", &R::clientAbbr},
        {"clientEabbr", &R::clientEabbr},
        {"brokerID", &R::brokerID},
        {"clientBrokerID", &R::clientBrokerID},
        {"source", &R::source},
        {"buyerRole", &R::buyerRole},
        {"otcPortOperationState", &R::otcPortOperationState},
        {"opmemberID", &R::opmemberID},
        {"opseatID", &R::opseatID},
        {"optraderID", &R::optraderID},
        {"opclientID", &R::opclientID},
        {"opclientAbbr", &R::opclientAbbr},
        {"opclientEabbr", &R::opclientEabbr},
        {"opbrokerID", &R::opbrokerID},
        {"opclientBrokerID", &R::opclientBrokerID},
        {"opsource", &R::opsource},
        {"opbuyerRole", &R::opbuyerRole},
        {"opotcPortOperationState", &R::opotcPortOperationState},
        {"instID", &R::instID},
        {"tradeOrRegiste", &R::tradeOrRegiste},
        {"optionType", &R::optionType},
        {"exeType", &R::exeType},
        {"instUnit", &R::instUnit},
        {"tradeVolume", &R::tradeVolume},
        {"OTCstdWeight", &R::OTCstdWeight},
        {"period", &R::period},
        {"priceUnit", &R::priceUnit},
        {"price", &R::price},
        {"exeDate", &R::exeDate},
        {"endTime", &R::endTime},
        {"actualExerciseDate", &R::actualExerciseDate},
        {"day", &R::day},
        {"SettleAccountsDate", &R::SettleAccountsDate},
        {"actualInterestDate", &R::actualInterestDate},
        {"optionMoney", &R::optionMoney},
        {"optionPaymentState", &R::optionPaymentState},
        {"optionPaymentClearInfo", &R::optionPaymentClearInfo},
        {"optionPayDate", &R::optionPayDate},
        {"actualOptionPayDate", &R::actualOptionPayDate},
        {"closPositionAmount", &R::closPositionAmount},
        {"closPositionPaymentState", &R::closPositionPaymentState},
        {"closOptionPaymentClearInfo", &R::closOptionPaymentClearInfo},
        {"closOptionPayDate", &R::closOptionPayDate},
        {"actualClosOptionPayDate", &R::actualClosOptionPayDate},
        {"exerciseRegNO", &R::exerciseRegNO},
        {"settleAccoutsType", &R::settleAccoutsType},
        {"refPriceType", &R::refPriceType},
        {"refPriceUpDown", &R::refPriceUpDown},
        {"remark", &R::remark},
        {"otcMatchTicketState", &R::otcMatchTicketState},
        {"optionExerciseStatus", &R::optionExerciseStatus},
        {"feeingState", &R::feeingState},
        {"accountDate", &R::accountDate},
        {"closFeeingState", &R::closFeeingState},
        {"closFeeingDate", &R::closFeeingDate},
        {"warehouseID", &R::warehouseID},
        {"almitem_matchno", &R::almitem_matchno},
    };
    // "almitem_matchno" is the last row and holds the list form of the answer; RspI422 reads the
    // same key as its second row. The position makes no difference, since each row is looked up by
    // its key.
    return fields;
}

// The request is in lower case with underscores while the answer above is in camel case:
// "clos_position_amount" goes out and "closPositionAmount" comes back. The two tables have to be
// kept in step by hand.
const OtcRequestDesc<ReqI421>& ReqI421::Desc()
{
    using R = ReqI421;
    // The date range is "exch_date" to "end_exch_date", a pair of names not used by the other
    // queries here. No row is the facade's and there is no "acct_no", so the query is limited to
    // the own customer only if the caller fills "cust_id" or "member_id".
    static const OtcRequestDesc<R> desc = {"I421",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"exch_date", &R::exch_date, kCaller},
                                               {"end_exch_date", &R::end_exch_date, kCaller},
                                               {"opt_cov_stat_qry", &R::opt_cov_stat_qry, kCaller},
                                               {"opt_cov_flag", &R::opt_cov_flag, kCaller},
                                               {"clos_position_amount", &R::clos_position_amount, kCaller},
                                           }};
    return desc;
}

// The stores come in three forms, "new_stor_id", "back_stor_id" and, in the request, plain
// "stor_id"; the varieties in two, "new_variety_id" and "variety_id". Take care which one a column
// shows, as they may differ within one application.
const OtcAnswerDesc<RspI422>& RspI422::Desc()
{
    using R = RspI422;
    // The instrument is read under "prod_cod", while ReqI422 writes "prod_code". The strings have
    // to stay different, each as its own table has it. The rate is "annualrate", as in "I406".
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"almitem_matchno", &R::almitem_matchno},
        {"match_no", &R::match_no},
        {"exch_date", &R::exch_date},
        {"acct_no", &R::acct_no},
        {"member_id", &R::member_id},
        {"counter_member_id", &R::counter_member_id},
        {"cust_id", &R::cust_id},
        {"counter_cust_id", &R::counter_cust_id},
        {"new_stor_id", &R::new_stor_id},
        {"new_variety_id", &R::new_variety_id},
        {"return_ware_type", &R::return_ware_type},
        {"otc_trade_type", &R::otc_trade_type},
        {"prod_cod", &R::prod_cod},
        {"base_price", &R::base_price},
        {"interest_type", &R::interest_type},
        {"period", &R::period},
        {"due_date", &R::due_date},
        {"pay_date", &R::pay_date},
        {"annualrate", &R::annualrate},
        {"remark", &R::remark},
        {"source", &R::source},
        {"modify_state", &R::modify_state},
        {"otc_confirm_flag", &R::otc_confirm_flag},
        {"back_stor_id", &R::back_stor_id},
        {"variety_id", &R::variety_id},
    };
    return fields;
}

// Used for applying and for listing alike: "oper_flag" and "otc_port_operation_flag" are both the
// caller's, the first not being fixed at 1 as it is in "I411".
const OtcRequestDesc<ReqI422>& ReqI422::Desc()
{
    using R = ReqI422;
    // "variety_id" and "stor_id" are what the caller asks for; the answer has them under other
    // names, with "new_" or "back_" in front of the store. "exch_date" and "acct_no" are sent
    // unset, so the range "start_date" to "end_date" is the only limit by date.
    static const OtcRequestDesc<R> desc = {"I422",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"exch_date", &R::exch_date, kNobody},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"acct_no", &R::acct_no, kNobody},
                                               {"otc_port_operation_flag", &R::otc_port_operation_flag, kCaller},
                                               {"entr_stat", &R::entr_stat, kCaller},
                                               {"variety_id", &R::variety_id, kCaller},
                                               {"stor_id", &R::stor_id, kCaller},
                                               {"start_date", &R::start_date, kCaller},
                                               {"end_date", &R::end_date, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                           }};
    return desc;
}

// Four rows, all from the caller. Member and customer have to be filled by the window, because no
// account row stands in for them and the facade adds nothing.
const OtcRequestDesc<ReqI424>& ReqI424::Desc()
{
    using R = ReqI424;
    // There is no date or state row, so the deal number is the only thing here that can single out
    // one deal.
    static const OtcRequestDesc<R> desc = {"I424",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                           }};
    return desc;
}

// Keys in camel case again, as in RspI421, but with the flag in lower case. The list is in
// "htm_otc_match_ticket"; the rows before it describe a single deal.
const OtcAnswerDesc<RspI425>& RspI425::Desc()
{
    using R = RspI425;
    // "tradeVolume" and "otcTradeWeight" are separate rows, and so are "price", "refPrice" and
    // "amount". All are taken as the server sends them; none is computed from the others, so a
    // window that changes one on screen has to renew the rest itself.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"otcPortOperationState", &R::otcPortOperationState},
        {"matchNo", &R::matchNo},
        {"memberID", &R::memberID},
        {"seatID", &R::seatID},
        {"clientID", &R::clientID},
        {"traderID", &R::traderID},
        {"otcTradeType", &R::otcTradeType},
        {"instID", &R::instID},
        {"buyOrSell", &R::buyOrSell},
        {"intAcctApplyType", &R::intAcctApplyType},
        {"tradeVolume", &R::tradeVolume},
        {"otcTradeWeight", &R::otcTradeWeight},
        {"optionPriceType", &R::optionPriceType},
        {"price", &R::price},
        {"refPrice", &R::refPrice},
        {"settleAccoutsType", &R::settleAccoutsType},
        {"amount", &R::amount},
        {"htm_otc_match_ticket", &R::htm_otc_match_ticket},
    };
    return fields;
}

// "apply_type" and "apply_type_query" are two rows and both are the caller's. Filling one does not
// fill the other, so a query and an application have to set the one that belongs to them.
const OtcRequestDesc<ReqI425>& ReqI425::Desc()
{
    using R = ReqI425;
    // The caller's "prod_code" and "match_no" come back as "instID" and "matchNo" in RspI425. A
    // window that compares question and answer has to pair the members by hand.
    static const OtcRequestDesc<R> desc = {"I425",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"apply_type", &R::apply_type, kCaller},
                                               {"apply_type_query", &R::apply_type_query, kCaller},
                                               {"apply_state", &R::apply_state, kCaller},
                                           }};
    return desc;
}

// Gathers the states of a deal's applications as well as the list of its steps. Several names are
// near twins: "new_storeid" and "new_store_id" are two keys with two members, and so are
// "entr_stat" and "otc_entr_stat". Merging them would lose one of the values.
const OtcAnswerDesc<RspI427>& RspI427::Desc()
{
    using R = RspI427;
    // In the last row key and member differ: "htm_match_flow" on the wire, match_flow in the
    // record. ReadFields uses only the string to look the value up and only the pointer to store
    // it, so the two need not agree. Elsewhere in this table they do, which makes a mistyped key
    // easier to spot.
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"entr_stat", &R::entr_stat},
        {"op_entr_stat", &R::op_entr_stat},
        {"apply_type", &R::apply_type},
        {"apply_stat", &R::apply_stat},
        {"amount", &R::amount},
        {"seat_id", &R::seat_id},
        {"op_member_no", &R::op_member_no},
        {"op_seat_id", &R::op_seat_id},
        {"op_cust_id", &R::op_cust_id},
        {"op_trader_id", &R::op_trader_id},
        {"optionpricetype", &R::optionpricetype},
        {"volume", &R::volume},
        {"weight", &R::weight},
        {"otc_port_operation_flag", &R::otc_port_operation_flag},
        {"otc_port_operation_state", &R::otc_port_operation_state},
        {"otc_confirm_flag", &R::otc_confirm_flag},
        {"new_storeid", &R::new_storeid},
        {"new_varietyid", &R::new_varietyid},
        {"new_store_id", &R::new_store_id},
        {"new_re_store_id", &R::new_re_store_id},
        {"otc_entr_stat", &R::otc_entr_stat},
        {"new_refprice", &R::new_refprice},
        {"new_re_refprice", &R::new_re_refprice},
        {"acct_no", &R::acct_no},
        {"htm_match_flow", &R::match_flow},
    };
    return fields;
}

// The facade names the customer by the gold trading code, whatever the caller put there.
const OtcRequestDesc<ReqI427>& ReqI427::Desc()
{
    using R = ReqI427;
    // The single request that uses kCust. A "cust_id" typed into a query window is thus replaced
    // before sending, and a wish to query another customer can't be met by setting the member. The
    // account row beside it is unset, so the trading code alone identifies the customer.
    static const OtcRequestDesc<R> desc = {"I427",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"start_date", &R::start_date, kCaller},
                                               {"end_date", &R::end_date, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"cef_match_no", &R::cef_match_no, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"cust_id", &R::cust_id, kCust},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"entr_type", &R::entr_type, kCaller},
                                               {"entr_state", &R::entr_state, kCaller},
                                               {"exe_type", &R::exe_type, kCaller},
                                               {"acct_no", &R::acct_no, kNobody},
                                           }};
    // "match_no" and "cef_match_no" are separate filters, and the states are asked for under
    // "entr_type" and "entr_state", whereas the answer has "entr_stat". The missing letter
    // matters, since the keys are matched as whole strings.
    return desc;
}

// Just the flag and a list. For an operation that returns no list the member keeps what it held,
// so a window should not take its contents for a result without knowing which operation it sent.
const OtcAnswerDesc<RspI429>& RspI429::Desc()
{
    using R = RspI429;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag},
        {"htm_sfs_match_list", &R::htm_sfs_match_list},
    };
    return fields;
}

// Applying, confirming and listing go through one table. "apply_flag" and "cmnfirm_flag" are
// separate rows and both the caller's; the second is spelled the same way in "I430", and that
// spelling is what is sent.
const OtcRequestDesc<ReqI429>& ReqI429::Desc()
{
    using R = ReqI429;
    // The new reference prices are "new_ref_price" and "new_remot_ref_price" here, but
    // "new_refprice" and "new_re_refprice" in RspI427. A window that prefills this request from
    // that answer has to map both. "member_no" is the one row left unset.
    static const OtcRequestDesc<R> desc = {"I429",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"member_id", &R::member_id, kCaller},
                                               {"member_no", &R::member_no, kNobody},
                                               {"match_no", &R::match_no, kCaller},
                                               {"begin_date", &R::begin_date, kCaller},
                                               {"end_date", &R::end_date, kCaller},
                                               {"apply_stat", &R::apply_stat, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"new_ref_price", &R::new_ref_price, kCaller},
                                               {"new_remot_ref_price", &R::new_remot_ref_price, kCaller},
                                               {"apply_flag", &R::apply_flag, kCaller},
                                               {"cmnfirm_flag", &R::cmnfirm_flag, kCaller},
                                           }};
    return desc;
}

// "member_no" is the caller's here, though "I429" sends it unset, and the seat has a row of its
// own. With no row for the facade, each of the fourteen values is sent as the window left it.
const OtcRequestDesc<ReqI430>& ReqI430::Desc()
{
    using R = ReqI430;
    // "new_store_id" and "new_re_store_id" match keys of RspI427 letter for letter, so these two
    // can be carried over directly, unlike the prices of "I429". The state filter is "entr_stat"
    // here and "entr_state" in "I427".
    static const OtcRequestDesc<R> desc = {"I430",
                                           {
                                               {"oper_flag", &R::oper_flag, kCaller},
                                               {"begin_date", &R::begin_date, kCaller},
                                               {"end_date", &R::end_date, kCaller},
                                               {"prod_code", &R::prod_code, kCaller},
                                               {"member_no", &R::member_no, kCaller},
                                               {"seat_id", &R::seat_id, kCaller},
                                               {"cust_id", &R::cust_id, kCaller},
                                               {"match_no", &R::match_no, kCaller},
                                               {"entr_stat", &R::entr_stat, kCaller},
                                               {"entr_flag", &R::entr_flag, kCaller},
                                               {"cmnfirm_flag", &R::cmnfirm_flag, kCaller},
                                               {"new_store_id", &R::new_store_id, kCaller},
                                               {"new_re_store_id", &R::new_re_store_id, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                           }};
    // A further code follows the same steps: a record with its members, a table such as this one,
    // and an answer type. PackRequest and UnpackAnswer then serve it without a change, as they
    // work from Desc() alone.
    return desc;
}
