/*
 * Copies an inner command into a request packet, parameters following in key order.
 */
#include "client/comm/ApiInnerCmd.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const ApiInnerCmd& cmd, CReqPacket& req)
{
    req.SetString("api_innner_cmd", cmd.name);
    for (const auto& [key, value] : cmd.params)
        req.SetString(key, value);
}

