// Short links against a server written to misbehave: answers longer than
// their length prefix, compressed answers that inflate without end, and a
// proxy that answers one byte at a time. Each must end as a clear failure
// within the request's time-out.
#include "StandInFixture.h"

#include "api/links/CGzip.h"
#include "api/links/CProcessInterfaceB2C.h"
#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CTcpShortCpCli.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CTradePacket.h"
#include "tests/api/net/NetTestUtil.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using linktest::MakeRequest;

namespace {

using Clock = std::chrono::steady_clock;

// Accepts one connection, reads what the client sends (as the reader says),
// then sends each scripted piece after its pause and keeps the connection
// open until the client closes it.
class ScriptedServer
{
public:
    struct Piece
    {
        std::string bytes;
        int pauseMs = 0;
    };
    using Reader = std::function<void(int fd)>;

    ScriptedServer(std::vector<Piece> pieces, Reader reader)
        : m_thread([this, pieces, reader] { Serve(pieces, reader); })
    {
    }
    ~ScriptedServer()
    {
        m_stop = true;
        m_thread.join();
    }
    int Port() const { return m_listener.Port(); }

    // Reads one short-link frame: eight digits, then that many bytes.
    static void ReadFrame(int fd)
    {
        const std::string head = nettest::RecvN(fd, 8);
        if (head.size() == 8)
            nettest::RecvN(fd, static_cast<size_t>(std::atoi(head.c_str())));
    }
    // Reads an HTTP head up to its empty line.
    static void ReadHead(int fd)
    {
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            const std::string c = nettest::RecvN(fd, 1);
            if (c.empty())
                return;
            head += c;
        }
    }

private:
    void Serve(const std::vector<Piece>& pieces, const Reader& reader)
    {
        const int fd = m_listener.Accept(10000);
        if (fd < 0)
            return;
        reader(fd);
        for (const Piece& p : pieces) {
            if (!Sleep(p.pauseMs) || !nettest::SendAll(fd, p.bytes))
                break;
        }
        // Until the client closes (or the test ends).
        while (!m_stop.load() && !nettest::RecvN(fd, 1, 50).empty()) {
        }
        while (!m_stop.load()) {
            char c;
            if (::recv(fd, &c, 1, MSG_DONTWAIT) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
    }
    bool Sleep(int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (m_stop.load())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    nettest::Listener m_listener;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string Digits(size_t n)
{
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", n);
    return head;
}

// A plain answer frame (mode byte "0") of exactly n bytes after the length.
std::string PlainFrame(size_t n)
{
    std::string body = "0" + std::string(n - 1, 'x');
    return Digits(n) + body;
}

// A gzip answer frame: mode 0x01, the stream, then padding up to frameBytes.
std::string GzipFrame(const std::string& text, size_t frameBytes = 0)
{
    std::string gz;
    EXPECT_EQ(CGzip::Deflate(text.data(), text.size(), gz), 0);
    std::string body = std::string(1, '\x01') + gz;
    if (body.size() < frameBytes)
        body.append(frameBytes - body.size(), '\0');
    return Digits(body.size()) + body;
}

class HostileServerTest : public ::testing::Test
{
protected:
    void SetUp() override { Configure(""); }
    void TearDown() override { linktest::ConfigureLibrary(); }

    // The stand-in's secrets, and an inflate cap when given.
    static void Configure(const std::string& inflateMb)
    {
        CConfigImpl cfg;
        cfg.SetProperty("cert_password", "650829");
        cfg.SetProperty("des3_key", "685913072846159037264815");
        cfg.SetProperty("des3_iv", "90817263");
        cfg.SetProperty("risk_frame_id", "7365218807");
        if (!inflateMb.empty())
            cfg.SetProperty("max_inflate_mb", inflateMb);
        CGlobal::Instance().Init(&cfg);
        CGlobal::Instance().SetUseAuth(false);
        CGlobal::Instance().SetOffline(false);
    }

    // One exchange on a query-link connect point to port, optionally through
    // an HTTP proxy at proxyPort.
    template <class T = CProcessInterfaceB3C>
    int Exchange(int port, int timeout, std::string* answer = nullptr, int proxyPort = 0)
    {
        CConfigImpl cfg;
        cfg.SetProperty("ip", "127.0.0.1");
        cfg.SetProperty("port", std::to_string(port));
        CTcpShortCpCli<T> point;
        EXPECT_EQ(point.Init(&cfg), 0);
        if (proxyPort != 0) {
            PROXY_INFO proxy;
            proxy.proxy_type = PROXY_INFO::kHttpConnect;
            proxy.proxy_ip = "127.0.0.1";
            proxy.proxy_port = proxyPort;
            point.SetProxy(proxy);
        }
        CTradePacket req, rsp;
        req.SetText(MakeRequest("5001", "q=1#"));
        const int r = point.SendAndRecv(req, rsp, timeout);
        if (answer != nullptr)
            *answer = rsp.GetText();
        return r;
    }

    static double Seconds(Clock::time_point since)
    {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }
};

} // namespace

TEST_F(HostileServerTest, AnswerIsExactlyAsLongAsItsPrefix)
{
    struct Case
    {
        const char* what;
        std::vector<ScriptedServer::Piece> pieces;
        int result;
    } cases[] = {
        {"exact frame", {{PlainFrame(70)}}, 0},
        {"forged tail in the same write", {{PlainFrame(70) + std::string(107, 'y')}}, -2},
        {"short prefix, long answer", {{Digits(10) + "0" + std::string(79, 'z')}}, -2},
        // Read in pieces that ask for no more than the frame: the tail is
        // found waiting on the socket.
        {"tail behind a long frame", {{PlainFrame(2000) + "rsp_msg=forged#"}}, -2},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.pieces, ScriptedServer::ReadFrame);
        std::string answer;
        EXPECT_EQ(Exchange(server.Port(), 3, &answer), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(answer, PlainFrame(70)) << c.what;
        } else {
            EXPECT_TRUE(answer.empty()) << c.what << ": nothing past the frame reaches the host";
        }
    }
}

TEST_F(HostileServerTest, InflationIsCappedByTheLinkAndBySetting)
{
    const std::string answer = MakeRequest("5001", "rsp_msg=ok#");
    const std::string bomb(3u << 20, '0'); // 3 MB of one byte: a few KB compressed
    struct Case
    {
        const char* what;
        std::string inflateMb;
        std::string frame;
        int result;
    } cases[] = {
        {"an answer within both limits", "", GzipFrame(answer), 0},
        {"past 20 times a small frame", "", GzipFrame(bomb), -2},
        // A frame padded to 200 KB may inflate to 4 MB on this link: the
        // absolute cap of 1 MB refuses it.
        {"past the absolute cap", "1", GzipFrame(bomb, 200000), -2},
        {"under the raised cap", "4", GzipFrame(bomb, 200000), 0},
    };
    for (const Case& c : cases) {
        Configure(c.inflateMb);
        ScriptedServer server({{c.frame}}, ScriptedServer::ReadFrame);
        std::string got;
        EXPECT_EQ(Exchange(server.Port(), 5, &got), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_TRUE(got == answer || got == bomb) << c.what;
        }
    }
}

TEST(GzipInflate, StopsAtTheLimitAndAtTheDeadline)
{
    const std::string text(5u << 20, 'a');
    std::string gz, out;
    ASSERT_EQ(CGzip::Deflate(text.data(), text.size(), gz), 0);
    EXPECT_EQ(CGzip::Inflate(gz.data(), gz.size(), text.size(), out), 0);
    EXPECT_EQ(out, text);
    EXPECT_EQ(CGzip::Inflate(gz.data(), gz.size(), text.size() - 1, out), -1);
    // A deadline already passed stops the inflation after its first step.
    CDeadline passed(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1001));
    EXPECT_EQ(CGzip::Inflate(gz.data(), gz.size(), text.size(), out, &passed), -1);
    CDeadline ample(30);
    EXPECT_EQ(CGzip::Inflate(gz.data(), gz.size(), text.size(), out, &ample), 0);
    // A stream cut short is refused, not passed on.
    EXPECT_EQ(CGzip::Inflate(gz.data(), gz.size() / 2, text.size(), out), -1);
}

TEST_F(HostileServerTest, ProxyAnsweringByteByByteIsHeldToTheTimeOut)
{
    std::vector<ScriptedServer::Piece> dribble;
    for (char c : std::string("HTTP/1.1 200 Connection established\r\n\r\n"))
        dribble.push_back({std::string(1, c), 300});
    ScriptedServer proxy(dribble, ScriptedServer::ReadHead);
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(nettest::DeadPort(), 2, nullptr, proxy.Port()), -1);
    EXPECT_LT(Seconds(start), 2.0 + 1.0) << "the head's bytes got a wait each";
}

TEST_F(HostileServerTest, SlowAnswerAfterASlowProxyShareOneTimeOut)
{
    // The proxy takes 1.2 s to open the tunnel; the server behind it answers
    // 1.2 s later: together past the 2 s time-out.
    ScriptedServer server({{PlainFrame(70), 1200}}, ScriptedServer::ReadFrame);
    // A proxy that relays by hand: the test's own tunnel to the server.
    nettest::Listener proxyListener;
    std::thread proxy([&] {
        const int client = proxyListener.Accept(10000);
        if (client < 0)
            return;
        ScriptedServer::ReadHead(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        nettest::SendAll(client, "HTTP/1.1 200 OK\r\n\r\n");
        // Relay the request to the server and its answer back.
        int up = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(server.Port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string head = nettest::RecvN(client, 8);
            nettest::SendAll(up, head + nettest::RecvN(client, static_cast<size_t>(std::atoi(head.c_str()))));
            nettest::SendAll(client, nettest::RecvN(up, 78, 3000));
        }
        ::close(up);
        ::close(client);
    });
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(nettest::DeadPort(), 2, nullptr, proxyListener.Port()), -2);
    EXPECT_LT(Seconds(start), 2.0 + 0.8);
    proxy.join();
}
