/*
 * Sends one query per case to the in-process bank server through its HTTP CONNECT, SOCKS4 or
 * SOCKS5 proxy, then checks the result code and, where it matters, the exact handshake bytes the
 * proxy recorded. Exchange builds a new connection point on every call, so the cases of a test
 * share only m_server. Recorded handshakes pile up there in order, and settings put on a proxy
 * stay in force for later exchanges until they are replaced.
 */
#include "StandInFixture.h"

#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CTcpShortComm.h"
#include "api/links/CTcpShortCpCli.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CTradePacket.h"

#include <gtest/gtest.h>

using linktest::MakeRequest;

namespace {

class ProxyTest : public linktest::StandInTest
{
protected:
    // A query exchange through the proxy of the given type; the target is
    // the stand-in's query link unless host says otherwise.
    int Exchange(int type, int proxyPort, const std::string& user = "", const std::string& password = "",
                 const std::string& host = "127.0.0.1")
    {
        CConfigImpl cfg;
        cfg.SetProperty("ip", host);
        cfg.SetProperty("port", std::to_string(m_server.Link(3).Port()));
        CTcpShortCpCli<CProcessInterfaceB3C> point;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_EQ(point.Init(&cfg), 0);
        PROXY_INFO proxy;
        proxy.proxy_type = type;
        // The proxy stays on loopback even when host is overridden, so an odd host reaches only
        // the target part of the handshake.
        proxy.proxy_ip = "127.0.0.1";
        proxy.proxy_port = proxyPort;
        proxy.proxy_user = user;
        proxy.proxy_password = password;
        point.SetProxy(proxy);
        CTradePacket req, rsp;
        req.SetText(MakeRequest("5001", "q=1#"));
        return point.SendAndRecv(req, rsp, 5);
    }

    std::string Target() { return "127.0.0.1:" + std::to_string(m_server.Link(3).Port()); }
};

// Takes ints, so that computed values such as port >> 8 need no cast at the call, and appends byte
// by byte, so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b)
        s += static_cast<char>(c);
    return s;
}

} // namespace

TEST_F(ProxyTest, HttpConnectRequestsAndStatus)
{
    EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, m_server.HttpProxy().Port()), 0);
    // The password has a colon of its own: the Basic credentials join user and password with a
    // colon, and the second colon must go through unchanged.
    EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, m_server.HttpProxy().Port(), "user", "pa:ss"), 0);
    auto hs = m_server.HttpProxy().Handshakes();
    ASSERT_EQ(hs.size(), 2u);
    EXPECT_EQ(hs[0], "CONNECT " + Target() + " HTTP/1.1\r\nHost: " + Target() + "\r\n\r\n");
    EXPECT_EQ(hs[1], "CONNECT " + Target() + " HTTP/1.1\r\nHost: " + Target() +
                         "\r\nAuthorization: Basic dXNlcjpwYTpzcw==\r\nProxy-Authorization: Basic dXNlcjpwYTpzcw==\r\n\r\n");
    EXPECT_EQ(m_server.Link(3).ReceivedFrames().size(), 2u); // both went through the tunnel

    // Only a status of exactly 200 opens the tunnel. HTTP/1.0 is as good as 1.1, "2000" fails
    // although it begins with 200, and a right code after a wrong protocol name fails too.
    struct Case { const char* reply; int result; } cases[] = {
        {"HTTP/1.0 200 OK", 0},
        {"HTTP/1.1 407 Proxy Authentication Required\r\nX-Note: 200", -1}, // "200" elsewhere does not count
        {"HTTP/1.1 403 Forbidden", -1},
        {"HTTP/1.1 2000 Odd", -1},
        {"XTTP/1.1 200 OK", -1},
    };
    for (const Case& c : cases) {
        CProxyServer::Settings s;
        s.httpReply = c.reply;
        m_server.HttpProxy().SetSettings(s);
        EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, m_server.HttpProxy().Port()), c.result) << c.reply;
    }
}

// A host with a blank or line break would alter the lines of the CONNECT request, so the exchange
// must fail before anything is written. The final loop accepts a recorded handshake if it is
// empty, as well as no record at all.
TEST_F(ProxyTest, HostWithLineBreaksOrBlanksIsRefused)
{
    for (const char* host : {"127.0.0.1\r\nX-Evil: 1", "127.0.0.1 x", "127.0.0.1\n"}) {
        EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, m_server.HttpProxy().Port(), "", "", host), -1);
    }
    // Nothing was sent to the proxy: the handshake was never started.
    for (const std::string& h : m_server.HttpProxy().Handshakes())
        EXPECT_TRUE(h.empty()) << h;
}

TEST_F(ProxyTest, Socks4RequestAndReply)
{
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks4, m_server.Socks4Proxy().Port()), 0);
    int port = m_server.Link(3).Port();
    // Version 4, command 1 (connect), port with the high byte first, IPv4 address, and a zero byte
    // that ends the empty user id. Port 8000, for example, would give 31 and 64.
    EXPECT_EQ(m_server.Socks4Proxy().Handshakes().at(0), Bytes({4, 1, port >> 8, port & 0xff, 127, 0, 0, 1, 0}));
    CProxyServer::Settings s;
    s.mode = CProxyServer::kSocks4;
    // In SOCKS4 the reply code 0x5B means that the request was rejected.
    s.socks4Code = 0x5B;
    m_server.Socks4Proxy().SetSettings(s);
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks4, m_server.Socks4Proxy().Port()), -1);
}

TEST_F(ProxyTest, Socks5WithAndWithoutLogin)
{
    int port = m_server.Link(3).Port();
    // The SOCKS5 connect request: version 5, command 1, a reserved zero, address type 1 (IPv4),
    // the address, then the port with its high byte first.
    std::string connect = Bytes({5, 1, 0, 1, 127, 0, 0, 1, port >> 8, port & 0xff});
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port()), 0);
    // Without a user only one method is offered, 0 for no authentication, and the connect request
    // follows directly.
    EXPECT_EQ(m_server.Socks5Proxy().Handshakes().at(0), Bytes({5, 1, 0}) + connect);

    CProxyServer::Settings s;
    s.mode = CProxyServer::kSocks5;
    s.socks5Method = 0x02;
    s.user = "bob";
    s.password = "secret";
    m_server.Socks5Proxy().SetSettings(s);
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port(), "bob", "secret"), 0);
    // With a user two methods are offered, 2 (user and password) before 0. The proxy picks 2, so a
    // login message comes before the connect request: version 1, then each text after its length
    // byte, 3 for "bob" and 6 for "secret".
    EXPECT_EQ(m_server.Socks5Proxy().Handshakes().at(1),
              Bytes({5, 2, 2, 0}) + Bytes({1, 3}) + "bob" + Bytes({6}) + "secret" + connect);
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port(), "bob", "wrong"), -1);
    // The proxy asks for a login that we do not have.
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port()), -1);
    // A user name that does not fit into the one-byte length is refused.
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port(), std::string(256, 'u'), "x"), -1);
    // Back to no authentication, so that the failure can only come from the connect reply: code 5
    // means connection refused.
    s.socks5Method = 0x00;
    s.socks5ConnectCode = 0x05;
    m_server.Socks5Proxy().SetSettings(s);
    EXPECT_EQ(Exchange(PROXY_INFO::kSocks5, m_server.Socks5Proxy().Port()), -1);
}

// The proxy type is still set here, so the port alone decides. The exchange succeeds and the proxy
// has seen nothing, which together show a direct connection.
TEST_F(ProxyTest, ProxyPortZeroMeansNoProxy)
{
    EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, 0), 0);
    EXPECT_TRUE(m_server.HttpProxy().Handshakes().empty());
}

// The target itself is up, so -1 also shows that the point does not fall back to a direct
// connection when the proxy is unreachable.
TEST_F(ProxyTest, DeadProxyFailsTheExchange)
{
    EXPECT_EQ(Exchange(PROXY_INFO::kHttpConnect, m_server.DeadPort()), -1);
}
