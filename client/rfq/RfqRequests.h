// Internal: the margin-RFQ transactions R101 to R427, their request and answer
// records with the encoders and decoders, and the facade RfqApi whose request
// functions send them. Every request travels through the typed-request
// template of the communication core.
#pragma once

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

// ---- R101: RFQ instruments --------------------------------------------------
struct ReqR101
{
    int32_t oper_flag = 1;
    int32_t instno = 0;
    std::string instid, instname, marketno, varietytype, varietyid, instunit, fdtick, swaptic, regtic, maxhand,
        minhand, instopenflag, refprice;
};
struct RspR101 : StrRecord2
{
    CAlmRecordSet htm_agreement_mag;
};

// ---- R401: RFQ order ---------------------------------------------------------
struct ReqR401
{
    int32_t oper_flag = 0;
    std::string order_no, client_serial_no, acct_no, sys_trade_no, rfqtradetype, farduedate, farternorname, instno,
        instid, bs, duedate, ternorname, entr_price;
    int32_t entr_amount = 0;
    std::string cancel_flag, isClickMatch, bourse_id, trade_purpose_no, ip, mac;
};
struct RspR401 : StrRecord2
{
    std::string local_order_no;
    std::string client_serial_no;
};

// ---- R402: RFQ cancel (head-only answer) ------------------------------------
struct ReqR402
{
    int32_t oper_flag = 1;
    std::string acct_no, order_no, instid;
};
struct RspHeadOnly : StrRecord2
{
};

// ---- R405: RFQ positions -----------------------------------------------------
struct ReqR405
{
    int32_t oper_flag = 0;
    std::string acct_no, cust_id;
    int32_t instno = 0;
    std::string instid, duedate, last_rfq_posi_amt, curr_rfq_posi_amt, curr_rfq_can_use, curr_buy_amt, curr_sell_amt,
        cov_surplus, curr_posi_bal, b_margin, m_margin, last_settle_price, day_settle_price;
};
struct RspR405 : StrRecord2
{
    CAlmRecordSet htm_agreement_mag;
};

// ---- R411: trade registration ------------------------------------------------
struct ReqR411
{
    std::string trade_purpose_no;
    int32_t oper_flag = 0;
    std::string offlinematchdate, applydate, regsubmit, seatid, clientid, traderID, opseatid, opclientid, opTraderID,
        rfqtradetype, instid, duedate, ternorname, farduedate, farternorname, tradevolume, tradeweight, price, farprice,
        addclause, localunchmatchno, unchmatchno, source, confirmstate, ip, mac;
};
struct RspR411 : StrRecord2
{
    CAlmRecordSet htm_agreement_mag;
};

// ---- R412: registration cancel -----------------------------------------------
struct ReqR412
{
    int32_t oper_flag = 1;
    std::string localunchmatchno;
};

// ---- R413: registration confirmation -------------------------------------------
struct ReqR413
{
    std::string trade_purpose_no;
    int32_t oper_flag = 0;
    std::string instno, unchmatchno, localunchmatchno, seatid, clientid, confirtype, confirstat, bourse_id;
};

// ---- R414: tenors ----------------------------------------------------------------
struct ReqR414
{
    int32_t oper_flag = 0;
    std::string tradedate, duedate, ternorname, duedatetype;
};
struct RspR414 : StrRecord2
{
    CAlmRecordSet htm_duedate_mag;
};

// ---- R416 / R427: the login user's seat and trader, the traders of a seat ---------
struct ReqR416
{
    int32_t oper_flag = 0;
    std::string bourse_id;
};
struct RspR416 : StrRecord2
{
    std::string acctno, clientID, seatID, traderID;
    CAlmRecordSet htm_trader_id_detail;
};
struct ReqR427
{
    int32_t oper_flag = 0;
    std::string seatID, bourse_id;
};

// ---- R421: default declaration -------------------------------------------------------
struct ReqR421
{
    int32_t oper_flag = 0;
    std::string exch_date, serial_no, instno, acct_no, clientid;
    int32_t bpvolume = 0;
    std::string due_date, applystate, instid, bourse_id;
};
struct RspR421 : StrRecord2
{
    std::string exch_date, duedate, serial_no;
    int32_t instno = 0;
    std::string instid, acct_no, clientid, cust_abbr, applystate;
    int32_t bpvolume = 0;
    std::string applytime;
    int32_t longposi = 0;
    std::string e_term_type, e_branch_id, e_teller_id, e_trader_id, e_exch_time, c_term_type, c_teller_id,
        c_trader_id, c_exch_time;
    CAlmRecordSet htm_break_msg;
};

// Encoders: every field of the record into the packet, empty texts included.
void PackRequest(const ReqR101& req, CReqPacket& packet);
void PackRequest(const ReqR401& req, CReqPacket& packet);
void PackRequest(const ReqR402& req, CReqPacket& packet);
void PackRequest(const ReqR405& req, CReqPacket& packet);
void PackRequest(const ReqR411& req, CReqPacket& packet);
void PackRequest(const ReqR412& req, CReqPacket& packet);
void PackRequest(const ReqR413& req, CReqPacket& packet);
void PackRequest(const ReqR414& req, CReqPacket& packet);
void PackRequest(const ReqR416& req, CReqPacket& packet);
void PackRequest(const ReqR421& req, CReqPacket& packet);
void PackRequest(const ReqR427& req, CReqPacket& packet);

// Decoders: "rsp_msg", then the listed fields (a missing text reads empty, a
// missing table leaves the set empty).
void UnpackAnswer(RspR101& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR401& answer, const CRspPacket& rsp);
void UnpackAnswer(RspHeadOnly& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR405& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR411& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR414& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR416& answer, const CRspPacket& rsp);
void UnpackAnswer(RspR421& answer, const CRspPacket& rsp);

// The request functions. Each blocks until the answer or the time-out and
// returns 0 on success, -1 otherwise; the notification mode decides the system
// message (0 always, 1 success, 2 failure, 3 never).
class RfqApi
{
public:
    static constexpr const char* kCaptionR101 = "保证金询价合约代码查询";
    static constexpr const char* kCaptionR401 = "保证金询价下单";
    static constexpr const char* kCaptionR402 = "保证金询价撤单";
    static constexpr const char* kCaptionR405 = "保证金询价持仓查询";
    static constexpr const char* kCaptionR414 = "期限信息查询";
    static constexpr const char* kCaptionR416 = "获取客户端登陆用户信息";

    // R101; on success the RFQ instrument table takes the answer's rows.
    static int QueryInst(RspR101& answer, int mode);
    // R401 after filling the serial number, the account and the session id.
    static int InsertOrder(RspR401& answer, ReqR401& request, int mode);
    // R402 of the order number.
    static int CancelOrder(RspHeadOnly& answer, const std::string& orderNo, int mode);
    // R405 of the logged-in customer.
    static int QueryPosi(RspR405& answer, int mode);
    // R414; an empty caption gives "期限信息查询".
    static int QueryTenor(RspR414& answer, const ReqR414& request, const std::string& caption, int mode);
    // R416; an empty caption gives "获取客户端登陆用户信息".
    static int QueryLoginUser(RspR416& answer, const ReqR416& request, const std::string& caption, int mode);
    // R427 with "oper_flag" 0 and bourse "01", under the caller's caption.
    static int QueryTrader(RspR416& answer, ReqR427& request, const std::string& caption, int mode);
};
