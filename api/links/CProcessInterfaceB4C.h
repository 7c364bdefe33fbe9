#pragma once
// Internal to VantorApi: the risk-trading link's envelope. Every request goes
// out in the 3DES frame with the fixed risk frame id; every decoded answer is
// marked with message flag "2".

#include "api/links/CTcpShortDesProcess.h"

class CProcessInterfaceB4C : public CTcpShortDesProcess
{
public:
    static constexpr size_t kInflateLimit = 131072;
    static constexpr size_t kMsgFlagOffset = 21;

    int Init(CConfig* config) override;
    int PreSendHandle(CPacket& request) override;
    int SufRecvHandle(const char* data, int len, CTradePacket& answer) override;
};
