#include "client/session/FitnessResult.h"

#include "client/comm/CTradePacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(FitnessResult& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.state = rsp.Value("state");
}
