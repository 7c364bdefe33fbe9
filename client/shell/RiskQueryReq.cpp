/*
 * Translates the two risk queries between their records and packets, with one PackRequest and
 * UnpackAnswer overload per query; the quoted names are the packet's field keys.
 */
#include "client/shell/RiskQueryReq.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"

void PackRequest(const RiskDegreeReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
}

void UnpackAnswer(RiskDegreeRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetString("risk_degree1", answer.risk_degree1);
    packet.GetString("risk_degree2", answer.risk_degree2);
    packet.GetString("risk_grade", answer.risk_grade);
}

void PackRequest(const RiskNoticeReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("cust_id", req.cust_id);
}

void UnpackAnswer(RiskNoticeRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    // Emptied first, so an answer object used again does not carry rows over from an earlier
    // exchange.
    answer.alm_result.Clear();
    packet.GetList("alm_result", answer.alm_result);
}
