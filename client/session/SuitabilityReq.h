#pragma once
// Internal to the client: the request record of "2119" (suitability record).

#include <string>

class CReqPacket;

struct SuitabilityReq
{
    int oper_flag = 0;
    std::string acct_no;
    std::string cust_confor_grade;
    std::string is_sign;
    std::string trade_type;
    std::string capital_bal;
};

void PackRequest(const SuitabilityReq& req, CReqPacket& packet);
