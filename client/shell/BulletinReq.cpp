/*
 * Copies the bulletin query's fields into the request packet and the answer's message and rows
 * back out, matched by field name.
 */
#include "client/shell/BulletinReq.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"

void PackRequest(const BulletinReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("bulletin_id", req.bulletin_id);
    packet.SetString("title", req.title);
    packet.SetString("s_exch_date", req.s_exch_date);
    packet.SetString("e_exch_date", req.e_exch_date);
}

void UnpackAnswer(BulletinRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    // Cleared first so that a reused answer keeps no earlier rows.
    answer.alm_result.Clear();
    packet.GetList("alm_result", answer.alm_result);
}
