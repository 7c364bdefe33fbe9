/*
 * Checks how the client finds its own addresses: choosing an IP or MAC address from a list of
 * network adapters, and asking a web service for the public address. The adapter tests pass
 * hand-made lists, and the web tests run against a small server on the loopback interface, so
 * neither depends on the machine's real network. Whatever goes wrong in a look-up, the expected
 * result is an empty string. The last test follows the same look-up from the settings file into
 * the session.
 */
#include "SessionTestSupport.h"

#include "client/session/CGlobalMgr.h"
#include "client/session/NetAddress.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using Util::NetInterface;

namespace {

// The running flag follows up, so a down adapter in these tests is neither up nor running.
NetInterface Iface(const std::string& name, std::vector<NetInterface::Address> addresses, bool up = true,
                   bool loopback = false, const std::string& mac = "00:11:22:33:44:55")
{
    NetInterface ni;
    ni.name = name;
    ni.up = up;
    ni.running = up;
    ni.loopback = loopback;
    ni.hardwareAddress = mac;
    ni.addresses = std::move(addresses);
    return ni;
}

std::string HttpAnswer(const std::string& body, const std::string& status = "200 OK",
                       const std::string& headers = "Content-Type: text/plain\r\n")
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size())
         + "\r\nConnection: close\r\n\r\n" + body;
}

// A loopback web server that answers every GET with a fixed body, or never
// answers when `silent` is set.
class EchoServer
{
public:
    // The other overload takes its bool first, which keeps the two apart: in EchoServer("", true)
    // the second argument cannot become a string, so only this one fits.
    explicit EchoServer(const std::string& body, bool silent = false) : EchoServer(silent, HttpAnswer(body)) {}

    // Answers with `raw` (status line, headers and body as they stand); when
    // `endless` is set, keeps sending after it until the client goes.
    EchoServer(bool silent, const std::string& raw, bool endless = false)
    {
        EnsureApp();
        // Port 0 lets the system pick a free port, so several servers can exist side by side;
        // Url() reads back the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        // The server has no thread of its own: these handlers run when the calling thread
        // processes events, which must happen while the look-up waits. The answer is captured by
        // value because the constructor's argument is gone by then.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, raw, silent, endless] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // The connection stays open and unanswered, so the client can end only through its
            // time-out.
            if (silent)
                return;
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, raw, endless] {
                socket->readAll();
                socket->write(raw.data(), static_cast<qint64>(raw.size()));
                if (!endless) {
                    // Qt sends what is still waiting to be written before it closes the
                    // connection.
                    socket->disconnectFromHost();
                    return;
                }
                // Keeps the pipe full while the client reads.
                QObject::connect(socket, &QTcpSocket::bytesWritten, [this, socket] {
                    // Each finished write queues the next 64 KiB chunk, and the chain stops once
                    // the client has gone or the cap is passed.
                    if (socket->state() != QAbstractSocket::ConnectedState || sent > kEndlessCap)
                        return;
                    const QByteArray chunk(64 * 1024, 'A');
                    sent += socket->write(chunk);
                });
                sent += socket->write(QByteArray(64 * 1024, 'A'));
            });
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/"; }

    // Limits the data, 1 GiB, if a client should never stop reading; the test itself fails far
    // earlier, at 64 MiB.
    static constexpr qint64 kEndlessCap = 1024LL * 1024 * 1024;
    // Counts the filler only, not the status line and headers.
    qint64 sent = 0;

private:
    QTcpServer m_server;
};

} // namespace

TEST(NetAddress, LocalIpSkipsDownVirtualAndIpv6OnlyAdapters)
{
    const NetInterface::Address v4{"192.168.1.20", true};
    const NetInterface::Address v6{"fe80::1", false};
    struct Case { const char* what; std::vector<NetInterface> list; const char* expected; };
    const std::vector<Case> cases = {
        {"loopback and VMware only", {Iface("Loopback Pseudo-Interface 1", {{"127.0.0.1", true}}, true, true),
                                      Iface("VMware Network Adapter VMnet8", {v4})}, ""},
        {"IPv6-only adapter passed over", {Iface("Ethernet 2", {v6}), Iface("Ethernet", {{"10.1.2.3", true}})},
         "10.1.2.3"},
        {"words match without regard to case", {Iface("virtualbox host-only", {v4}), Iface("eth0", {{"10.9.9.9", true}})},
         "10.9.9.9"},
        {"a down adapter is skipped", {Iface("eth0", {v4}, false), Iface("eth1", {{"10.0.0.7", true}})}, "10.0.0.7"},
        {"first IPv4 entry of the adapter", {Iface("eth0", {v6, v4, {"10.0.0.8", true}})}, "192.168.1.20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::PickLocalIp(c.list), c.expected) << c.what;
}

// Unlike the choice of the local IP, a virtual adapter is accepted here and no address entries are
// needed, so the VMware adapter wins over eth0 by coming first.
TEST(NetAddress, MacAddressOfFirstUpNonLoopbackAdapterEvenWhenVirtual)
{
    const std::vector<NetInterface> list = {
        Iface("lo", {}, true, true, "00:00:00:00:00:00"),
        Iface("eth9", {}, false, false, "AA:AA:AA:AA:AA:AA"),
        Iface("VMware Network Adapter", {}, true, false, "00:50:56:C0:00:08"),
        Iface("eth0", {}, true, false, "00:11:22:33:44:55"),
    };
    EXPECT_EQ(Util::PickMacAddress(list), "00:50:56:C0:00:08");
    EXPECT_EQ(Util::PickMacAddress({}), "");
}

TEST(NetAddress, PublicAddressIsTheTrimmedBodyOfTheEchoService)
{
    EchoServer server("203.0.113.7\r\n");
    EXPECT_EQ(Util::FetchPublicAddress(server.Url(), 2000, Util::IpFamily::V4), "203.0.113.7");
}

TEST(NetAddress, OnlyAnAddressOfTheAskedFamilyIsKept)
{
    using Util::IpFamily;
    const struct
    {
        const char* text;
        IpFamily family;
        const char* kept;
    } cases[] = {
        {" 203.0.113.7\n", IpFamily::V4, "203.0.113.7"},
        {"2001:DB8::1\r\n", IpFamily::V6, "2001:db8::1"},
        {"2001:0db8:0000:0000:0000:0000:0000:0001", IpFamily::V6, "2001:db8::1"},
        {"203.0.113.7", IpFamily::V6, ""},
        {"2001:db8::1", IpFamily::V4, ""},
        {"2001:db8::1#user_pwd=x", IpFamily::V6, ""},
        {"fe80::1%eth0", IpFamily::V6, ""},
        {"203.0.113.7 <script>x</script>", IpFamily::V4, ""},
        {"127.1", IpFamily::V4, ""},
        {"010.0.0.1", IpFamily::V4, ""},
        {"256.1.1.1", IpFamily::V4, ""},
        {"1.2.3.4.5", IpFamily::V4, ""},
        {"", IpFamily::V4, ""},
        {":::", IpFamily::V6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::ParsePublicAddress(c.text, c.family), c.kept) << c.text;
}

// All the bodies contain a well-formed address, so a look-up that searched the text or ignored the
// status would return one. The padded case would even be valid after trimming: its 11 + 300 bytes
// are refused for their length.
TEST(NetAddress, HostileAnswersGiveEmpty)
{
    const std::string html = "<html><script>alert(1)</script>203.0.113.9</html>";
    const struct
    {
        const char* what;
        std::string raw;
    } cases[] = {
        {"redirect", HttpAnswer("203.0.113.9", "302 Found", "Location: http://127.0.0.1:1/\r\n")},
        {"server error with an address", HttpAnswer("203.0.113.9", "500 Internal Server Error")},
        {"HTML page", HttpAnswer(html, "200 OK", "Content-Type: text/html\r\n")},
        {"address with a field after it", HttpAnswer("203.0.113.9#user_pwd=x")},
        {"address padded past the limit", HttpAnswer("203.0.113.9" + std::string(300, ' '))},
        {"50 MB announced", "HTTP/1.1 200 OK\r\nContent-Length: 52428800\r\n\r\n203.0.113.9" + std::string(4096, ' ')},
    };
    for (const auto& c : cases) {
        EchoServer server(false, c.raw);
        EXPECT_EQ(Util::FetchPublicAddress(server.Url(), 3000, Util::IpFamily::V4), "") << c.what;
    }
}

TEST(NetAddress, AnEndlessAnswerIsCutOffAtOnce)
{
    // There is no Content-Length here, so the client cannot refuse by the announced size and has
    // to count what arrives.
    EchoServer server(false, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", true);
    // The time-out is far off: only the length limit ends this look-up early.
    EXPECT_EQ(Util::FetchPublicAddress(server.Url(), 60000, Util::IpFamily::V4), "");
    // The bound is generous because the server also counts data that sits in socket buffers and
    // was never read by the client.
    EXPECT_LT(server.sent, 64LL * 1024 * 1024) << "the client stopped reading long before the time-out";
}

TEST(NetAddress, SilentServiceOrClosedPortGiveEmptyWithinTheTimeOut)
{
    EchoServer silent("", true);
    EXPECT_EQ(Util::FetchPublicAddress(silent.Url(), 300, Util::IpFamily::V4), "");
    QTcpServer probe;
    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection is refused rather than left waiting.
    probe.listen(QHostAddress::LocalHost, 0);
    const std::string closed = "http://127.0.0.1:" + std::to_string(probe.serverPort()) + "/";
    probe.close();
    EXPECT_EQ(Util::FetchPublicAddress(closed, 2000, Util::IpFamily::V4), "");
    EXPECT_EQ(Util::FetchPublicAddress("not a url", 2000, Util::IpFamily::V4), "");
    // A file URL is well formed, yet must not lead to a local file being read.
    EXPECT_EQ(Util::FetchPublicAddress("file:///etc/hostname", 2000, Util::IpFamily::V4), "");
}

TEST(NetAddress, SessionAsksTheConfiguredServiceOnlyWhenSwitchedOn)
{
    EchoServer v4("198.51.100.4");
    EchoServer v6("2001:db8::6\n");
    // The servers have to exist first, since their ports go into the settings.
    ProgramDir dir("NeedPublicIPv4=1\r\nNeedPublicIPv6=0\r\nPublicIPv4Url=" + v4.Url() + "\r\nPublicIPv6Url=" + v6.Url()
                   + "\r\nPublicIPTimeoutMs=2000\r\n");
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.Clear();
    session.UpdatePublicIpv4();
    session.UpdatePublicIpv6();
    EXPECT_EQ(session.GetPublicIpv4(), "198.51.100.4");
    EXPECT_EQ(session.GetPublicIpv6(), "") << "switched off: nothing asked";
    // Changes the loaded setting directly, so the same session asks on its next update without
    // reading the file again.
    CSysConfig::Instance().m_NeedPublicIPv6 = true;
    session.UpdatePublicIpv6();
    EXPECT_EQ(session.GetPublicIpv6(), "2001:db8::6");
    const Util::PublicIpSettings settings = Util::LoadPublicIpSettings();
    EXPECT_EQ(settings.timeoutMs, 2000);
    session.Clear();
}
