/*
 * Sends the table queries that carry only oper_flag and reads back one table. The caller picks the
 * table by naming its field when building the answer, so one unpacker serves them all.
 */
#include "client/refdata/TableQueryReq.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommUtil.h"

void PackRequest(const TableQueryReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
}

void UnpackAnswer(NamedTableAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.table.Clear();
    // The field was given at construction and must name this query's table.
    rsp.GetRecordSet(answer.field, answer.table);
}

int SendTableQuery(NamedTableAnswer& answer, const TableQueryReq& request, const std::string& code,
                   const std::string& label)
{
    return CommHandlerBase::Current().SendTypedRequest(answer, request, code, label, CommHandlerBase::kNotifyFailure,
                                                       0);
}
