/*
 * Decodes the answer's head with the shared helper, then takes the state text unchanged.
 */
#include "client/session/FitnessResult.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(FitnessResult& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    answer.state = rsp.Value("state");
}
