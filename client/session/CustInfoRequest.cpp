/*
 * Copies the customer-code query into the request packet; fields left empty by the caller are
 * still set.
 */
#include "client/session/CustInfoRequest.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const CustInfoRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("cust_abbr", req.cust_abbr);
    packet.SetString("exec_cert_num", req.exec_cert_num);
}
