#pragma once
// Internal to the client: the request record of "1020" (customer information:
// funds, positions, storage). Switches are "1" or empty.

#include <string>

class CReqPacket;

struct UserInfoReq
{
    int oper_flag = 1;
    std::string acct_no;
    std::string qry_cust_info;
    std::string qry_fund;
    std::string qry_storage;
    std::string qry_forward;
    std::string qry_defer;
    std::string qry_surplus;
    std::string is_check_stat;
    std::string bourse_id;
    std::string qry_large;
};

void PackRequest(const UserInfoReq& req, CReqPacket& packet);
