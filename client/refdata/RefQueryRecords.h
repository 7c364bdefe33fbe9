#pragma once
// Internal to the client: requests and answers of the reference queries that
// the managers of the reference tables send through the trade handler: fee
// rates ("2040"), special dates ("9016") and offset varieties ("4611").
// Fields in wire order.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/RecordSetAnswer.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

struct FeeRateReq
{
    int32_t oper_flag = 1;
    std::string acct_no;
};

struct FeeRateAnswer : StrRecord2
{
    int32_t oper_flag = 0;
    CAlmList alm_b_fare_list;
    CAlmList alm_m_fare_list;
};

struct ReqSpecDate
{
    int32_t oper_flag = 1;
    std::string year;
    std::string date_type;
    CAlmList alm_spec_date;
    std::string spec_date;
};

struct RspSpecDate : StrRecord2
{
    int32_t oper_flag = 0;
    std::string year;
    std::string spec_date;
    std::string date_type;
    CAlmRecordSet htm_spec_date;
};

struct ReqOffsetVariety
{
    int32_t oper_flag = 0;
    std::string offset_id;
    std::string offset_name;
    std::string offset_prod_type;
    std::string offset_name_2;
    double price_mul = 0;
    double dis_rate = 0;
    double fund_mul = 0;
    double most_date = 0;
    std::string is_exch;
    std::string offset_prod_stat;
    std::string exch_date;
    std::string c_term_type;
    std::string c_teller_id;
    std::string c_date;
    std::string o_term_type;
    std::string o_teller_id;
    std::string o_date;
};

// "4611": oper_flag and the table "offset_prod_resut".
struct OffsetVarietyAnswer : RecordSetAnswer
{
};

void PackRequest(const FeeRateReq& req, CReqPacket& packet);
void UnpackAnswer(FeeRateAnswer& answer, const CRspPacket& rsp);
void PackRequest(const ReqSpecDate& req, CReqPacket& packet);
void UnpackAnswer(RspSpecDate& answer, const CRspPacket& rsp);
void PackRequest(const ReqOffsetVariety& req, CReqPacket& packet);
void UnpackAnswer(OffsetVarietyAnswer& answer, const CRspPacket& rsp);
