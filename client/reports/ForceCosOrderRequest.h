// Internal: the forced-close order query "3069".
#pragma once

#include <string>

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

class CReqPacket;
class CRspPacket;

struct ForceCosOrderReq
{
    int oper_flag = 1;
    std::string acct_no;
    std::string instid;
    std::string gene_type;   // sent empty
    std::string begin_date;  // "yyyyMMdd"
    std::string end_date;    // "yyyyMMdd"
    std::string inst_code;   // sent empty
    CAlmList order_status_set;
};

// An answer that carries its rows as one nested list; each element is a row
// whose items are the row's fields by position.
struct AlmResultRsp : StrRecord2
{
    CAlmList alm_result;
};

void EncodeForceCosOrderReq(const ForceCosOrderReq& req, CReqPacket& packet);
// Rows from "order_status_set" when the answer has that field, else from "alm_result".
void DecodeForceCosOrderRsp(AlmResultRsp& answer, const CRspPacket& packet);
void PackRequest(const ForceCosOrderReq& req, CReqPacket& packet);
void UnpackAnswer(AlmResultRsp& answer, const CRspPacket& packet);
