/*
 * Handles the trading link's envelope: the UseAuth setting, read anew for each request, chooses
 * between plain and enciphered sending, and the frame length decides how far an answer may
 * inflate.
 */
#include "api/links/CProcessInterfaceB2C.h"

#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

// A frame of 100000 bytes may inflate to 512000, one of 100001 bytes to 1000010.
size_t CProcessInterfaceB2C::InflateLimit(size_t len)
{
    return len <= kSmallFrame ? kSmallInflate : len * 10;
}

int CProcessInterfaceB2C::PreSendHandle(CPacket& request)
{
    int len = 0;
    const char* text = request.Encode(len);
    if (!text)
        return -1;
    LogRequest("CProcessInterfaceB2C::PreSendHandle", text, len);
    if (!CGlobal::Instance().UseAuth())
        return SendPlain(text, static_cast<size_t>(len));
    return SendEnciphered(text, static_cast<size_t>(len));
}

int CProcessInterfaceB2C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    return DecodeAndLog(data, len, InflateLimit(static_cast<size_t>(len)), answer, "CProcessInterfaceB2C::WriteLongLog");
}
