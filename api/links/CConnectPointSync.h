#pragma once
// Internal to VantorApi: a short link's connect point: one exchange per call.

#include "api/links/ProxyInfo.h"
#include "api/net/CDeadline.h"

#include <string>

class CConfig;
class CPacket;
class CTradePacket;

class CConnectPointSync
{
public:
    virtual ~CConnectPointSync() = default;
    virtual int Init(CConfig* config) = 0;
    // Closes the socket and frees the envelope object.
    virtual void Close() = 0;
    // The exchange failed after the request had left (the answer was lost,
    // cut short or broken): the request may have reached the server.
    static constexpr int kFailedAfterSend = -2;

    // 0; -1 when the request never left; kFailedAfterSend. The deadline
    // bounds the whole exchange: connect, proxy handshake, send and answer.
    virtual int SendAndRecv(CPacket& request, CTradePacket& answer, const CDeadline& deadline) = 0;
    int SendAndRecv(CPacket& request, CTradePacket& answer, int timeoutSeconds)
    {
        return SendAndRecv(request, answer, CDeadline(timeoutSeconds));
    }
    virtual void SetProxy(PROXY_INFO proxy) = 0;
    virtual void SetServer(const std::string& host, int port) = 0;

};
