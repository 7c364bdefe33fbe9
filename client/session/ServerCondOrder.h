#pragma once
// Internal to the client: the server pre-order request "4074" (a condition
// order kept by the trade server) and its answer.

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

// Packed in the order of its fields; the sender fills "oper_flag" (2 adds).
struct ServerCondOrder
{
    int32_t oper_flag = 0;
    std::string start_date;
    std::string end_date;
    std::string acct_no;
    std::string delegate_type;
    std::string src_match_no;
    std::string trigger_status;
    std::string serial_no;
    std::string exch_type;
    std::string prod_code;
    double entr_price = 0;
    int32_t entr_amount = 0;
    std::string entr_price_type;
    std::string trigger_condition;
    std::string trigger_value_type;
    std::string trigger_value;
    int32_t base_adjust_step = 0;
    int32_t entr_adjust_step = 0;

    // Not sent: the decimals of the entr_price text (the instrument's).
    int32_t priceDecimals = 2;
};

struct ServerCondAnswer : StrRecord2
{
    CAlmList alm_result;
};

void PackRequest(const ServerCondOrder& req, CReqPacket& packet);
void UnpackAnswer(ServerCondAnswer& answer, const CRspPacket& rsp);
