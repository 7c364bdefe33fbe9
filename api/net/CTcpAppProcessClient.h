#pragma once
// Internal to VantorApi: a client link's process object over length framing.
// Concrete processes supply the length description, OnPacket, OnConnect,
// OnClose and HandleTimeout.

#include "api/net/CAppProcessClient.h"
#include "api/net/CTcpHandlerLong.h"

class CTcpAppProcessClient : public CAppProcessClient, public CTcpHandlerLong
{
public:
    // Concrete processes call this first from their own Init.
    int Init(CConfig* config) override;
    int OnRecv() override;
    int OnRecvData(const char* data, int len) override { return 0; }
    PROCESS_BUFFER& GetRecvBuffer() override { return RecvBuffer(); }
};
