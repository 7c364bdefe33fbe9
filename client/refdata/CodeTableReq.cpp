/*
 * Packs the two fields of a code-table query and unpacks its reply, emptying the table first so
 * that rows of an earlier use do not linger.
 */
#include "client/refdata/CodeTableReq.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"
#include "client/refdata/TableAnswer.h"

void PackRequest(const CodeTableReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("code_type", req.code_type);
}

void UnpackAnswer(TableAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.table.Clear();
    rsp.GetRecordSet("htm_code_list", answer.table);
}
