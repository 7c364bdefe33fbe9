// Internal: the close-position trial "4071": what closing part of a deferred
// position would cost and leave, as the trading server computes it.
#pragma once

#include <string>

#include "client/comm/StrRecord2.h"

class CReqPacket;
class CRspPacket;

struct ReqCovTrial
{
    int oper_flag = 1;
    std::string acct_no;
    std::string prod_code;
    std::string cov_bs;     // "b" closes the short side, "s" the long side
    std::string cov_price;  // "%f"
    int cov_amount = 0;
};

struct RspCovTrial : StrRecord2
{
    int oper_flag = 0;
    std::string acct_no;
    std::string cust_abbr;
    std::string prod_code;
    std::string remain_long;
    std::string remain_short;
    std::string cov_exch_fare;
    std::string cov_surplus;
    std::string can_use_bal;
};

void PackCovTrialReq(const ReqCovTrial& req, CReqPacket& packet);
void UnpackCovTrialRsp(RspCovTrial& answer, const CRspPacket& packet);
// The send template's names for the two.
void PackRequest(const ReqCovTrial& req, CReqPacket& packet);
void UnpackAnswer(RspCovTrial& answer, const CRspPacket& packet);
