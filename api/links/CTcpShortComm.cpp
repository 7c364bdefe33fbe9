/*
 * Opens the TCP connection of a short request, directly or through an HTTP CONNECT, SOCKS4 or
 * SOCKS5 proxy, and then moves its bytes with Send and Recv. The target comes from Init or
 * SetServer and has to be set before Connect; SetProxy is optional. Connect stores the request's
 * deadline, and the connect, handshake and send waits below are cut to it. A deadline of 0 seconds
 * means none: the connect itself then blocks, while sends and handshakes keep their own step
 * limits.
 */
#include "api/links/CTcpShortComm.h"

#include "api/net/CBase64Coding.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"
#include "framework/config/CConfig.h"
#include "framework/threads/CMutexGuard.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// m_family is kept in Windows numbering whatever the platform's own AF_ values are; Linux, for
// instance, has 10 for AF_INET6.
constexpr int kAfInetWin = 2;
constexpr int kAfInet6Win = 23;

void SetKeepAliveNoDelay(int sock)
{
    int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A target that goes into a CONNECT line or a SOCKS request must not be able
// to add lines or fields of its own.
bool IsSafeHost(const std::string& host)
{
    if (host.empty())
        return false;
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and fail
    // the test below. CR, LF, NUL, tab and space are all refused.
    for (unsigned char c : host)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

} // namespace

CTcpShortComm::~CTcpShortComm()
{
    Close();
}

void CTcpShortComm::RecordError(int code)
{
    m_lastErr = code;
    m_lastErrText = CSockApi::ErrorText(code);
}

void CTcpShortComm::PrintLastErr()
{
    NET_LOG("CTcpShortComm::PrintLastErr", E_DEBUG, 0, "last err info[%d][%s]", m_lastErr, m_lastErrText.c_str());
}

int CTcpShortComm::Init(CConfig* config)
{
    if (!config)
        return -1;
    std::string port, host;
    config->GetProperty("port", port);
    config->GetProperty("ip", host);
    // Text that does not start with a number becomes port 0, and Init still returns 0.
    m_port = std::atoi(port.c_str());
    m_host = host;
    TakeHost(m_host);
    return 0;
}

void CTcpShortComm::SetServer(const std::string& host, int port)
{
    m_host = host;
    m_port = port;
    TakeHost(host);
}

void CTcpShortComm::SetProxy(const PROXY_INFO& proxy)
{
    // A proxy without a positive port is ignored and leaves the earlier setting in force, so this
    // call cannot switch a proxy off.
    if (proxy.proxy_port <= 0)
        return;
    m_proxy = proxy;
    // The user name alone decides; an empty password is still sent along with a user.
    m_proxyAuth = !proxy.proxy_user.empty();
}

void CTcpShortComm::Close()
{
    CSockApi::Close(m_socket);
    m_state = kClosed;
}

// Repeats until the socket has taken everything: if 600 of 1000 bytes go out, off becomes 600 and
// the next round offers the remaining 400. After a failure part of the data may already be sent,
// so the caller cannot simply send it again on this connection.
int CTcpShortComm::Send(const char* data, size_t len)
{
    CMutexGuard guard(&m_ioLock);
    size_t off = 0;
    while (off < len) {
        long n = CSockApi::Send(m_socket, data + off, len - off);
        if (n < 0) {
            int err = CSockApi::LastError();
            if (err == CSockApi::kWouldBlock) {
                // The socket stays non-blocking for the exchange: wait until
                // it can take more.
                pollfd p{m_socket, POLLOUT, 0};
                // A positive result only means that trying again makes sense. If the socket
                // reported an error instead of room, the next send returns it. A timeout falls
                // through and fails with the would-block code.
                if (::poll(&p, 1, WaitMs(kSendWaitMs)) > 0)
                    continue;
            }
            RecordError(err);
            return -1;
        }
        if (n == 0)
            break;
        off += static_cast<size_t>(n);
        m_requestBytes += static_cast<size_t>(n);
    }
    return 0;
}

int CTcpShortComm::Recv(char* buf, int size, int waitMs)
{
    CMutexGuard guard(&m_ioLock);
    if (m_socket < 0 || size <= 0)
        return -1;
    int ready = CSockApi::WaitReadable(m_socket, waitMs < 0 ? 0 : waitMs);
    // Running out of time leaves m_state alone, whereas an error or the peer's orderly end below
    // sets kClosed. The orderly end (n == 0) records no error code.
    if (ready <= 0)
        return -1;
    long n = CSockApi::Recv(m_socket, buf, static_cast<size_t>(size));
    if (n <= 0) {
        if (n < 0)
            RecordError(CSockApi::LastError());
        m_state = kClosed;
        return -1;
    }
    return static_cast<int>(n);
}

int CTcpShortComm::WaitMs(int stepLimitMs) const
{
    return m_deadline.TimeoutSeconds() == 0 ? stepLimitMs : m_deadline.LeftMs(stepLimitMs);
}

// Gives a fixed point in time rather than a duration, so a caller that reads in many pieces spends
// one common budget. The request's deadline wins when it comes sooner than the handshake wait.
CDeadline::Clock::time_point CTcpShortComm::HandshakeEnd() const
{
    const auto end = CDeadline::Clock::now() + std::chrono::seconds(kHandshakeWaitSeconds);
    if (m_deadline.TimeoutSeconds() == 0)
        return end;
    return std::min(end, m_deadline.End());
}

int CTcpShortComm::WaitConnected()
{
    // Only an interrupted poll leads to another round. The time left is computed afresh each time,
    // so signals cannot stretch the wait.
    while (!m_deadline.Passed()) {
        pollfd p{m_socket, POLLOUT | POLLIN, 0};
        int r = ::poll(&p, 1, m_deadline.LeftMs());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            RecordError(CSockApi::LastError());
            return -1;
        }
        if (r == 0)
            break;
        // Writable is not yet connected: the result of a non-blocking connect
        // is in SO_ERROR.
        int soErr = 0;
        socklen_t len = sizeof soErr;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0 || soErr != 0) {
            RecordError(CSockApi::FromErrno(soErr));
            return -1;
        }
        // Reached with no pending socket error. Being readable or hung up without being writable
        // does not count as connected.
        if (p.revents & (POLLOUT)) {
            SetKeepAliveNoDelay(m_socket);
            return 0;
        }
        RecordError(10057);
        return -1;
    }
    RecordError(10060);
    return -1;
}

// Connects m_socket either blocking (no deadline) or non-blocking with a bounded wait. On the
// second path the socket stays non-blocking afterwards, which is why Send has to handle a full
// send buffer. On failure the socket is left open for the caller to close.
int CTcpShortComm::ConnectSocket(const sockaddr* addr, unsigned addrLen)
{
    if (m_deadline.TimeoutSeconds() == 0) {
        if (::connect(m_socket, addr, addrLen) != 0) {
            RecordError(CSockApi::LastError());
            return -1;
        }
        SetKeepAliveNoDelay(m_socket);
        return 0;
    }
    if (m_deadline.Passed()) {
        RecordError(10060);
        return -1;
    }
    // Has to come before connect: a blocking connect would return only when the system gives up,
    // however little time the request has left.
    CSockApi::SetNonBlocking(m_socket);
    if (::connect(m_socket, addr, addrLen) == 0) {
        NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "connect2 sus");
        SetKeepAliveNoDelay(m_socket);
        return 0;
    }
    int err = CSockApi::LastError();
    if (err == CSockApi::kWouldBlock || err == CSockApi::kInProgress)
        return WaitConnected();
    RecordError(err);
    return -1;
}

// Tries one address, using only the first result of getaddrinfo; moving on to other addresses of a
// host is the job of the loop in ConnectServer.
int CTcpShortComm::DirectConnect(const std::string& addr, int port)
{
    // ConnectServer may call this several times in a row, so the socket of the previous attempt
    // has to go first or its descriptor would leak.
    CSockApi::Close(m_socket);
    const int family = CSockApi::FamilyOf(addr);
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    std::string portText = std::to_string(port);
    int rc = getaddrinfo(addr.c_str(), portText.c_str(), &hints, &res);
    if (rc != 0 || !res) {
        NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "getaddrinfo err [%s][%s]", addr.c_str(), portText.c_str());
        RecordError(CSockApi::FromGaiError(rc));
        PrintLastErr();
        return -1;
    }
    m_socket = ::socket(res->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        freeaddrinfo(res);
        RecordError(CSockApi::LastError());
        PrintLastErr();
        return -1;
    }
    m_family = res->ai_family == AF_INET6 ? kAfInet6Win : kAfInetWin;
    const int result = ConnectSocket(res->ai_addr, static_cast<unsigned>(res->ai_addrlen));
    // Freed only now because ai_addr points into this list while ConnectSocket uses it.
    freeaddrinfo(res);
    if (result != 0)
        CSockApi::Close(m_socket);
    return result;
}

int CTcpShortComm::ConnectProxy()
{
    CSockApi::Close(m_socket);
    const std::string& ip = m_proxy.proxy_ip;
    const int port = m_proxy.proxy_port;
    sockaddr_storage addr;
    socklen_t len;
    if (!CSockApi::MakeAddress(ip, port, addr, len))
        return NET_LOG("CTcpShortComm::Connect", E_SYSINFO, -1, "[%s:%d]IP地址转换失败", ip.c_str(), port);
    m_socket = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return NET_LOG("CTcpShortComm::Connect", E_SYSINFO, -1, "%s", "Error at Connect socket()\n");
    // The proxy is reached within the request's deadline too.
    if (ConnectSocket(reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        CSockApi::Close(m_socket);
        return NET_LOG("CTcpShortComm::Connect", E_SYSINFO, -1, "连[%s:%d]失败", ip.c_str(), port);
    }
    m_state = kProxyConnected;
    NET_LOG("CTcpShortComm::Connect", E_SYSINFO, 0, "与[%s:%d]的连接成功", ip.c_str(), port);
    return 0;
}

// Collects exactly n bytes within one handshake wait, or fails. On failure `out` may hold the part
// that did arrive.
bool CTcpShortComm::RecvExactly(std::string& out, size_t n)
{
    out.clear();
    const auto end = HandshakeEnd();
    while (out.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        char buf[512];
        // Never asks for more than is missing: with n = 10 and 4 bytes read, the next call asks
        // for 6. Bytes after the proxy's reply thus stay in the socket for the real exchange.
        int got = Recv(buf, static_cast<int>(std::min(sizeof buf, n - out.size())), static_cast<int>(left.count()));
        if (got <= 0)
            return false;
        out.append(buf, static_cast<size_t>(got));
    }
    return true;
}

int CTcpShortComm::HttpHandshake()
{
    if (!IsSafeHost(m_host))
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "refused proxy target [%s]", m_host.c_str());
    const std::string target = m_host + ":" + std::to_string(m_port);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (m_proxyAuth) {
        std::string credentials;
        CBase64Coding b64;
        // Basic credentials are the Base64 form of "user:password"; "user:pass" becomes
        // "dXNlcjpwYXNz".
        if (!b64.Encode(m_proxy.proxy_user + ":" + m_proxy.proxy_password, credentials))
            return -1;
        request += "Authorization: Basic " + credentials + "\r\n";
        request += "Proxy-Authorization: Basic " + credentials + "\r\n";
    }
    request += "\r\n";
    if (Send(request.data(), request.size()) != 0)
        return -1;

    // Read the reply head up to its empty line, then judge it by the status
    // code of its first line: only 2xx opens the tunnel ("407" fails).
    // The whole head gets one handshake wait (cut to the deadline), however
    // slowly its bytes come.
    std::string reply;
    static const char kPrefix[] = "HTTP/";
    const auto end = HandshakeEnd();
    while (reply.size() < kMaxProxyReply) {
        char c;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Reading single bytes keeps the loop from taking anything beyond the empty line, since
        // what follows already belongs to the tunnel.
        if (left.count() <= 0 || Recv(&c, 1, static_cast<int>(left.count())) != 1)
            return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "proxy reply cut short");
        reply += c;
        // Compares as much of "HTTP/" as has arrived: after "HT" two characters, from the fifth
        // byte on all five. A peer that speaks something else is dropped at its first wrong byte
        // instead of being waited for.
        size_t common = std::min(reply.size(), sizeof kPrefix - 1);
        if (reply.compare(0, common, kPrefix, common) != 0)
            return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "not an HTTP proxy reply");
        if (reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "\r\n\r\n") == 0)
            break;
    }
    size_t lineEnd = reply.find("\r\n");
    // A head that fills kMaxProxyReply is refused even if its empty line came with the very last
    // byte.
    if (lineEnd == std::string::npos || reply.size() >= kMaxProxyReply)
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "proxy reply too long");
    std::string status = reply.substr(0, lineEnd);
    size_t sp = status.find(' ');
    // In "HTTP/1.1 200 OK" the space is at index 8, so at least 12 characters are needed for the
    // three-digit code to be there.
    if (sp == std::string::npos || status.size() < sp + 4)
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "bad proxy status line");
    std::string code = status.substr(sp + 1, 3);
    // The code must end the line or be followed by a space: "HTTP/1.1 200" passes, "HTTP/1.1 2000"
    // does not.
    if (code[0] != '2' || !isdigit(static_cast<unsigned char>(code[1])) ||
        !isdigit(static_cast<unsigned char>(code[2])) ||
        (status.size() > sp + 4 && status[sp + 4] != ' '))
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "proxy refused: %s", status.c_str());
    return 0;
}

// This form of SOCKS4 carries the target as four address bytes, so a host name or an IPv6 address
// is refused before anything is sent.
int CTcpShortComm::Socks4Handshake()
{
    in_addr ip{};
    if (inet_pton(AF_INET, m_host.c_str(), &ip) != 1)
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "refused proxy target [%s]", m_host.c_str());
    unsigned char req[9];
    req[0] = 0x04;
    req[1] = 0x01;
    // Network byte order: port 443 goes out as 0x01 0xBB.
    uint16_t port = htons(static_cast<uint16_t>(m_port));
    memcpy(req + 2, &port, 2);
    memcpy(req + 4, &ip, 4);
    // The terminating zero directly after the address makes the user id empty.
    req[8] = 0x00;
    if (Send(reinterpret_cast<char*>(req), sizeof req) != 0)
        return -1;
    std::string reply;
    if (!RecvExactly(reply, 8))
        return -1;
    // The proxy grants the connection with 0x5A in the second byte; other codes are refusals.
    return (reply[0] == 0x00 && static_cast<unsigned char>(reply[1]) == 0x5A) ? 0 : -1;
}

// Runs up to three exchanges in a fixed order: choice of method, user and password if the proxy
// picked that method, then the connect request. Each reply has to be read completely before the
// next step, or its remaining bytes would be taken for the following answer. The target must be an
// IPv4 literal.
int CTcpShortComm::Socks5Handshake()
{
    in_addr ip{};
    if (inet_pton(AF_INET, m_host.c_str(), &ip) != 1)
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "refused proxy target [%s]", m_host.c_str());
    // Each of the two lengths is sent as a single byte below, so a longer field would be cut to a
    // wrong length and shift everything after it.
    if (m_proxyAuth &&
        (m_proxy.proxy_user.size() > kMaxSocksField || m_proxy.proxy_password.size() > kMaxSocksField))
        return NET_LOG("CTcpShortComm::Connect", E_ERROR, -1, "proxy user or password too long");

    // With a user, two methods are offered, password (2) and none (0); otherwise only none. The
    // explicit lengths are needed because a string built from the bare literal would end at its
    // zero byte.
    std::string greeting = m_proxyAuth ? std::string("\x05\x02\x02\x00", 4) : std::string("\x05\x01\x00", 3);
    if (Send(greeting.data(), greeting.size()) != 0)
        return -1;
    // A cut reply is a failure: the proxy's choice is not known.
    std::string reply;
    if (!RecvExactly(reply, 2) || reply[0] != 0x05)
        return -1;
    const unsigned char method = static_cast<unsigned char>(reply[1]);
    // The password method is accepted only if it was offered. The proxy may still choose "none"
    // when a user is set, and the login is then skipped.
    if (method == 0x02 && m_proxyAuth) {
        std::string auth;
        auth += '\x01';
        auth += static_cast<char>(m_proxy.proxy_user.size());
        auth += m_proxy.proxy_user;
        auth += static_cast<char>(m_proxy.proxy_password.size());
        auth += m_proxy.proxy_password;
        if (Send(auth.data(), auth.size()) != 0)
            return -1;
        if (!RecvExactly(reply, 2) || reply[1] != 0x00)
            return -1;
    } else if (method != 0x00) {
        // Also covers 0xFF, the proxy's answer when no offered method suits it.
        return -1;
    }
    unsigned char req[10] = {0x05, 0x01, 0x00, 0x01};
    memcpy(req + 4, &ip, 4);
    uint16_t port = htons(static_cast<uint16_t>(m_port));
    memcpy(req + 8, &port, 2);
    if (Send(reinterpret_cast<char*>(req), sizeof req) != 0)
        return -1;
    // Ten bytes are the reply with an IPv4 bound address: four header bytes, four address bytes
    // and two for the port.
    if (!RecvExactly(reply, 10))
        return -1;
    return (reply[0] == 0x05 && reply[1] == 0x00) ? 0 : -1;
}

int CTcpShortComm::Connect(const CDeadline& deadline)
{
    // Stored before anything else because the waits further down read it; it also stays in force
    // for the sends after the connect.
    m_deadline = deadline;
    int r = ConnectServer();
    // Send counted the handshake bytes as well; starting again at 0 leaves only what the request
    // itself sends.
    m_requestBytes = 0;
    return r;
}

int CTcpShortComm::ConnectServer()
{
    const int timeoutSeconds = m_deadline.TimeoutSeconds();
    m_requestBytes = 0;
    // With a proxy the target goes out as m_host itself, and the list of resolved addresses is not
    // walked.
    if (m_proxy.proxy_type != PROXY_INFO::kNone) {
        if (ConnectProxy() != 0)
            return -1;
        int r = 0;
        switch (m_proxy.proxy_type) {
        case PROXY_INFO::kHttpConnect: r = HttpHandshake(); break;
        case PROXY_INFO::kSocks4: r = Socks4Handshake(); break;
        case PROXY_INFO::kSocks5: r = Socks5Handshake(); break;
        default: r = 0; break;
        }
        if (r != 0)
            Close();
        return r;
    }
    if (IsLiteral() || AddressCount() == 0) {
        std::string addr = CurrentAddress();
        int r = DirectConnect(addr, m_port);
        if (r == 0)
            NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "与[%s:%d %d]的连接成功", addr.c_str(), m_port, timeoutSeconds);
        else
            NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "连[%s:%d %d]失败", addr.c_str(), m_port, timeoutSeconds);
        return r;
    }
    int r = -1;
    RecordError(10060); // stands when the deadline passes before any attempt
    // Starts at the current address rather than the first. The index moves only after a failure,
    // so an address that worked is tried first by the next request.
    for (size_t i = CurrentIndex(); i < AddressCount(); ++i) {
        // Every address shares the one deadline of the request.
        if (timeoutSeconds != 0 && m_deadline.Passed())
            break;
        std::string addr = CurrentAddress();
        r = DirectConnect(addr, m_port);
        if (r == 0) {
            NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "与[%s:%d %d]的连接成功", addr.c_str(), m_port, timeoutSeconds);
            break;
        }
        NET_LOG("CTcpShortComm::Connect", E_DEBUG, 0, "连[%s:%d %d]失败", addr.c_str(), m_port, timeoutSeconds);
        size_t before = CurrentIndex();
        NextAddress();
        // With three addresses and index 1 current, 1 and 2 are tried; if NextAddress then goes
        // back to 0, 0 <= 2 ends the loop and address 0 is left for the next request. With a
        // single address the first failure ends it.
        if (CurrentIndex() <= before)
            break; // wrapped: resolved anew, the next request starts at the first
    }
    return r;
}
