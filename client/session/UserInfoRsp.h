#pragma once
// Internal to the client: the answer of "1020". The customer-information store
// decodes the tables it needs from the answer's fields.

#include "client/comm/StrRecord2.h"
#include "client/comm/StrMap.h"

class CRspPacket;

struct UserInfoRsp : StrRecord2
{
    std::string c_cert_num;
    std::string c_cert_type;
    StrMap fields;
};

void UnpackAnswer(UserInfoRsp& answer, const CRspPacket& rsp);
