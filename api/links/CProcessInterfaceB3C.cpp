/*
 * Decodes query answers through the inherited DecodeAndLog, with the inflate limit that
 * UnzipBufferSize gives for the frame length.
 */
#include "api/links/CProcessInterfaceB3C.h"

#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

int CProcessInterfaceB3C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    return DecodeAndLog(data, len, UnzipBufferSize(static_cast<size_t>(len)), answer,
                        "CProcessInterfaceB3C::WriteLongLog");
}
