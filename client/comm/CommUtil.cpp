/*
 * Fills answer records from packets that carry only a message, and compares doubles within a
 * tolerance.
 */
#include "client/comm/CommUtil.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CTradePacket.h"
#include "client/comm/CallContext.h"

#include <cmath>

void UnpackRspMsgOnly(StrRecord2& answer, const CTradePacket& packet)
{
    answer.rsp_msg = packet.GetRspMsg();
}

void UnpackAnswer(StrRecord2& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
}

int CompareDouble(double a, double b, double tolerance)
{
    const double diff = a - b;
    if (std::fabs(diff) <= tolerance)
        return 0;
    // For 1.0 and 1.5 with tolerance 0.1 the difference is -0.5, giving -1; a NaN fails both tests
    // and also gives -1.
    return diff > tolerance ? 1 : -1;
}
