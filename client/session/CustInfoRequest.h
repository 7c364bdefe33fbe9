#pragma once
// Internal to the client: the request record of "2012" (customer codes). The
// session data asks with oper_flag 7 and the login user id; the customer
// information window with 2 and its own search text.

#include <cstdint>
#include <string>

class CReqPacket;

struct CustInfoRequest
{
    int32_t oper_flag = 7;
    std::string acct_no;
    std::string cust_abbr;
    std::string exec_cert_num;
};

void PackRequest(const CustInfoRequest& req, CReqPacket& packet);
