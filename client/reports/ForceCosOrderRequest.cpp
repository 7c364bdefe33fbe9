/*
 * Writes a forced-close order query into a request packet field by field and reads the rows of its
 * answer back, with PackRequest and UnpackAnswer as plain forwards to the two functions that do
 * the work.
 */
#include "client/reports/ForceCosOrderRequest.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"

void EncodeForceCosOrderReq(const ForceCosOrderReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("instid", req.instid);
    packet.SetString("gene_type", req.gene_type);
    packet.SetString("begin_date", req.begin_date);
    packet.SetString("end_date", req.end_date);
    packet.SetList("order_status_set", req.order_status_set);
    packet.SetString("inst_code", req.inst_code);
}

void DecodeForceCosOrderRsp(AlmResultRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    // Rows left from an earlier use of the same answer object are dropped before either list is
    // read, so they cannot mix with the new ones.
    answer.alm_result.Clear();
    if (packet.Has("order_status_set"))
        packet.GetList("order_status_set", answer.alm_result);
    else
        packet.GetList("alm_result", answer.alm_result);
}

void PackRequest(const ForceCosOrderReq& req, CReqPacket& packet)
{
    EncodeForceCosOrderReq(req, packet);
}

void UnpackAnswer(AlmResultRsp& answer, const CRspPacket& packet)
{
    DecodeForceCosOrderRsp(answer, packet);
}
