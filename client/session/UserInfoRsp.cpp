/*
 * Fills the answer from a reply: message part first, two certificate values, then the whole field
 * map.
 */
#include "client/session/UserInfoRsp.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(UserInfoRsp& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.c_cert_num = rsp.Value("c_cert_num");
    answer.c_cert_type = rsp.Value("c_cert_type");
    answer.fields = rsp.Fields();
}
