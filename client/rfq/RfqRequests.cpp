/*
 * Encodes the margin-RFQ requests, decodes their answers and sends them for the rest of the
 * client. An RfqApi function completes the request with session data, Send passes it to the
 * communication core under its transaction code, and the answer record comes back decoded.
 * PackRequest writes fields under fixed key texts and the UnpackAnswer overloads read them the
 * same way, so a changed key breaks the exchange without a compile error. QueryInst and QueryPosi
 * also hand the rows of a successful answer to the shared instrument and position stores; the
 * other functions leave their result to the caller.
 */
#include "client/rfq/RfqRequests.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommUtil.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/PosiMgrRfq.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

namespace {

// Takes pointers because an initializer list copies its elements: the texts themselves stay in the
// request record, which outlives the call. None of the pointers may be null, as each is
// dereferenced unchecked.
void Texts(CReqPacket& packet, std::initializer_list<std::pair<const char*, const std::string*>> fields)
{
    for (const auto& field : fields)
        packet.SetString(field.first, *field.second);
}

// The value starts empty and the result of GetString is ignored, so a caller cannot tell a missing
// field from an empty one.
std::string Text(const CRspPacket& rsp, const char* key)
{
    std::string value;
    rsp.GetString(key, value);
    return value;
}

// Clearing first keeps rows of an earlier answer out when the caller uses the same record twice
// and the new answer lacks the table.
void Table(const CRspPacket& rsp, const char* key, CAlmRecordSet& set)
{
    set.Clear();
    rsp.GetRecordSet(key, set);
}

// Starts from 0, so a missing number and a transmitted 0 look alike to the caller.
int32_t Int(const CRspPacket& rsp, const char* key)
{
    int value = 0;
    rsp.GetInt(key, value);
    return value;
}

// Both record types are deduced from the arguments, but nothing ties the code text to them: a
// caller passing "R405" must itself pass the R405 records.
template <typename Ans, typename Req>
int Send(Ans& answer, const Req& request, const char* code, const std::string& caption, int mode)
{
    return CommHandlerBase::Current().SendTypedRequest(answer, request, code, caption, mode, 0);
}

}  // namespace

// Untouched fields are written too: the default record that QueryInst sends carries oper_flag 1,
// instno 0 and thirteen empty texts.
void PackRequest(const ReqR101& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    p.SetInt("instno", r.instno);
    Texts(p, {{"instid", &r.instid}, {"instname", &r.instname}, {"marketno", &r.marketno},
              {"varietytype", &r.varietytype}, {"varietyid", &r.varietyid}, {"instunit", &r.instunit},
              {"fdtick", &r.fdtick}, {"swaptic", &r.swaptic}, {"regtic", &r.regtic}, {"maxhand", &r.maxhand},
              {"minhand", &r.minhand}, {"instopenflag", &r.instopenflag}, {"refprice", &r.refprice}});
}

// The texts are split around entr_amount so that the fields go out in the order of the record. The
// contract number is a text here, while R101 and R405 carry it as a number.
void PackRequest(const ReqR401& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"order_no", &r.order_no}, {"client_serial_no", &r.client_serial_no}, {"acct_no", &r.acct_no},
              {"sys_trade_no", &r.sys_trade_no}, {"rfqtradetype", &r.rfqtradetype}, {"farduedate", &r.farduedate},
              {"farternorname", &r.farternorname}, {"instno", &r.instno}, {"instid", &r.instid}, {"bs", &r.bs},
              {"duedate", &r.duedate}, {"ternorname", &r.ternorname}, {"entr_price", &r.entr_price}});
    p.SetInt("entr_amount", r.entr_amount);
    Texts(p, {{"cancel_flag", &r.cancel_flag}, {"isClickMatch", &r.isClickMatch}, {"bourse_id", &r.bourse_id},
              {"trade_purpose_no", &r.trade_purpose_no}, {"ip", &r.ip}, {"mac", &r.mac}});
}

// CancelOrder fills only the account and the order number, so instid leaves empty from there.
void PackRequest(const ReqR402& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"acct_no", &r.acct_no}, {"order_no", &r.order_no}, {"instid", &r.instid}});
}

// QueryPosi sets only acct_no; the amounts, margins and prices then go out as empty texts and
// instno as 0.
void PackRequest(const ReqR405& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"acct_no", &r.acct_no}, {"cust_id", &r.cust_id}});
    p.SetInt("instno", r.instno);
    Texts(p, {{"instid", &r.instid}, {"duedate", &r.duedate}, {"last_rfq_posi_amt", &r.last_rfq_posi_amt},
              {"curr_rfq_posi_amt", &r.curr_rfq_posi_amt}, {"curr_rfq_can_use", &r.curr_rfq_can_use},
              {"curr_buy_amt", &r.curr_buy_amt}, {"curr_sell_amt", &r.curr_sell_amt},
              {"cov_surplus", &r.cov_surplus}, {"curr_posi_bal", &r.curr_posi_bal}, {"b_margin", &r.b_margin},
              {"m_margin", &r.m_margin}, {"last_settle_price", &r.last_settle_price},
              {"day_settle_price", &r.day_settle_price}});
}

// Volume, weight and both prices are texts, so whoever fills the record decides their format;
// nothing is converted or checked here.
void PackRequest(const ReqR411& r, CReqPacket& p)
{
    p.SetString("trade_purpose_no", r.trade_purpose_no);
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"offlinematchdate", &r.offlinematchdate}, {"applydate", &r.applydate}, {"regsubmit", &r.regsubmit},
              {"seatid", &r.seatid}, {"clientid", &r.clientid}, {"traderID", &r.traderID},
              {"opseatid", &r.opseatid}, {"opclientid", &r.opclientid}, {"opTraderID", &r.opTraderID},
              {"rfqtradetype", &r.rfqtradetype}, {"instid", &r.instid}, {"duedate", &r.duedate},
              {"ternorname", &r.ternorname}, {"farduedate", &r.farduedate}, {"farternorname", &r.farternorname},
              {"tradevolume", &r.tradevolume}, {"tradeweight", &r.tradeweight}, {"price", &r.price},
              {"farprice", &r.farprice}, {"addclause", &r.addclause}, {"localunchmatchno", &r.localunchmatchno},
              {"unchmatchno", &r.unchmatchno}, {"source", &r.source}, {"confirmstate", &r.confirmstate},
              {"ip", &r.ip}, {"mac", &r.mac}});
}

// The registration is named by its local number alone; oper_flag keeps its default of 1 unless the
// caller changes it.
void PackRequest(const ReqR412& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    p.SetString("localunchmatchno", r.localunchmatchno);
}

// Carries both the local number and unchmatchno; which of them is filled is up to the caller, and
// an unfilled one is sent empty.
void PackRequest(const ReqR413& r, CReqPacket& p)
{
    p.SetString("trade_purpose_no", r.trade_purpose_no);
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"instno", &r.instno}, {"unchmatchno", &r.unchmatchno}, {"localunchmatchno", &r.localunchmatchno},
              {"seatid", &r.seatid}, {"clientid", &r.clientid}, {"confirtype", &r.confirtype},
              {"confirstat", &r.confirstat}, {"bourse_id", &r.bourse_id}});
}

void PackRequest(const ReqR414& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"tradedate", &r.tradedate}, {"duedate", &r.duedate}, {"ternorname", &r.ternorname},
              {"duedatetype", &r.duedatetype}});
}

void PackRequest(const ReqR416& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    p.SetString("bourse_id", r.bourse_id);
}

// The key is "due_date" in this request but "duedate" in its answer, and instno is a text here but
// a number there. Keep the two spellings apart when editing.
void PackRequest(const ReqR421& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    Texts(p, {{"exch_date", &r.exch_date}, {"serial_no", &r.serial_no}, {"instno", &r.instno},
              {"acct_no", &r.acct_no}, {"clientid", &r.clientid}});
    p.SetInt("bpvolume", r.bpvolume);
    Texts(p, {{"due_date", &r.due_date}, {"applystate", &r.applystate}, {"instid", &r.instid},
              {"bourse_id", &r.bourse_id}});
}

// The seat key is written "seatID" here and "seatid" in R411 and R413; the spelling belongs to the
// transaction.
void PackRequest(const ReqR427& r, CReqPacket& p)
{
    p.SetInt("oper_flag", r.oper_flag);
    p.SetString("seatID", r.seatID);
    p.SetString("bourse_id", r.bourse_id);
}

void UnpackAnswer(RspR101& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    Table(rsp, "htm_agreement_mag", a.htm_agreement_mag);
}

// Both order numbers stay texts, so leading zeros survive.
void UnpackAnswer(RspR401& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    a.local_order_no = Text(rsp, "local_order_no");
    a.client_serial_no = Text(rsp, "client_serial_no");
}

// Serves transactions whose answer brings no fields of its own, such as the cancel sent by
// CancelOrder.
void UnpackAnswer(RspHeadOnly& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
}

void UnpackAnswer(RspR405& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    Table(rsp, "htm_agreement_mag", a.htm_agreement_mag);
}

void UnpackAnswer(RspR411& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    Table(rsp, "htm_agreement_mag", a.htm_agreement_mag);
}

void UnpackAnswer(RspR414& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    Table(rsp, "htm_duedate_mag", a.htm_duedate_mag);
}

// Decodes the answers of both R416 and R427, since QueryTrader receives its rows in the same
// record type.
void UnpackAnswer(RspR416& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    a.acctno = Text(rsp, "acctno");
    a.clientID = Text(rsp, "clientID");
    a.seatID = Text(rsp, "seatID");
    a.traderID = Text(rsp, "traderID");
    Table(rsp, "htm_trader_id_detail", a.htm_trader_id_detail);
}

// Only instno, bpvolume and longposi are numbers and read 0 when missing; the remaining single
// fields are texts and read empty.
void UnpackAnswer(RspR421& a, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(a, rsp);
    a.exch_date = Text(rsp, "exch_date");
    a.duedate = Text(rsp, "duedate");
    a.serial_no = Text(rsp, "serial_no");
    a.instno = Int(rsp, "instno");
    a.instid = Text(rsp, "instid");
    a.acct_no = Text(rsp, "acct_no");
    a.clientid = Text(rsp, "clientid");
    a.cust_abbr = Text(rsp, "cust_abbr");
    a.applystate = Text(rsp, "applystate");
    a.bpvolume = Int(rsp, "bpvolume");
    a.applytime = Text(rsp, "applytime");
    a.longposi = Int(rsp, "longposi");
    a.e_term_type = Text(rsp, "e_term_type");
    a.e_branch_id = Text(rsp, "e_branch_id");
    a.e_teller_id = Text(rsp, "e_teller_id");
    a.e_trader_id = Text(rsp, "e_trader_id");
    a.e_exch_time = Text(rsp, "e_exch_time");
    a.c_term_type = Text(rsp, "c_term_type");
    a.c_teller_id = Text(rsp, "c_teller_id");
    a.c_trader_id = Text(rsp, "c_trader_id");
    a.c_exch_time = Text(rsp, "c_exch_time");
    Table(rsp, "htm_break_msg", a.htm_break_msg);
}

// Sends a default request, so no filter is set. After a failure the instrument table keeps its
// former rows, and the result goes back unchanged either way.
int RfqApi::QueryInst(RspR101& answer, int mode)
{
    const int result = Send(answer, ReqR101(), "R101", kCaptionR101, mode);
    if (result == 0)
        InstMgrRfq::Instance().Fill(answer.htm_agreement_mag);
    return result;
}

// Writes into the caller's request: whatever stood in these three fields is replaced, and the
// caller can read the serial number afterwards. The number is fetched on every call, so sending
// the same record again does not reuse the earlier one.
int RfqApi::InsertOrder(RspR401& answer, ReqR401& request, int mode)
{
    request.client_serial_no = CTradeHandler::Instance().GetNextSerialNo();
    CGlobalMgr& session = CGlobalMgr::Instance();
    request.acct_no = session.CopyCustId();
    request.sys_trade_no = session.GetSessionId();
    return Send(answer, request, "R401", kCaptionR401, mode);
}

// Relies on the default oper_flag of 1 in the request record, as it is not set here.
int RfqApi::CancelOrder(RspHeadOnly& answer, const std::string& orderNo, int mode)
{
    ReqR402 request;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.order_no = orderNo;
    return Send(answer, request, "R402", kCaptionR402, mode);
}

// The store is updated before the function returns, so a caller that sees 0 already finds the new
// positions there.
int RfqApi::QueryPosi(RspR405& answer, int mode)
{
    ReqR405 request;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    const int result = Send(answer, request, "R405", kCaptionR405, mode);
    // Only a successful answer replaces the positions: a failed query leaves
    // them and announces nothing.
    if (result == 0)
        PosiMgrRfq::Instance().SetPositions(answer.htm_agreement_mag);
    return result;
}

// The request goes out exactly as the caller filled it; only the caption has a fallback.
int RfqApi::QueryTenor(RspR414& answer, const ReqR414& request, const std::string& caption, int mode)
{
    return Send(answer, request, "R414", caption.empty() ? std::string(kCaptionR414) : caption, mode);
}

int RfqApi::QueryLoginUser(RspR416& answer, const ReqR416& request, const std::string& caption, int mode)
{
    return Send(answer, request, "R416", caption.empty() ? std::string(kCaptionR416) : caption, mode);
}

// Overwrites oper_flag and bourse_id, so of the request only seatID is the caller's. Unlike
// QueryTenor and QueryLoginUser it has no fallback caption: an empty one is passed on empty.
int RfqApi::QueryTrader(RspR416& answer, ReqR427& request, const std::string& caption, int mode)
{
    request.oper_flag = 0;
    request.bourse_id = CGlobalMgr::NormalizeBourseId("01");
    return Send(answer, request, "R427", caption, mode);
}
