/*
 * Copies a suitability request into a packet, each field under its own name; empty strings are set
 * too, not left out.
 */
#include "client/session/SuitabilityReq.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const SuitabilityReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("cust_confor_grade", req.cust_confor_grade);
    packet.SetString("is_sign", req.is_sign);
    packet.SetString("trade_type", req.trade_type);
    packet.SetString("capital_bal", req.capital_bal);
}
