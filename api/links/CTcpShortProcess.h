#pragma once
// Internal to VantorApi: the exchange of a short link and the base of its
// envelopes. Every frame on a short link, both ways, starts with eight
// decimal digits giving the number of bytes that follow them.

#include "api/net/CDeadline.h"
#include "api/net/CTcpHandler.h"

#include <string>

class CConfig;
class CPacket;
class CTcpShortComm;
class CTradePacket;

class CTcpShortProcess : public virtual CTcpHandler
{
public:
    static constexpr int kPieceSize = 1024;
    static constexpr size_t kReserveAtOnce = 4u << 20;

    virtual int Init(CConfig* config);
    // -1 failure; 0 the exchange sends the packet's own text; 1 the envelope sent.
    virtual int PreSendHandle(CPacket& request) = 0;
    // -1 failure; 0 the answer is the frame unchanged; 1 the envelope filled it.
    virtual int SufRecvHandle(const char* data, int len, CTradePacket& answer) = 0;
    // Sends the request, reads the whole answer before the deadline and
    // hands it to the envelope. An answer that is cut short, whose length
    // cannot be read, or that has bytes past its declared length, is a
    // failure: exactly one frame reaches the envelope.
    virtual int SendPacket(CPacket& request, CTradePacket& answer, const CDeadline& deadline);
    int SendPacket(CPacket& request, CTradePacket& answer, int timeoutSeconds)
    {
        return SendPacket(request, answer, CDeadline(timeoutSeconds));
    }

    void GetLengthInfo(LENGTH_INFO& info) override;
    void SetConnection(CTcpShortComm* conn) { m_conn = conn; }

protected:
    // Packet log of a request (or authentication answer) text, masked for its
    // transaction code, when "write_pkt" is on.
    static void LogRequest(const char* function, const char* text, int len);

    CConfig* m_config = nullptr;
    CTcpShortComm* m_conn = nullptr;
    // The deadline of the exchange in progress (SufRecvHandle runs inside
    // SendPacket); null between exchanges.
    const CDeadline* m_deadline = nullptr;
};
