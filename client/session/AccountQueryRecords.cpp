/*
 * Translates the three account queries between their records and the packets. Each PackRequest
 * writes the request's fields under their wire keys, and each UnpackAnswer reads the answer head
 * first, then the values of its own query.
 */
#include "client/session/AccountQueryRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void PackRequest(const RiskDegreeRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
}

void UnpackAnswer(RiskDegreeAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetString("risk_degree1", answer.risk_degree1);
    rsp.GetString("risk_degree2", answer.risk_degree2);
    rsp.GetString("risk_grade", answer.risk_grade);
}

void PackRequest(const RiskNoticeRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
}

void UnpackAnswer(RiskNoticeAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    // This test needs the rsp_code that the head read has just filled, so it must stay after it;
    // any other code passes through unchanged.
    if (answer.rsp_code == RiskNoticeAnswer::kNoNoticeCode)
        answer.rsp_code = "00000000";
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetList("alm_result", answer.alm_result);
}

void PackRequest(const BulletinRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    // The text filters are handed over even when empty, unlike the optional fields of AuthRequest.
    packet.SetString("bulletin_id", req.bulletin_id);
    packet.SetString("title", req.title);
    packet.SetString("s_exch_date", req.s_exch_date);
    packet.SetString("e_exch_date", req.e_exch_date);
}

void UnpackAnswer(BulletinAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetList("alm_result", answer.alm_result);
}
