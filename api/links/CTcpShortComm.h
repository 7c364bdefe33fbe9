#pragma once
// Internal to VantorApi: the socket of a short link. One TCP connection per
// exchange, directly or through a proxy (HTTP CONNECT, SOCKS4, SOCKS5).

#include "api/links/CIPBase.h"
#include "api/links/ProxyInfo.h"
#include "api/net/CDeadline.h"
#include "framework/threads/CMutex.h"

#include <string>

class CConfig;
struct sockaddr;

class CTcpShortComm : public CIPBase
{
public:
    enum State { kProxyConnected = 1, kClosed = 2 };
    static constexpr int kHandshakeWaitSeconds = 3;
    static constexpr size_t kMaxProxyReply = 8192;
    static constexpr size_t kMaxSocksField = 255;
    static constexpr int kSendWaitMs = 30000;

    CTcpShortComm() = default;
    ~CTcpShortComm() override;
    CTcpShortComm(const CTcpShortComm&) = delete;
    CTcpShortComm& operator=(const CTcpShortComm&) = delete;

    int Init(CConfig* config);
    void SetServer(const std::string& host, int port);
    void SetProxy(const PROXY_INFO& proxy);
    // Connects within the deadline, which then also bounds every send and
    // handshake read of this exchange (time-out 0: a blocking connect).
    int Connect(const CDeadline& deadline);
    int Connect(int timeoutSeconds) { return Connect(CDeadline(timeoutSeconds)); }
    // 0 when every byte went out, -1 otherwise (also when the socket cannot
    // take them before the exchange's deadline).
    int Send(const char* data, size_t len);
    // Bytes received (at most size), or -1 (nothing in time, error, peer closed).
    int Recv(char* buf, int size, int waitMs);
    void Close();
    void PrintLastErr();

    // Whether any byte of the request left this machine since the last
    // connect (handshake bytes to a proxy do not count): such a request may
    // have reached the server and must not be sent again elsewhere.
    bool RequestSent() const { return m_requestBytes > 0; }
    const std::string& Host() const { return m_host; }
    int Port() const { return m_port; }
    int LastErrorCode() const { return m_lastErr; }
    const std::string& LastErrorText() const { return m_lastErrText; }
    const PROXY_INFO& Proxy() const { return m_proxy; }

private:
    void RecordError(int code);
    int ConnectServer();
    int DirectConnect(const std::string& addr, int port);
    int WaitConnected();
    int ConnectProxy();
    // Connects the socket to the address, within the deadline when it has one.
    int ConnectSocket(const sockaddr* addr, unsigned addrLen);
    // Milliseconds a wait may last: the step's own limit, cut to the deadline
    // (a time-out of 0 has no deadline to cut to).
    int WaitMs(int stepLimitMs) const;
    int HttpHandshake();
    int Socks4Handshake();
    int Socks5Handshake();
    // Reads exactly n bytes within the handshake wait; false otherwise.
    bool RecvExactly(std::string& out, size_t n);
    // The end of a handshake read that starts now: the handshake wait, cut
    // to the deadline.
    CDeadline::Clock::time_point HandshakeEnd() const;

    int m_lastErr = 0;
    std::string m_lastErrText;
    int m_family = 2;
    std::string m_host;
    int m_port = 0;
    int m_socket = -1;
    int m_state = kClosed;
    CMutex m_ioLock;
    PROXY_INFO m_proxy;
    bool m_proxyAuth = false;
    size_t m_requestBytes = 0;
    CDeadline m_deadline{0};
};
