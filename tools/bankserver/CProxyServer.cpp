/*
 * Plays an HTTP, SOCKS4 or SOCKS5 proxy whose replies are dictated by the settings, so that a
 * client meets both success and refusal. Serve handles one connection: it picks the handshake by
 * mode, which collects the client's bytes and yields the target, then records those bytes and
 * relays only if the handshake succeeded. Settings and records are shared with the callers under
 * m_lock, which is never held during socket traffic.
 */
#include "tools/bankserver/CProxyServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Given to each read, not to the whole handshake: reading byte by byte starts it anew every time.
constexpr int kWaitMs = 3000;
constexpr size_t kMaxHead = 8192;
}

CProxyServer::CProxyServer(const Settings& settings) : m_settings(settings)
{
}

CProxyServer::~CProxyServer()
{
    Stop();
}

int CProxyServer::Start(const std::string& host, int port)
{
    return m_listener.Start(host, port, [this](int fd) { Serve(fd); });
}

void CProxyServer::Stop()
{
    m_listener.Stop();
}

void CProxyServer::SetSettings(const Settings& settings)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_settings = settings;
}

std::vector<std::string> CProxyServer::Handshakes() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_handshakes;
}

bool CProxyServer::Http(int fd, std::string& rec, std::string& host, int& port)
{
    std::string c;
    // One byte at a time, so that nothing after the blank line is taken: those bytes belong to the
    // relay. The loop also ends at kMaxHead, and the head is then answered as it is.
    while (rec.size() < kMaxHead && (rec.size() < 4 || rec.compare(rec.size() - 4, 4, "\r\n\r\n") != 0)) {
        if (!m_listener.ReadExactly(fd, c, 1, kWaitMs))
            return false;
        rec += c;
    }
    Settings s;
    {
        std::lock_guard<std::mutex> g(m_lock);
        s = m_settings;
    }
    CLoopbackListener::WriteAll(fd, s.httpReply + "\r\n\r\n");
    // Any reply without " 200" is still sent, but no relay follows.
    if (s.httpReply.find(" 200") == std::string::npos)
        return false;
    // "CONNECT host:port HTTP/1.1"
    size_t sp1 = rec.find(' '), sp2 = rec.find(' ', sp1 + 1);
    std::string target = rec.substr(sp1 + 1, sp2 - sp1 - 1);
    // The last colon splits off the port, so "::1:443" gives host "::1" and port 443.
    size_t colon = target.rfind(':');
    if (colon == std::string::npos)
        return false;
    host = target.substr(0, colon);
    port = std::atoi(target.c_str() + colon + 1);
    return true;
}

bool CProxyServer::Socks4(int fd, std::string& rec, std::string& host, int& port)
{
    std::string c;
    // The fixed part: version, command, two bytes of port and four of address. The user id
    // follows, ended by a NUL, so its length is known only by reading on.
    if (!m_listener.ReadExactly(fd, rec, 8, kWaitMs))
        return false;
    do {
        if (!m_listener.ReadExactly(fd, c, 1, kWaitMs))
            return false;
        rec += c;
    } while (c[0] != '\0' && rec.size() < 300);
    unsigned char code;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = m_settings.socks4Code;
    }
    std::string reply(8, '\0');
    reply[1] = static_cast<char>(code);
    CLoopbackListener::WriteAll(fd, reply);
    char ip[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, rec.data() + 4, ip, sizeof ip);
    host = ip;
    // The port comes high byte first: 0x01 0xBB is 256 + 187 = 443. The unsigned casts keep bytes
    // above 0x7F from turning negative.
    port = (static_cast<unsigned char>(rec[2]) << 8) | static_cast<unsigned char>(rec[3]);
    // 0x5A is the SOCKS4 code for a granted request.
    return code == 0x5A;
}

bool CProxyServer::Socks5(int fd, std::string& rec, std::string& host, int& port)
{
    Settings s;
    {
        std::lock_guard<std::mutex> g(m_lock);
        s = m_settings;
    }
    std::string part;
    if (!m_listener.ReadExactly(fd, part, 2, kWaitMs))
        return false;
    rec += part;
    std::string methods;
    if (!m_listener.ReadExactly(fd, methods, static_cast<unsigned char>(part[1]), kWaitMs))
        return false;
    rec += methods;
    // The method comes from the settings, whatever the client offered.
    CLoopbackListener::WriteAll(fd, std::string("\x05", 1) + static_cast<char>(s.socks5Method));
    // Method 2 is user name and password: ver[1] is the length of the name, and the password has a
    // length byte of its own. Method 0 goes straight to the request; any other ends the handshake.
    if (s.socks5Method == 0x02) {
        std::string ver, ulen, user, plen, pass;
        if (!m_listener.ReadExactly(fd, ver, 2, kWaitMs))
            return false;
        if (!m_listener.ReadExactly(fd, user, static_cast<unsigned char>(ver[1]), kWaitMs) ||
            !m_listener.ReadExactly(fd, plen, 1, kWaitMs) ||
            !m_listener.ReadExactly(fd, pass, static_cast<unsigned char>(plen[0]), kWaitMs))
            return false;
        rec += ver + user + plen + pass;
        bool ok = user == s.user && pass == s.password;
        CLoopbackListener::WriteAll(fd, std::string("\x01", 1) + (ok ? '\x00' : '\x01'));
        if (!ok)
            return false;
    } else if (s.socks5Method != 0x00) {
        return false;
    }
    std::string req;
    // Four bytes of head, four of IPv4 address and two of port, hence the offsets 4 and 8 below.
    if (!m_listener.ReadExactly(fd, req, 10, kWaitMs))
        return false;
    rec += req;
    // The length is given because the text holds NUL bytes, at which it would otherwise end.
    std::string reply("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
    reply[1] = static_cast<char>(s.socks5ConnectCode);
    CLoopbackListener::WriteAll(fd, reply);
    char ip[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, req.data() + 4, ip, sizeof ip);
    host = ip;
    port = (static_cast<unsigned char>(req[8]) << 8) | static_cast<unsigned char>(req[9]);
    return s.socks5ConnectCode == 0x00;
}

void CProxyServer::Relay(int client, const std::string& host, int port)
{
    // The stand-in talks to loopback only.
    if (!CLoopbackListener::IsLoopbackHost(host))
        return;
    // The socket's family must fit the address filled in below.
    const bool v6 = host == "::1";
    int up = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage ss;
    socklen_t len;
    CLoopbackListener::LoopbackAddress(host, port, ss, len);
    if (up < 0 || ::connect(up, reinterpret_cast<sockaddr*>(&ss), len) != 0) {
        if (up >= 0)
            ::close(up);
        return;
    }
    char buf[16384];
    for (;;) {
        // The stop descriptor is polled too, so that Stop can end a quiet relay; ten seconds
        // without traffic either way end it as well.
        pollfd p[3] = {{client, POLLIN, 0}, {up, POLLIN, 0}, {m_listener.StopFd(), POLLIN, 0}};
        if (::poll(p, 3, 10000) <= 0 || p[2].revents)
            break;
        bool done = false;
        for (int i = 0; i < 2 && !done; ++i) {
            // A hang-up or error also sets revents; recv then reports it, and the end of one side
            // ends both directions.
            if (!p[i].revents)
                continue;
            ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
            if (n <= 0 || !CLoopbackListener::WriteAll(i == 0 ? up : client, std::string(buf, static_cast<size_t>(n))))
                done = true;
        }
        if (done)
            break;
    }
    ::close(up);
}

void CProxyServer::Serve(int fd)
{
    Mode mode;
    {
        std::lock_guard<std::mutex> g(m_lock);
        mode = m_settings.mode;
    }
    std::string rec, host;
    int port = 0;
    bool ok = mode == kHttp ? Http(fd, rec, host, port) : mode == kSocks4 ? Socks4(fd, rec, host, port)
                                                                          : Socks5(fd, rec, host, port);
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Failed handshakes are recorded too, with the bytes collected up to the failure.
        m_handshakes.push_back(rec);
    }
    if (ok)
        Relay(fd, host, port);
    ::close(fd);
}
