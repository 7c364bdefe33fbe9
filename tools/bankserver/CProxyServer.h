#pragma once
// Internal to the bank-server stand-in: a proxy for the proxy tests. It
// speaks the server side of an HTTP CONNECT, SOCKS4 or SOCKS5 handshake,
// records the handshake bytes, answers as configured and, after a successful
// handshake, relays the connection to its target (loopback targets only).

#include "tools/bankserver/CLoopbackListener.h"

#include <mutex>
#include <string>
#include <vector>

class CProxyServer
{
public:
    enum Mode { kHttp, kSocks4, kSocks5 };

    struct Settings
    {
        Mode mode = kHttp;
        // The reply head of the HTTP proxy (without the empty line).
        std::string httpReply = "HTTP/1.1 200 Connection established";
        unsigned char socks4Code = 0x5A;
        unsigned char socks5Method = 0x00; // 0x02 asks for user and password
        std::string user;                  // expected user/password (SOCKS5, HTTP Basic)
        std::string password;
        unsigned char socks5ConnectCode = 0x00;
    };

    explicit CProxyServer(const Settings& settings);
    ~CProxyServer();

    int Start(const std::string& host, int port);
    void Stop();
    int Port() const { return m_listener.Port(); }
    void SetSettings(const Settings& settings);

    // The handshake bytes of each connection, in order.
    std::vector<std::string> Handshakes() const;

private:
    void Serve(int fd);
    bool Http(int fd, std::string& rec, std::string& host, int& port);
    bool Socks4(int fd, std::string& rec, std::string& host, int& port);
    bool Socks5(int fd, std::string& rec, std::string& host, int& port);
    void Relay(int client, const std::string& host, int port);

    Settings m_settings;
    CLoopbackListener m_listener;
    mutable std::mutex m_lock;
    std::vector<std::string> m_handshakes;
};
