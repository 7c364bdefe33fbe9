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
    // A refused add names the refused quote and its reason ("fail_info") in
    // row 0 of its list.
    static constexpr bool kKeepsRefusedAnswer = true;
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

// ---- "I101" OTC instruments, "I111" reference query, "I301" periods, "I501" curves ----

struct RspI101 : OtcAnswer<RspI101>
{
    int oper_flag = 0;
    std::string prod_code, prod_name, market_id, otc_trade_type, variety_type, variety_id, tick, reftick, price_unit,
        price_unit_ref, weight_unit, inst_unit, min_hand, max_hand, endorse_prod_code, ref_price_type,
        settle_accouts_type, liqu_type, target_prode_code, exe_type, end_time, day, active_flag, inst_stat;
    CAlmRecordSet htm_prodcode;
    static const OtcAnswerDesc<RspI101>& Desc();
};
// Sent by the instrument list with oper_flag 1 and nothing else: all instruments.
struct ReqI101 : OtcRequest<ReqI101>
{
    using Answer = RspI101;
    int oper_flag = 0;
    std::string prod_code, prod_name, market_id, variety_type, variety_id, tick, lend_refTick, opt_reftick, exch_unit,
        measure_unit;
    int min_hand = 0;
    int max_hand = 0;
    std::string active_flag, inst_stat, otc_trade_type, endorse_prod_code, ref_price_type, settle_accouts_type,
        liqu_type, starget_prode_code, exe_type, end_time, day, price_unit;
    static const OtcRequestDesc<ReqI101>& Desc();
};

struct RspI111 : OtcAnswer<RspI111>
{
    int oper_flag = 0;
    std::string clientID, clientAbbr, clientEabbr, seatID, traderID, traderName;
    CAlmRecordSet htm;
    std::string acctNo;
    static const OtcAnswerDesc<RspI111>& Desc();
};
// oper_flag: 1 counterparty customer, 2 seats, 3 traders of a seat, 4 members,
// 5 brokers, 7 the own trader.
struct ReqI111 : OtcRequest<ReqI111>
{
    using Answer = RspI111;
    int oper_flag = 0;
    std::string clientID, seatID, acct_no;
    static const OtcRequestDesc<ReqI111>& Desc();
};

struct RspI301 : OtcAnswer<RspI301>
{
    int oper_flag = 0;
    CAlmRecordSet htm; // "otc_trade_type", "period", "period_date"
    static const OtcAnswerDesc<RspI301>& Desc();
};
struct ReqI301 : OtcRequest<ReqI301>
{
    using Answer = RspI301;
    int oper_flag = 0;
    std::string trade_date, otc_trade_type, period;
    static const OtcRequestDesc<ReqI301>& Desc();
};

struct RspI501 : OtcAnswer<RspI501>
{
    CAlmRecordSet htm_priceCurveDateAuQry;
    static const OtcAnswerDesc<RspI501>& Desc();
};
// curve_type "1" forward prices of instID, "3" implied volatilities (instID empty).
struct ReqI501 : OtcRequest<ReqI501>
{
    using Answer = RspI501;
    int oper_flag = 0;
    std::string instID, curve_type, beginDate, endDate;
    static const OtcRequestDesc<ReqI501>& Desc();
};

// ---- "I412" to "I417" offline registration ------------------------------------------

using RspI412 = OtcPlainAnswer;
struct ReqI412 : OtcRequest<ReqI412>
{
    using Answer = RspI412;
    int oper_flag = 0;
    std::string acct_no, match_no, otc_trade_type;
    static const OtcRequestDesc<ReqI412>& Desc();
};

struct RspI413 : OtcAnswer<RspI413>
{
    int oper_flag = 0;
    CAlmRecordSet otc_matchTicketInfo_data;
    static const OtcAnswerDesc<RspI413>& Desc();
};
// otc_confirm_flag "1" confirms the registration, "0" rejects it.
struct ReqI413 : OtcRequest<ReqI413>
{
    using Answer = RspI413;
    int oper_flag = 0;
    std::string exch_date, member_id, cust_id, acct_no, match_no, otc_confirm_flag, otc_trade_type;
    static const OtcRequestDesc<ReqI413>& Desc();
};

struct RspI414 : OtcAnswer<RspI414>
{
    int oper_flag = 0;
    std::string exch_date, member_id, acct_no, cust_id, match_no, cust_confirm_state, member_confirm_state,
        sge_confirm_state;
    CAlmRecordSet confirm_order_list;
    static const OtcAnswerDesc<RspI414>& Desc();
};
// oper_flag 1 the member confirms or rejects; 2, 3, 4 list spot/forward/swap,
// lending, option registrations.
struct ReqI414 : OtcRequest<ReqI414>
{
    using Answer = RspI414;
    int oper_flag = 0;
    std::string exch_date, member_id, cust_id, acct_no, match_no, otc_confirm_flag, otc_trade_type, prod_code,
        registe_state;
    static const OtcRequestDesc<ReqI414>& Desc();
};

// The answer of the three registrations ("I415", "I416", "I417").
struct RspI415 : OtcAnswer<RspI415>
{
    int oper_flag = 0;
    std::string client_serial_no, local_req_no, match_no, quote_time;
    static const OtcAnswerDesc<RspI415>& Desc();
};
struct ReqI415 : OtcRequest<ReqI415>
{
    using Answer = RspI415;
    int oper_flag = 0;
    std::string client_serial_no, exch_date, member_id, cust_id, acct_no, counter_member_id, counter_cust_id,
        counter_trader_id, trader_id, counter_member_no, broker_id, counter_broker_id, prod_code, otc_trade_type,
        settle_accouts_type, liqu_type, trade_base_field_type, bs, price, period, due_date, volume, ref_price_type,
        ref_price_date, ref_price_up_down, ref_price, other_ref_price_info, remote_price, remote_period,
        remote_due_date, remote_ref_price_type, remote_ref_price_date, remote_ref_price_up_down, remote_ref_price,
        remote_other_ref_price_info, remark, create_date, stor_id, remote_stor_id, counter_acct_no;
    static const OtcRequestDesc<ReqI415>& Desc();
};
// The entry form sets "oper_flag" 1 and "acct_no" itself.
struct ReqI416 : OtcRequest<ReqI416>
{
    using Answer = RspI415;
    int oper_flag = 0;
    std::string client_serial_no, exch_date, member_id, cust_id, acct_no, member_no, counter_member_id,
        counter_cust_id, trader_id, counter_trader_id, broker_id, counter_broker_id, exe_type, counter_member_no,
        option_type, otc_trade_type, prod_code;
    int volume = 0;
    std::string period, price, settle_accout_date, option_money, settle_accouts_type, ref_price_type,
        ref_price_up_down, remark, create_date, bs, stor_id, counter_acct_no;
    static const OtcRequestDesc<ReqI416>& Desc();
};
struct ReqI417 : OtcRequest<ReqI417>
{
    using Answer = RspI415;
    int oper_flag = 0;
    std::string client_serial_no, exch_date, member_id, cust_id, prod_code, acct_no, bs, counter_member_id,
        counter_cust_id, counter_trader_id, counter_member_no, member_no, trader_id, broker_id, counter_broker_id,
        otc_trade_type;
    int volume = 0;
    std::string base_price, interest_type, period, due_date, pay_date, liqu_type, annual_rate, interest, stor_id,
        remark, create_date, counter_acct_no;
    static const OtcRequestDesc<ReqI417>& Desc();
};

// ---- "I418" to "I430" post-trade applications and the deal query ---------------------

struct RspI418 : OtcAnswer<RspI418>
{
    int oper_flag = 0;
    std::string exch_date, member_id, counter_member_id, cust_id, counter_cust_id, cancel_flag, match_no;
    CAlmRecordSet cancel_order_list;
    static const OtcAnswerDesc<RspI418>& Desc();
};
// oper_flag 1 a spot/forward/swap deal, 2 a lending deal; cancel_flag "1"
// applies, "2" withdraws the own application.
struct ReqI418 : OtcRequest<ReqI418>
{
    using Answer = RspI418;
    int oper_flag = 0;
    std::string match_no, exch_date, member_id, counter_member_id, cust_id, counter_cust_id, acct_no,
        otc_port_operation_flag, cancel_flag, start_date, end_date, otc_trade_type, apply_state, other_apply_state;
    static const OtcRequestDesc<ReqI418>& Desc();
};

struct ReqI419 : OtcRequest<ReqI419>
{
    using Answer = OtcPlainAnswer;
    int oper_flag = 0;
    std::string match_no, exch_date, member_id, cust_id, acct_no, broker_id, broker_abbr, broker_en_abbr, state,
        cfets_match_no;
    static const OtcRequestDesc<ReqI419>& Desc();
};

// oper_flag 2 applies for exercise, 3 synchronises.
struct ReqI420 : OtcRequest<ReqI420>
{
    using Answer = OtcPlainAnswer;
    int oper_flag = 0;
    std::string match_no, prod_code, member_id, cust_id, op_member_id, op_cust_id, start_date, end_date, exe_type,
        acct_no;
    static const OtcRequestDesc<ReqI420>& Desc();
};

struct RspI421 : OtcAnswer<RspI421>
{
    int oper_flag = 0;
    std::string matchNo, orderNo, publicOfferFlag, applyDate, tradeDate, tradeTime, applyTime, memberID, seatID,
        traderID, clientID, clientAbbr, clientEabbr, brokerID, clientBrokerID, source, buyerRole,
        otcPortOperationState, opmemberID, opseatID, optraderID, opclientID, opclientAbbr, opclientEabbr, opbrokerID,
        opclientBrokerID, opsource, opbuyerRole, opotcPortOperationState, instID, tradeOrRegiste, optionType,
        exeType, instUnit, tradeVolume, OTCstdWeight, period, priceUnit, price, exeDate, endTime,
        actualExerciseDate, day, SettleAccountsDate, actualInterestDate, optionMoney, optionPaymentState,
        optionPaymentClearInfo, optionPayDate, actualOptionPayDate, closPositionAmount, closPositionPaymentState,
        closOptionPaymentClearInfo, closOptionPayDate, actualClosOptionPayDate, exerciseRegNO, settleAccoutsType,
        refPriceType, refPriceUpDown, remark, otcMatchTicketState, optionExerciseStatus, feeingState, accountDate,
        closFeeingState, closFeeingDate, warehouseID;
    CAlmList almitem_matchno;
    static const OtcAnswerDesc<RspI421>& Desc();
};
// oper_flag 1 synchronises, 2 the own application, 3 the answer to the
// counterparty's; opt_cov_flag "1" apply, "2" withdraw, "3" agree, "4" refuse.
struct ReqI421 : OtcRequest<ReqI421>
{
    using Answer = RspI421;
    int oper_flag = 0;
    std::string match_no, cust_id, member_id, prod_code, exch_date, end_exch_date, opt_cov_stat_qry, opt_cov_flag,
        clos_position_amount;
    static const OtcRequestDesc<ReqI421>& Desc();
};

struct RspI422 : OtcAnswer<RspI422>
{
    int oper_flag = 0;
    CAlmList almitem_matchno;
    std::string match_no, exch_date, acct_no, member_id, counter_member_id, cust_id, counter_cust_id, new_stor_id,
        new_variety_id, return_ware_type, otc_trade_type, prod_cod, base_price, interest_type, period, due_date,
        pay_date, annualrate, remark, source, modify_state, otc_confirm_flag, back_stor_id, variety_id;
    static const OtcAnswerDesc<RspI422>& Desc();
};
// oper_flag 1 the own application, 2 synchronises, 3 the answer to the
// counterparty's; otc_port_operation_flag "1" apply, "2" withdraw (own),
// "0" agree, "1" refuse (answer).
struct ReqI422 : OtcRequest<ReqI422>
{
    using Answer = RspI422;
    int oper_flag = 0;
    std::string match_no, exch_date, member_id, cust_id, acct_no, otc_port_operation_flag, entr_stat, variety_id,
        stor_id, start_date, end_date, prod_code;
    static const OtcRequestDesc<ReqI422>& Desc();
};

struct ReqI424 : OtcRequest<ReqI424>
{
    using Answer = OtcPlainAnswer;
    int oper_flag = 0;
    std::string match_no, member_id, cust_id;
    static const OtcRequestDesc<ReqI424>& Desc();
};

struct RspI425 : OtcAnswer<RspI425>
{
    int oper_flag = 0;
    std::string otcPortOperationState, matchNo, memberID, seatID, clientID, traderID, otcTradeType, instID, buyOrSell,
        intAcctApplyType, tradeVolume, otcTradeWeight, optionPriceType, price, refPrice, settleAccoutsType, amount;
    CAlmRecordSet htm_otc_match_ticket;
    static const OtcAnswerDesc<RspI425>& Desc();
};
// oper_flag 1 declares a default, 2 withdraws the declaration, 3 synchronises.
struct ReqI425 : OtcRequest<ReqI425>
{
    using Answer = RspI425;
    int oper_flag = 0;
    std::string match_no, prod_code, cust_id, member_id, apply_type, apply_type_query, apply_state;
    static const OtcRequestDesc<ReqI425>& Desc();
};

struct RspI427 : OtcAnswer<RspI427>
{
    int oper_flag = 0;
    std::string entr_stat, op_entr_stat, apply_type, apply_stat, amount, seat_id, op_member_no, op_seat_id, op_cust_id,
        op_trader_id, optionpricetype, volume, weight, otc_port_operation_flag, otc_port_operation_state,
        otc_confirm_flag, new_storeid, new_varietyid, new_store_id, new_re_store_id, otc_entr_stat, new_refprice,
        new_re_refprice, acct_no;
    CAlmRecordSet match_flow; // "htm_match_flow"
    static const OtcAnswerDesc<RspI427>& Desc();
};
// oper_flag: the query kind, 1 to 11. The request key is "entr_state", the
// answer's "entr_stat".
struct ReqI427 : OtcRequest<ReqI427>
{
    using Answer = RspI427;
    int oper_flag = 0;
    std::string start_date, end_date, match_no, cef_match_no, member_id, cust_id, prod_code, otc_trade_type,
        entr_type, entr_state, exe_type, acct_no;
    static const OtcRequestDesc<ReqI427>& Desc();
};

// The answer of "I429" and "I430".
struct RspI429 : OtcAnswer<RspI429>
{
    int oper_flag = 0;
    CAlmRecordSet htm_sfs_match_list;
    static const OtcAnswerDesc<RspI429>& Desc();
};
// oper_flag 1 synchronises, 2 the own application ("apply_flag" "1" apply,
// "2" withdraw), 3 the answer to the counterparty's ("cmnfirm_flag" "0"
// agree, "1" refuse).
struct ReqI429 : OtcRequest<ReqI429>
{
    using Answer = RspI429;
    int oper_flag = 0;
    std::string cust_id, member_id, member_no, match_no, begin_date, end_date, apply_stat, prod_code, new_ref_price,
        new_remot_ref_price, apply_flag, cmnfirm_flag;
    static const OtcRequestDesc<ReqI429>& Desc();
};
// As "I429", with "entr_flag" for the own application.
struct ReqI430 : OtcRequest<ReqI430>
{
    using Answer = RspI429;
    int oper_flag = 0;
    std::string begin_date, end_date, prod_code, member_no, seat_id, cust_id, match_no, entr_stat, entr_flag,
        cmnfirm_flag, new_store_id, new_re_store_id, otc_trade_type;
    static const OtcRequestDesc<ReqI430>& Desc();
};
