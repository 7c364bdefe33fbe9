#pragma once
// Internal to the client: the fields of the broadcast login "0002" and of the
// release "0003".

#include <string>

class CReqPacket;

struct BroadcastLoginCmd
{
    std::string is_login;
    std::string trade_id;
};

void PackRequest(const BroadcastLoginCmd& cmd, CReqPacket& req);
