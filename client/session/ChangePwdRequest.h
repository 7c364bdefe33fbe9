#pragma once
// Internal to the client: the request record of "1014" (password change),
// sent by the customer service's password window. Both passwords travel in
// their SM3 forms.

#include <cstdint>
#include <string>

class CReqPacket;

struct ChangePwdRequest
{
    int32_t oper_flag = 1;
    std::string user_id;
    std::string old_pwd;
    std::string new_pwd;
};

void PackRequest(const ChangePwdRequest& req, CReqPacket& packet);
