#pragma once
// Internal to the client: the request and answer records of the OTC codes.
// Each record holds its fields under their wire keys, spelled as on the wire
// ("orignal_order_no", "settle_accouts_type"); its description in
// OtcRecords.cpp lists them in the record's order with who sets them, and
// the one PackRequest and UnpackAnswer of OtcRecordTable.h follow it. Every
// field starts empty or 0; every key goes out on every send.
//
// Adding a code: its records here (deriving OtcRequest / OtcAnswer, with
// Desc() and, on the request, `using Answer`), its description in
// OtcRecords.cpp, its operation on OtcRequestApi, its row in the tests' code
// list, and its answers in the stand-in's answers file and the demo data.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/otc/api/OtcRecordTable.h"

#include <string>

// ---- answers of more than one code -------------------------------------------

// The answer of the codes that return only "oper_flag" ("I410", "I412",
// "I419", "I420", "I424").
struct OtcPlainAnswer : OtcAnswer<OtcPlainAnswer>
{
    int oper_flag = 0;
    static const OtcAnswerDesc<OtcPlainAnswer>& Desc();
};

// A new inquiry's answer ("I402", "I404", "I408").
struct RspI402 : OtcAnswer<RspI402>
{
    int oper_flag = 0;
    std::string local_order_no, client_serial_no;
    static const OtcAnswerDesc<RspI402>& Desc();
};
using RspI404 = RspI402;
using RspI408 = RspI402;

// A reply's answer ("I405", "I407", "I409").
struct RspI405 : OtcAnswer<RspI405>
{
    int oper_flag = 0;
    std::string order_no, client_serial_no;
    static const OtcAnswerDesc<RspI405>& Desc();
};
using RspI407 = RspI405;
using RspI409 = RspI405;
using RspI410 = OtcPlainAnswer;

// ---- "I401" public quote maintenance -------------------------------------------

// oper_flag 1 query, 4 add, 5 cancel one quote or, with every identifying field
// empty, all own quotes.
struct RspI401;
struct ReqI401 : OtcRequest<ReqI401>
{
    using Answer = RspI401;
    int oper_flag = 0;
    std::string client_serial_no, prod_code, option_type, option_delta, bs, period, otc_trade_type,
        option_price_type, price, valid_time, local_order_no, order_no;
    static const OtcRequestDesc<ReqI401>& Desc();
};
struct RspI401 : OtcAnswer<RspI401>
{
    int oper_flag = 0;
    std::string local_order_no, client_serial_no, order_no, exch_date, member_id, acct_no, cust_id, prod_code,
        otc_trade_type, option_delta, bs, period, option_type, otc_price_type, price, bid_valid_time, entr_stat,
        e_term_type, e_branch_id, e_teller_id, e_trader_id, e_exch_time, cancel_flag, c_term_type, c_teller_id,
        c_trader_id, c_exch_time, remaining_time;
    CAlmRecordSet htm_open_price_list;
    static const OtcAnswerDesc<RspI401>& Desc();
};

// ---- "I402" spot or forward inquiry, "I403" its reply ----------------------------

struct ReqI402 : OtcRequest<ReqI402>
{
    using Answer = RspI402;
    int oper_flag = 0;
    std::string client_serial_no, acct_no, list_counter_member_id, bs, otc_trade_type, trade_init_mode, prod_code;
    int volume = 0;
    std::string price, forward_price, period, due_date, settle_accouts_type, liqu_type, ref_price_type,
        ref_price_date, ref_price_up_down, ref_price, other_ref_price_info, orignal_order_no, local_order_no2, remark,
        valid_time, stor_id, bourse_id, trade_purpose_no;
    static const OtcRequestDesc<ReqI402>& Desc();
};

struct RspI403 : OtcAnswer<RspI403>
{
    int oper_flag = 0; // not read from the answer
    std::string local_order_no, order_no, client_serial_no;
    static const OtcAnswerDesc<RspI403>& Desc();
};
struct ReqI403 : OtcRequest<ReqI403>
{
    using Answer = RspI403;
    int oper_flag = 0;
    std::string trade_init_mode, otc_trade_type, prod_code, acct_no, counter_member_id, counter_trader_id,
        counter_cust_id, order_no, local_seq_no, valid_time, volume, price, forward_point, trade_purpose_no,
        bourse_id;
    static const OtcRequestDesc<ReqI403>& Desc();
};

// ---- "I404" swap inquiry, "I405" its reply -------------------------------------------

struct ReqI404 : OtcRequest<ReqI404>
{
    using Answer = RspI404;
    int oper_flag = 0;
    std::string client_serial_no, acct_no, list_counter_member_id, otc_trade_type, trade_init_mode, prod_code, price,
        settle_accouts_type, liqu_type, bs;
    int volume = 0;
    std::string forward_point, period, due_date, ref_price_type, ref_price_up_down, ref_price_date,
        other_ref_price_info, ref_price, remark, orignal_order_no, local_order_no2, valid_time, stor_id,
        remote_forward_point, remote_period, remote_due_date, remote_ref_price_type, remote_ref_price_up_down,
        remote_ref_price_date, remote_other_ref_price_info, remote_ref_price, remote_stor_id, bourse_id,
        trade_purpose_no;
    static const OtcRequestDesc<ReqI404>& Desc();
};

struct ReqI405 : OtcRequest<ReqI405>
{
    using Answer = RspI405;
    int oper_flag = 0;
    std::string acct_no, order_no, local_seq_no, price, volume, forward_point, remote_forward_point, valid_time,
        trade_init_mode, counter_member_id, counter_trader_id, counter_cust_id, otc_trade_type, prod_code,
        trade_purpose_no, bourse_id;
    static const OtcRequestDesc<ReqI405>& Desc();
};

// ---- "I406" lending inquiry, "I407" its reply --------------------------------------

struct RspI406 : OtcAnswer<RspI406>
{
    int oper_flag = 0;
    std::string order_no, quote_time, client_serial_no;
    static const OtcAnswerDesc<RspI406>& Desc();
};
struct ReqI406 : OtcRequest<ReqI406>
{
    using Answer = RspI406;
    int oper_flag = 0;
    std::string client_serial_no, acct_no, list_counter_member_id, lend_type, bef_match_no, bs, trade_init_mode,
        otc_trade_type, prod_code;
    int volume = 0;
    std::string base_price, interest_type, period, due_date, pay_date, liqu_type, annualrate, stor_id, remark;
    int valid_time = 0;
    std::string orignal_order_no, local_order_no2, trade_purpose_no, bourse_id;
    static const OtcRequestDesc<ReqI406>& Desc();
};

struct ReqI407 : OtcRequest<ReqI407>
{
    using Answer = RspI407;
    int oper_flag = 0;
    std::string acct_no, trade_init_mode, otc_trade_type, order_no, local_req_no, local_seq_no, prod_code, bs,
        volume, annual_rate, base_price, stor_id;
    int valid_time = 0;
    std::string counter_member_id, counter_trader_id, counter_cust_id, trade_purpose_no, bourse_id;
    static const OtcRequestDesc<ReqI407>& Desc();
};

// ---- "I408" option inquiry, "I409" its reply ----------------------------------------

struct ReqI408 : OtcRequest<ReqI408>
{
    using Answer = RspI408;
    int oper_flag = 0;
    std::string client_serial_no, acct_no, list_counter_member_id, bs, trade_init_mode, otc_trade_type, prod_code,
        option_type, exe_type;
    int volume = 0;
    std::string price, period, settle_accouts_date, exe_date, option_money, settle_accouts_type, ref_price_type,
        ref_price_up_down, remark, valid_time, orignal_order_no, local_order_no2, source, stor_id, trade_purpose_no,
        bourse_id;
    static const OtcRequestDesc<ReqI408>& Desc();
};

struct ReqI409 : OtcRequest<ReqI409>
{
    using Answer = RspI409;
    int oper_flag = 0;
    std::string client_serial_no, trade_side, acct_no, order_no, volume, option_money, valid_time, otc_trade_type,
        trade_init_mode, prod_code, counter_member_id, counter_trader_id, counter_cust_id, bs, local_seq_no, period,
        exe_date, settle_accouts_type, ref_price_type, ref_price_up_down, option_type, exe_type,
        settle_accouts_date, remark, orignal_order_no, local_order_no2, trade_purpose_no, bourse_id;
    static const OtcRequestDesc<ReqI409>& Desc();
};

// ---- "I410" end an inquiry, "I411" accept or refuse a reply, "I426" withdraw a reply ----

struct ReqI410 : OtcRequest<ReqI410>
{
    using Answer = RspI410;
    int oper_flag = 0;
    std::string acct_no, cancel_order_no, otc_trade_type, bourse_id;
    static const OtcRequestDesc<ReqI410>& Desc();
};

struct RspI411 : OtcAnswer<RspI411>
{
    int oper_flag = 0;
    std::string match_no, match_time;
    static const OtcAnswerDesc<RspI411>& Desc();
};
// otc_port_operation_flag "1" accepts the reply, "0" refuses it.
struct ReqI411 : OtcRequest<ReqI411>
{
    using Answer = RspI411;
    int oper_flag = 0;
    std::string acct_no, counter_member_id, counter_trader_id, counter_cust_id, order_no, local_seq_no,
        otc_trade_type, otc_port_operation_flag, bourse_id;
    static const OtcRequestDesc<ReqI411>& Desc();
};

struct RspI426 : OtcAnswer<RspI426>
{
    int oper_flag = 0;
    std::string order_no, acct_no, local_seq_no, otc_trade_type;
    static const OtcAnswerDesc<RspI426>& Desc();
};
struct ReqI426 : OtcRequest<ReqI426>
{
    using Answer = RspI426;
    int oper_flag = 0;
    std::string order_no, acct_no, local_seq_no, otc_trade_type, bourse_id;
    static const OtcRequestDesc<ReqI426>& Desc();
};
