/*
 * Copies the four logout fields unchanged into the request packet, empty ones included.
 */
#include "client/session/LogoutRequest.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const LogoutRequest& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("user_type", req.user_type);
    packet.SetString("user_id", req.user_id);
    packet.SetString("session_id", req.session_id);
}
