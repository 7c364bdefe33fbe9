/*
 * Copies a customer-information request into a packet, each field under its own name. Switches
 * left empty are set as empty strings, so a new field in the record needs its own line here.
 */
#include "client/session/UserInfoReq.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const UserInfoReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("qry_cust_info", req.qry_cust_info);
    packet.SetString("qry_fund", req.qry_fund);
    packet.SetString("qry_storage", req.qry_storage);
    packet.SetString("qry_forward", req.qry_forward);
    packet.SetString("qry_defer", req.qry_defer);
    packet.SetString("qry_surplus", req.qry_surplus);
    packet.SetString("is_check_stat", req.is_check_stat);
    packet.SetString("bourse_id", req.bourse_id);
    packet.SetString("qry_large", req.qry_large);
}
