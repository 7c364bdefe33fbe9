/*
 * Copies the trial request into a packet and the answer out of one, field by field under the names
 * the server uses. Prices and amounts in the answer stay text, and formatting is left to the
 * window.
 */
#include "client/reports/CovTrialRequest.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"

void PackCovTrialReq(const ReqCovTrial& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("cov_bs", req.cov_bs);
    // Already text when it arrives here, so the sender of the request decides the number of
    // decimals.
    packet.SetString("cov_price", req.cov_price);
    packet.SetInt("cov_amount", req.cov_amount);
}

void UnpackCovTrialRsp(RspCovTrial& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetIntByName("oper_flag", answer.oper_flag);
    packet.GetString("acct_no", answer.acct_no);
    packet.GetString("cust_abbr", answer.cust_abbr);
    packet.GetString("prod_code", answer.prod_code);
    packet.GetString("remain_long", answer.remain_long);
    packet.GetString("remain_short", answer.remain_short);
    packet.GetString("cov_exch_fare", answer.cov_exch_fare);
    packet.GetString("cov_surplus", answer.cov_surplus);
    packet.GetString("can_use_bal", answer.can_use_bal);
}

// Overloaded on the request type, so generic sending code can pick the right packing from its
// argument; UnpackAnswer does the same for the answer.
void PackRequest(const ReqCovTrial& req, CReqPacket& packet)
{
    PackCovTrialReq(req, packet);
}

void UnpackAnswer(RspCovTrial& answer, const CRspPacket& packet)
{
    UnpackCovTrialRsp(answer, packet);
}
