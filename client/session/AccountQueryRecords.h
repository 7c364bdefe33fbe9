#pragma once
// Internal to the client: requests and answers of the account queries of the
// trade handler: risk degree ("3099"), risk notices ("3064") and member
// bulletins ("8031"). Fields in wire order. (The suitability record "2119"
// has SuitabilityReq and FitnessResult.)

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

struct RiskDegreeRequest
{
    int32_t oper_flag = 0;
};

struct RiskDegreeAnswer : StrRecord2
{
    int32_t oper_flag = 0;
    std::string risk_degree1;
    std::string risk_degree2;
    std::string risk_grade;
};

struct RiskNoticeRequest
{
    int32_t oper_flag = 2;
};

// The server says "no notice" with the code "99999991": the decoder reads it
// as success ("00000000").
struct RiskNoticeAnswer : StrRecord2
{
    static constexpr const char* kNoNoticeCode = "99999991";

    int32_t oper_flag = 0;
    CAlmList alm_result;
};

struct BulletinRequest
{
    int32_t oper_flag = 1;
    std::string bulletin_id;
    std::string title;
    std::string s_exch_date;
    std::string e_exch_date;
};

// One row per bulletin.
struct BulletinAnswer : StrRecord2
{
    CAlmList alm_result;
};

void PackRequest(const RiskDegreeRequest& req, CReqPacket& packet);
void UnpackAnswer(RiskDegreeAnswer& answer, const CRspPacket& rsp);
void PackRequest(const RiskNoticeRequest& req, CReqPacket& packet);
void UnpackAnswer(RiskNoticeAnswer& answer, const CRspPacket& rsp);
void PackRequest(const BulletinRequest& req, CReqPacket& packet);
void UnpackAnswer(BulletinAnswer& answer, const CRspPacket& rsp);
