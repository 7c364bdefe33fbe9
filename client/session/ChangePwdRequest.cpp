/*
 * Copies the password-change record field by field into the request packet; no field is checked or
 * altered here.
 */
#include "client/session/ChangePwdRequest.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const ChangePwdRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("user_id", req.user_id);
    packet.SetString("old_pwd", req.old_pwd);
    packet.SetString("new_pwd", req.new_pwd);
}
