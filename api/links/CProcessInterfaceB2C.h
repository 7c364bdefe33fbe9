#pragma once
// Internal to VantorApi: the trading link's envelope. Requests go out in the
// 3DES frame with the node's SessionID (plain when authentication is off).

#include "api/links/CTcpShortDesProcess.h"

class CProcessInterfaceB2C : public CTcpShortDesProcess
{
public:
    static constexpr size_t kSmallFrame = 100000;
    static constexpr size_t kSmallInflate = 512000;

    int PreSendHandle(CPacket& request) override;
    int SufRecvHandle(const char* data, int len, CTradePacket& answer) override;
    // Inflate limit for an answer frame of len bytes.
    static size_t InflateLimit(size_t len);
};
