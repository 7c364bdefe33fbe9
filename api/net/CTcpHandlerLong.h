#pragma once
// Internal to VantorApi: cuts a TCP byte stream into packets by their length
// field and hands each whole packet to OnPacket.

#include "api/net/CProtocolProcess.h"
#include "api/net/CTcpHandler.h"

class CTcpHandlerLong : public virtual CTcpHandler
{
public:
    static constexpr uint32_t kInitialBuffer = 20480;

    CTcpHandlerLong() = default;
    ~CTcpHandlerLong() override;
    CTcpHandlerLong(const CTcpHandlerLong&) = delete;
    CTcpHandlerLong& operator=(const CTcpHandlerLong&) = delete;

    // One whole packet, length field included.
    virtual int OnPacket(const char* data, int len) = 0;

    // The buffer the connection receives into (allocated on first use).
    PROCESS_BUFFER& RecvBuffer();
    // Delivers every whole packet in the buffer; -1 after a framing error
    // (the buffer is then emptied and framing restarts with the next bytes).
    int OnRecvTcp();
    // Drops buffered bytes (a new connection starts in step).
    void ResetRecv();

private:
    int FramingError();
    void Grow(uint32_t size, const char* from, uint32_t count);

    PROCESS_BUFFER m_recv;
    int m_length = 0; // length of the packet being received; 0 while unknown
};
