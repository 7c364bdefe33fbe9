#pragma once
// Internal to the client: the answer of "8006": the authentication session and
// the server lists.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/session/AnswerHead.h"

class CRspPacket;

struct AuthAnswer : AnswerHead
{
    std::string session_id;
    std::string session_key;
    std::string user_pwd;
    CAlmRecordSet htm_server_list;
    CAlmList htm_more_login_list;
};

void UnpackAnswer(AuthAnswer& answer, const CRspPacket& rsp);
