#pragma once
// Internal to the client: the answer of "2119": head and "state".

#include "client/comm/StrRecord2.h"

class CRspPacket;

struct FitnessResult : StrRecord2
{
    std::string state;
};

void UnpackAnswer(FitnessResult& answer, const CRspPacket& rsp);
