#pragma once
// Internal to VantorApi: the query link's envelope. Requests go out plain;
// answers are decoded as on the trading link.

#include "api/links/CTcpShortDesProcess.h"

class CProcessInterfaceB3C : public CTcpShortDesProcess
{
public:
    int PreSendHandle(CPacket& request) override { return 0; }
    int SufRecvHandle(const char* data, int len, CTradePacket& answer) override;
};
