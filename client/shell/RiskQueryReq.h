// Internal: the customer's risk queries of the status bar: "3099" (risk
// degree) and "3064" (pending risk notices).
#pragma once

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

#include <string>

class CReqPacket;
class CRspPacket;

struct RiskDegreeReq
{
    int oper_flag = 0;
};

struct RiskDegreeRsp : StrRecord2
{
    std::string risk_degree1;
    std::string risk_degree2;
    std::string risk_grade;
};

struct RiskNoticeReq
{
    int oper_flag = 2;
    std::string cust_id;
};

// One row per notice: 0 exch_date, 3 acct_no, 7 risk_idx1, 8 risk_idx2,
// 9 call_margin, 10 notify_title, 11 notify_content.
struct RiskNoticeRsp : StrRecord2
{
    CAlmList alm_result;
};

void PackRequest(const RiskDegreeReq& req, CReqPacket& packet);
void UnpackAnswer(RiskDegreeRsp& answer, const CRspPacket& packet);
void PackRequest(const RiskNoticeReq& req, CReqPacket& packet);
void UnpackAnswer(RiskNoticeRsp& answer, const CRspPacket& packet);
