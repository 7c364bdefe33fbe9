#pragma once
// Internal to the client: the request and answer records of the six gold
// ETF transactions. Every field is a text, as it travels, except oper_flag; a
// new record holds empty texts and a zero oper_flag. Which key each field
// travels under and who fills it is the record's table (Table(), written in
// EtfRecords.cpp); Encode and Decode walk it. A request packet lists its pairs in key order,
// so the order of the members carries no meaning on the wire.
//
//   4510 fund information      ReqEtfFundInfo  -> RspEtfFundInfo
//   4530 binding (1 query, 2 bind, 3 unbind)  ReqEtfBind -> RspEtfBind
//   4550 subscription (认购)    ReqEtfSubscribe -> RspEtfTrade
//   4551 purchase (申购)        ReqEtfTrade     -> RspEtfTrade
//   4552 redemption (赎回)      ReqEtfRedeem    -> RspEtfTrade
//   4553 trade flow            ReqEtfTradeFlow -> RspEtfTradeFlow

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"
#include "client/etf/EtfRecordTable.h"
#include "client/ui/EtfFundInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- 4510 fund information ----------------------------------------------------
// No contract codes: the request has no inst_code1 to inst_code5.
struct ReqEtfFundInfo
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string etf_id;
    std::string etf_name;
    std::string prod_code1;
    std::string day_cash_balance1;
    std::string last_cash_balance1;
    std::string prod_code2;
    std::string day_cash_balance2;
    std::string last_cash_balance2;
    std::string prod_code3;
    std::string day_cash_balance3;
    std::string last_cash_balance3;
    std::string prod_code4;
    std::string day_cash_balance4;
    std::string last_cash_balance4;
    std::string prod_code5;
    std::string day_cash_balance5;
    std::string last_cash_balance5;
    std::string min_exch_volumn;
    std::string min_exch_weight;
    std::string day_subscription_limit;
    std::string day_redemption_limit;
    std::string subs_rede_flag;
    std::string weight_of_share;
    std::string start_subscription_date;
    std::string end_subscription_date;
    std::string confirm_subscription_date;
    std::string etf_sub_state;

    static const EtfRequestTable<ReqEtfFundInfo>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

// The answer's single fields are those of one fund, its date under
// "exch_date" (kept in c_date); nobody reads them. The funds are the rows of
// htm_result, with "c_date".
struct RspEtfFundInfo : StrRecord2, EtfFundInfo
{
    int32_t oper_flag = 0;
    CAlmRecordSet htm_result;

    static const std::vector<EtfField<RspEtfFundInfo>>& Table();
    void Decode(const CRspPacket& rsp) { DecodeEtfRecord(*this, rsp); }
};

// ---- 4530 binding -----------------------------------------------------------------
struct ReqEtfBind
{
    int32_t oper_flag = 0;  // 1 query, 2 bind, 3 unbind
    std::string branch_id;
    std::string acct_no;
    std::string etf_id;
    std::string acct_stock_no;  // securities account
    std::string deposit_unit;   // trading unit at the securities firm
    std::string etf_bind_flag;  // "2" with a bind, "3" with an unbind

    static const EtfRequestTable<ReqEtfBind>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

struct RspEtfBind : StrRecord2
{
    int32_t oper_flag = 0;
    std::string acct_no;
    std::string cust_name;
    std::string etf_id;
    std::string acct_stock_no;
    std::string etf_bind_flag;
    std::string etf_bind_rsp_code;  // "RSP000000": the application was accepted
    std::string etf_bind_rsp_msg;   // the server's reason otherwise
    std::string deposit_unit;
    // etf_id, acct_stock_no, deposit_unit, etf_bind_flag, acct_no, cust_name
    CAlmRecordSet htm_bind_list;

    static const std::vector<EtfField<RspEtfBind>>& Table();
    void Decode(const CRspPacket& rsp) { DecodeEtfRecord(*this, rsp); }
};

// ---- 4550 subscription, 4551 purchase, 4552 redemption -------------------------------
// Weights in grams, one product code and weight per component contract.
struct ReqEtfSubscribe
{
    std::string acct_no;
    std::string etf_id;
    std::string acct_stock_no;
    std::string deposit_unit;
    std::string prod_code1;
    std::string weight1;
    std::string prod_code2;
    std::string weight2;
    std::string prod_code3;
    std::string weight3;
    std::string prod_code4;
    std::string weight4;
    std::string prod_code5;
    std::string weight5;
    std::string total_weight;
    std::string total_volume;
    std::string sys_trade_no;  // the facade: the login user id
    std::string bourse_id;     // the facade: "01"
    std::string trade_purpose_no;
    std::string mac;           // the facade
    std::string ip;            // the facade

    static const EtfRequestTable<ReqEtfSubscribe>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

// A purchase carries the subscription's fields, its trade kind and oper_flag.
struct ReqEtfTrade : ReqEtfSubscribe
{
    int32_t oper_flag = 0;  // the facade: always 0
    std::string b_etf_trade_type;

    static const EtfRequestTable<ReqEtfTrade>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

struct ReqEtfRedeem
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string acct_no;
    std::string etf_id;
    std::string acct_stock_no;
    std::string deposit_unit;
    std::string total_volume;  // shares
    std::string trade_purpose_no;
    std::string sys_trade_no;  // the facade
    std::string bourse_id;     // the facade
    std::string mac;           // the facade
    std::string ip;            // the facade

    static const EtfRequestTable<ReqEtfRedeem>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

struct RspEtfTrade : StrRecord2
{
    std::string acct_no;
    std::string etf_id;
    std::string local_serial_no;  // the serial number the application was taken under

    static const std::vector<EtfField<RspEtfTrade>>& Table();
    void Decode(const CRspPacket& rsp) { DecodeEtfRecord(*this, rsp); }
};

// ---- 4553 trade flow ---------------------------------------------------------------
struct ReqEtfTradeFlow
{
    std::string b_etf_trade_type;  // "" every kind
    std::string acct_no;           // the facade: the session's trading code
    std::string etf_id;            // "" every fund
    std::string acct_type;
    std::string branch_id;         // the facade: the session's branch id
    std::string grade_id;

    static const EtfRequestTable<ReqEtfTradeFlow>& Table();
    void Encode(CReqPacket& packet) const { EncodeEtfRecord(*this, packet); }
};

struct RspEtfTradeFlow : StrRecord2
{
    std::string exch_date;
    std::string b_etf_trade_type;
    std::string acct_no;
    std::string etf_id;
    std::string acct_stock_no;
    std::string deposit_unit;
    std::string prod_code1;
    std::string inst_code1;
    std::string weight1;
    std::string prod_code2;
    std::string inst_code2;
    std::string weight2;
    std::string prod_code3;
    std::string inst_code3;
    std::string weight3;
    std::string prod_code4;
    std::string inst_code4;
    std::string weight4;
    std::string prod_code5;
    std::string inst_code5;
    std::string weight5;
    std::string total_weight;
    std::string total_volume;
    std::string b_real_exch_fare;
    std::string m_real_exch_fare;
    std::string real_case_bal;
    std::string local_serial_no;
    std::string b_serial_no;
    std::string trade_state;
    CAlmRecordSet htm_result;  // one row per trade, the fields above by name

    static const std::vector<EtfField<RspEtfTradeFlow>>& Table();
    void Decode(const CRspPacket& rsp) { DecodeEtfRecord(*this, rsp); }
};

// The send template's hooks for every ETF record: its own encoder and decoder.
template <typename R>
auto PackRequest(const R& request, CReqPacket& packet) -> decltype(request.Encode(packet))
{
    request.Encode(packet);
}
template <typename R>
auto UnpackAnswer(R& answer, const CRspPacket& rsp) -> decltype(answer.Decode(rsp))
{
    answer.Decode(rsp);
}

// Fills the fund from row `row` of a fund table; a field the row lacks stays empty.
void ReadFundRow(const CAlmRecordSet& records, size_t row, EtfFundInfo& fund);
