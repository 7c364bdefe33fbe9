/*
 * Copies a LoginRequest field by field into a CReqPacket under literal key names. Nothing is
 * checked, hashed or left out on the way, so empty fields are passed to the packet too and the
 * caller has to finish the record first.
 */
#include "client/session/LoginRequest.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const LoginRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("user_type", req.user_type);
    packet.SetString("user_id_type", req.user_id_type);
    packet.SetString("user_id", req.user_id);
    // Goes out as stored: the digest must already be in place here, and likewise for "ch_user_pwd"
    // below.
    packet.SetString("user_pwd", req.user_pwd);
    packet.SetString("login_ip", req.login_ip);
    packet.SetString("ver_num", req.ver_num);
    packet.SetString("is_down_para", req.is_down_para);
    packet.SetString("bank_no", req.bank_no);
    packet.SetString("session_id", req.session_id);
    packet.SetString("login_server_code", req.login_server_code);
    packet.SetString("server_info", req.server_info);
    packet.SetString("term_type", req.term_type);
    packet.SetString("net_envionment", req.net_envionment);
    packet.SetString("net_agent", req.net_agent);
    packet.SetString("is_ch_vesion", req.is_ch_vesion);
    packet.SetString("ch_user_pwd", req.ch_user_pwd);
    packet.SetString("random_num", req.random_num);
}
