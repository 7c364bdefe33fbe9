#pragma once
// Internal to the client: the request record of "8001" (login). `oper_flag` 2
// is the preliminary login, 1 the real one.

#include <cstdint>
#include <string>

class CReqPacket;

struct LoginRequest
{
    int32_t oper_flag = 1;
    std::string user_type = "2";
    std::string user_id_type;
    std::string user_id;
    std::string user_pwd;  // MD5 form
    std::string login_ip;
    std::string ver_num;
    std::string is_down_para;
    std::string bank_no;
    std::string session_id;
    std::string login_server_code;
    std::string server_info;
    std::string term_type = "03";
    std::string net_envionment;
    std::string net_agent;
    std::string is_ch_vesion;
    std::string ch_user_pwd;  // SM3 form
    std::string random_num;
};

void PackRequest(const LoginRequest& req, CReqPacket& packet);
