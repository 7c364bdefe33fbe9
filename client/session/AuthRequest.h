#pragma once
// Internal to the client: the request record of "8006" (authentication).

#include <cstdint>
#include <string>

class CReqPacket;

struct AuthRequest
{
    int32_t oper_flag = 1;
    std::string user_type = "2";
    std::string user_id_type;
    std::string user_id;
    std::string user_pwd;  // MD5 form of the password
    std::string login_ip;
    std::string bank_no;
    std::string net_envionment;
    std::string net_agent;
    std::string is_ch_vesion = "1";
    std::string ch_user_pwd;  // SM3 form of the password
    std::string random_num;   // the random number of ch_user_pwd
};

// Writes the fields in wire order; the optional ones only when not empty.
void PackRequest(const AuthRequest& req, CReqPacket& packet);
