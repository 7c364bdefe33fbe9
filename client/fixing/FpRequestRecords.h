#pragma once
// Internal to the client: the request and answer records of the nine
// fixing-price transactions, with their packers and unpackers. The pair text
// writes a packet's fields in key order, so the order here carries no meaning
// on the wire. "bourse_id" and "sys_trade_no" are filled by the packers from
// the session whatever the record holds.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

// ---- F000 server time -----------------------------------------------------
struct ReqF000
{
    int32_t oper_flag = 2;
};
struct RspF000 : StrRecord2
{
    int32_t oper_flag = 0;
    std::string server_time; // "yyyyMMdd-hh:mm:ss.zzz"
};

// ---- F003 game information -------------------------------------------------
struct ReqF003
{
    int32_t oper_flag = 1;
    std::string prod_code;
    std::string game_id;
    std::string game_name;
    std::string game_start_time;
    std::string is_settle_price;
    std::string control_type;
    int32_t open_continue_time = 0;
    int32_t refprice_start_continue_time = 0;
    int32_t refprice_end_continue_time = 0;
    int32_t first_mr_start_continue_time = 0;
    int32_t first_mr_end_continue_time = 0;
    int32_t other_mr_start_continue_time = 0;
    int32_t other_mr_end_continue_time = 0;
    int32_t other_fr_start_continue_time = 0;
    int32_t other_fr_end_continue_time = 0;
};
struct RspF003 : StrRecord2
{
    int32_t oper_flag = 0;
    CAlmRecordSet htm_fp_round;
};

// ---- F301 reference price ---------------------------------------------------
struct ReqF301
{
    int32_t oper_flag = 1; // 1 query, 2 report
    std::string exch_date;
    std::string member_id;
    std::string acct_no;
    std::string prod_code;
    std::string game_id;
    std::string report_price;
    std::string report_teller_id;
    // Kept by the caller, not sent.
    std::string report_term_type;
    std::string report_time;
    std::string stat;
};
struct RspF301 : StrRecord2
{
    int32_t oper_flag = 0;
    // prod_code, game_id, serial_no, exch_date, member_id, acct_no,
    // report_price, report_term_type, report_teller_id, report_time, stat
    CAlmRecordSet htm_refprice_info;
};

// ---- F302 fixing prices -----------------------------------------------------
struct ReqF302
{
    int32_t oper_flag = 1;
    std::string exch_date;
    std::string prod_code;
};
struct RspF302 : StrRecord2
{
    int32_t oper_flag = 0;
    std::string fp_price;
    std::string is_settle_price;
    CAlmRecordSet htm_fp_price; // prod_code, game_id, init_price, fp_price
};

// ---- F401 buy and F402 sell declarations ------------------------------------
struct ReqF401
{
    int32_t oper_flag = 1;
    std::string client_serial_no;
    std::string acct_no;
    std::string bourse_id;    // written by the packer
    std::string sys_trade_no; // written by the packer
    std::string trade_purpose_no;
    std::string prod_code;
    std::string market_id;
    std::string bs;
    int32_t entr_amount = 0;
    std::string order_send_type;
    std::string order_type; // "1" increase, "2" decrease
    std::string game_id;
    std::string round_id;
    std::string price;
    std::string client_serial_no_all; // F401 only, always sent (empty)
    std::string ip;
    std::string mac;
};
// F402 has the F401 keys without "client_serial_no_all".
struct ReqF402 : ReqF401
{
};
struct RspF401 : StrRecord2
{
    int32_t oper_flag = 0;
    std::string client_serial_no;
    std::string local_order_no;
    std::string order_no;
};

// ---- F405 cancel all declarations of a side ----------------------------------
struct ReqF405
{
    int32_t oper_flag = 1;
    std::string acct_no;
    std::string bourse_id;
    std::string sys_trade_no;
    std::string prod_code;
    std::string bs;
    std::string ip;
    std::string mac;
};
struct RspF405 : StrRecord2
{
};

// ---- F406 declaration keeping -------------------------------------------------
struct ReqF406
{
    int32_t oper_flag = 3; // 1 on, 2 off, 3 query
    std::string acct_no;
    std::string bourse_id;
    std::string sys_trade_no;
    std::string trade_purpose_no;
    std::string prod_code;
    std::string exch_date;
    std::string member_id;
    std::string game_id;
};
struct RspF406 : StrRecord2
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string operation_type;
    std::string acct_no;
    std::string member_id;
    std::string prod_code;
    std::string game_id;
    CAlmRecordSet alm_info; // first row "operation_type": "1" on, "2" off
};

// ---- F407 order flow and declaration statistics ------------------------------
struct ReqF407
{
    int32_t oper_flag = 1; // 1 order flow, 2 statistics
    std::string acct_no;
    std::string bourse_id;
    std::string sys_trade_no;
    std::string trade_purpose_no;
    std::string ProdCode;
    std::string MemberID;
    std::string GameID;
};
struct RspF407 : StrRecord2
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string operation_type;
    std::string acct_no;
    std::string member_id;
    std::string prod_code;
    std::string RoundID;
    std::string buyOrSell;
    std::string price;
    std::string quantity;
    std::string applyTime;
    std::string status;
    std::string OrderNo;
    std::string LocalOrderNo;
    std::string rspCode;
    std::string cashFrozen;
    std::string rspMsg;
    std::string MR_BUY_AMOUNT;
    std::string MR_SELL_AMOUNT;
    std::string FR_BUY_AMOUNT;
    std::string FR_SELL_AMOUNT;
    CAlmList htm_orderInfoData; // one child per row, items by position
};

void PackRequest(const ReqF000& req, CReqPacket& packet);
void PackRequest(const ReqF003& req, CReqPacket& packet);
void PackRequest(const ReqF301& req, CReqPacket& packet);
void PackRequest(const ReqF302& req, CReqPacket& packet);
void PackRequest(const ReqF405& req, CReqPacket& packet);
void PackRequest(const ReqF406& req, CReqPacket& packet);
void PackRequest(const ReqF407& req, CReqPacket& packet);
void PackRequest(const ReqF401& req, CReqPacket& packet);
void PackRequest(const ReqF402& req, CReqPacket& packet);

void UnpackAnswer(RspF000& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF003& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF301& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF302& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF401& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF405& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF406& answer, const CRspPacket& rsp);
void UnpackAnswer(RspF407& answer, const CRspPacket& rsp);
