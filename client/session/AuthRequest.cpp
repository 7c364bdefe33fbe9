/*
 * Writes the authentication request into a packet, leaving out three optional fields when they are
 * empty.
 */
#include "client/session/AuthRequest.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const AuthRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("user_type", req.user_type);
    packet.SetString("user_id_type", req.user_id_type);
    packet.SetString("user_id", req.user_id);
    packet.SetString("user_pwd", req.user_pwd);
    packet.SetString("login_ip", req.login_ip);
    // The login window fills these three only when its values map has them.
    if (!req.bank_no.empty())
        packet.SetString("bank_no", req.bank_no);
    if (!req.net_envionment.empty())
        packet.SetString("net_envionment", req.net_envionment);
    if (!req.net_agent.empty())
        packet.SetString("net_agent", req.net_agent);
    // From here on the fields are written unconditionally again. random_num must be the number
    // ch_user_pwd was made with, so a caller has to set the two together.
    packet.SetString("is_ch_vesion", req.is_ch_vesion);
    packet.SetString("ch_user_pwd", req.ch_user_pwd);
    packet.SetString("random_num", req.random_num);
}
