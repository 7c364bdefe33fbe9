/*
 * Decodes the customer-code answer: the message head goes first through the shared helper, then
 * the operation flag and the code texts are read by name into the record.
 */
#include "client/session/CustInfoAnswer.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(CustInfoAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetString("cust_name", answer.cust_name);
    rsp.GetString("acct_no", answer.acct_no);
    rsp.GetString("cust_id", answer.cust_id);
    rsp.GetString("cust_abbr", answer.cust_abbr);
    rsp.GetString("member_no", answer.member_no);
    rsp.GetString("member_id", answer.member_id);
}
