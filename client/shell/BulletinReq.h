// Internal: the bulletin query "8031": request record and answer.
#pragma once

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

#include <string>

class CReqPacket;
class CRspPacket;

struct BulletinReq
{
    int oper_flag = 1;
    std::string bulletin_id;
    std::string title;
    std::string s_exch_date;  // yyyyMMdd
    std::string e_exch_date;  // yyyyMMdd
};

// Each row of alm_result one bulletin: 0 number, 1 title, 2 URL-encoded
// content, 3 publication time.
struct BulletinRsp : StrRecord2
{
    CAlmList alm_result;
};

void PackRequest(const BulletinReq& req, CReqPacket& packet);
void UnpackAnswer(BulletinRsp& answer, const CRspPacket& packet);
