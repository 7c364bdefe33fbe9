/*
 * Hands both login fields to the request unconditionally, even when empty.
 */
#include "client/comm/BroadcastLoginCmd.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const BroadcastLoginCmd& cmd, CReqPacket& req)
{
    req.SetString("is_login", cmd.is_login);
    req.SetString("trade_id", cmd.trade_id);
}
