#pragma once
// Internal to the client: the request record of "8002" (logout). The answer
// carries the head only.

#include <cstdint>
#include <string>

class CReqPacket;

struct LogoutRequest
{
    int32_t oper_flag = 1;
    std::string user_type;
    std::string user_id;
    std::string session_id;  // the login user id
};

void PackRequest(const LogoutRequest& req, CReqPacket& packet);
