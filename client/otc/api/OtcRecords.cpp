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
constexpr OtcSet kNobody = OtcSet::Nobody;
constexpr OtcSet kOper1 = OtcSet::OperFlag1;
constexpr OtcSet kAcct = OtcSet::AcctNo;
constexpr OtcSet kSerial = OtcSet::Serial;
constexpr OtcSet kBourse = OtcSet::Bourse;

} // namespace

// ---- packet accessors of the table form ---------------------------------------

namespace otcwire {

void Put(CReqPacket& packet, const char* key, const std::string& value) { packet.SetString(key, value); }
void Put(CReqPacket& packet, const char* key, int value) { packet.SetInt(key, value); }
void ReadHead(StrRecord2& answer, const CRspPacket& packet) { UnpackRspMsgOnly(answer, packet); }
void Read(const CRspPacket& packet, const char* key, std::string& value) { packet.GetString(key, value); }
void Read(const CRspPacket& packet, const char* key, int& value) { packet.GetIntByName(key, value); }
void Read(const CRspPacket& packet, const char* key, CAlmRecordSet& value) { packet.GetRecordSet(key, value); }
void Read(const CRspPacket& packet, const char* key, CAlmList& value) { packet.GetListByName(key, value); }

} // namespace otcwire

// ---- answers of more than one code -------------------------------------------

const OtcAnswerDesc<OtcPlainAnswer>& OtcPlainAnswer::Desc()
{
    using R = OtcPlainAnswer;
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag}};
    return fields;
}

const OtcAnswerDesc<RspI402>& RspI402::Desc()
{
    using R = RspI402;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"local_order_no", &R::local_order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

const OtcAnswerDesc<RspI405>& RspI405::Desc()
{
    using R = RspI405;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"order_no", &R::order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

// ---- "I401" public quote maintenance -------------------------------------------

const OtcRequestDesc<ReqI401>& ReqI401::Desc()
{
    using R = ReqI401;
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
    return desc;
}

const OtcAnswerDesc<RspI401>& RspI401::Desc()
{
    using R = RspI401;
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
    return desc;
}

const OtcRequestDesc<ReqI403>& ReqI403::Desc()
{
    using R = ReqI403;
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
    static const OtcAnswerDesc<R> fields = {
        {"local_order_no", &R::local_order_no}, {"order_no", &R::order_no}, {"client_serial_no", &R::client_serial_no}};
    return fields;
}

// ---- "I404" swap inquiry, "I405" its reply -------------------------------------------

const OtcRequestDesc<ReqI404>& ReqI404::Desc()
{
    using R = ReqI404;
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
    return desc;
}

const OtcRequestDesc<ReqI405>& ReqI405::Desc()
{
    using R = ReqI405;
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
    return desc;
}

const OtcAnswerDesc<RspI406>& RspI406::Desc()
{
    using R = RspI406;
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag},
                                            {"order_no", &R::order_no},
                                            {"quote_time", &R::quote_time},
                                            {"client_serial_no", &R::client_serial_no}};
    return fields;
}

const OtcRequestDesc<ReqI407>& ReqI407::Desc()
{
    using R = ReqI407;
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
    return desc;
}

// The option form sets "oper_flag" and "acct_no" itself; the facade adds the bourse.
const OtcRequestDesc<ReqI409>& ReqI409::Desc()
{
    using R = ReqI409;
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
    return desc;
}

// ---- "I410" end an inquiry, "I411" accept or refuse a reply, "I426" withdraw a reply ----

const OtcRequestDesc<ReqI410>& ReqI410::Desc()
{
    using R = ReqI410;
    static const OtcRequestDesc<R> desc = {"I410",
                                           {
                                               {"oper_flag", &R::oper_flag, kOper1},
                                               {"acct_no", &R::acct_no, kAcct},
                                               {"cancel_order_no", &R::cancel_order_no, kCaller},
                                               {"otc_trade_type", &R::otc_trade_type, kCaller},
                                               {"bourse_id", &R::bourse_id, kBourse},
                                           }};
    return desc;
}

const OtcRequestDesc<ReqI411>& ReqI411::Desc()
{
    using R = ReqI411;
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

const OtcAnswerDesc<RspI411>& RspI411::Desc()
{
    using R = RspI411;
    static const OtcAnswerDesc<R> fields = {
        {"oper_flag", &R::oper_flag}, {"match_no", &R::match_no}, {"match_time", &R::match_time}};
    return fields;
}

const OtcRequestDesc<ReqI426>& ReqI426::Desc()
{
    using R = ReqI426;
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

const OtcAnswerDesc<RspI426>& RspI426::Desc()
{
    using R = RspI426;
    static const OtcAnswerDesc<R> fields = {{"oper_flag", &R::oper_flag},
                                            {"order_no", &R::order_no},
                                            {"acct_no", &R::acct_no},
                                            {"local_seq_no", &R::local_seq_no},
                                            {"otc_trade_type", &R::otc_trade_type}};
    return fields;
}
