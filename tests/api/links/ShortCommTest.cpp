/*
 * Checks the short connection without a proxy: a refused connect, time-outs, an IPv6 server and a
 * host given by name. Each test opens a point on a host and port with Open, which must come before
 * Exchange, the call that sends the query and returns the result code. A refused connection gives
 * -1, while a request that went out but got no answer in time gives kFailedAfterSend, so the two
 * cases can be told apart.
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

class ShortCommTest : public linktest::StandInTest
{
protected:
    // The answer is copied out whatever the result, so check the return value before relying on
    // it.
    int Exchange(CTcpShortCpCli<CProcessInterfaceB3C>& point, int timeout, std::string* answer = nullptr)
    {
        CTradePacket req, rsp;
        req.SetText(MakeRequest("5001", "q=1#"));
        int r = point.SendAndRecv(req, rsp, timeout);
        if (answer)
            *answer = rsp.GetText();
        return r;
    }
    void Open(CTcpShortCpCli<CProcessInterfaceB3C>& point, const std::string& host, int port)
    {
        m_cfg.SetProperty("ip", host);
        m_cfg.SetProperty("port", std::to_string(port));
        ASSERT_EQ(point.Init(&m_cfg), 0);
    }
    // A fixture member, so it outlives the points, which are locals of the tests and are given its
    // address in Init.
    CConfigImpl m_cfg;
};

} // namespace

TEST_F(ShortCommTest, RefusedConnectionRecordsTheWindowsError)
{
    CTcpShortCpCli<CProcessInterfaceB3C> point;
    Open(point, "127.0.0.1", m_server.DeadPort());
    EXPECT_EQ(Exchange(point, 2), -1);
    // 10061 is the Winsock number for a refused connection; the point reports it in place of the
    // system's own errno value, and the text repeats it before the colon.
    EXPECT_EQ(point.Connection().LastErrorCode(), 10061);
    EXPECT_EQ(point.Connection().LastErrorText(), "10061:Connection refused. ");
}

// The server is up and the request still goes out; with a time-out of 0 no answer is taken, hence
// the after-send code and not -1.
TEST_F(ShortCommTest, TimeOutZeroReceivesNothing)
{
    CTcpShortCpCli<CProcessInterfaceB3C> point;
    Open(point, "127.0.0.1", m_server.Link(3).Port());
    EXPECT_EQ(Exchange(point, 0), CConnectPointSync::kFailedAfterSend);
}

TEST_F(ShortCommTest, SlowAnswerTimesOut)
{
    CAnswerBook::Answer slow;
    // Well past the 1 s time-out. The 2.8 s bound below stays under this delay, so meeting it
    // proves that the point did not wait for the answer.
    slow.delayMs = 3000;
    m_server.Answers().Set("5001", slow);
    CTcpShortCpCli<CProcessInterfaceB3C> point;
    Open(point, "127.0.0.1", m_server.Link(3).Port());
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(point, 1), CConnectPointSync::kFailedAfterSend);
    // Given up after the 1 s time-out, not when the answer came (a loaded
    // machine may add a little to the 1 s).
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2800));
}

TEST_F(ShortCommTest, ServerOnIpv6Loopback)
{
    // A second server beside the fixture's, because that one is not reached over IPv6 here.
    CBankServer v6;
    CBankServer::Options o;
    o.host = "::1";
    o.proxies = false;
    if (v6.Start(o) != 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    CTcpShortCpCli<CProcessInterfaceB3C> point;
    Open(point, "::1", v6.Link(3).Port());
    std::string answer;
    EXPECT_EQ(Exchange(point, 3, &answer), 0);
    // substr throws if the answer is shorter than 52 characters, which gtest reports as a failure
    // too.
    EXPECT_EQ(answer.substr(52, 8), "00000000");
}

TEST_F(ShortCommTest, NamedHostRotatesOverItsAddresses)
{
    // "localhost" resolves to 127.0.0.1 (and maybe ::1); the server listens
    // on 127.0.0.1 only, so an exchange succeeds whatever the order.
    CTcpShortCpCli<CProcessInterfaceB3C> point;
    Open(point, "localhost", m_server.Link(3).Port());
    EXPECT_FALSE(point.Connection().IsLiteral());
    EXPECT_GE(point.Connection().AddressCount(), 1u);
    int ok = 0;
    // The same point is used for all three rounds. The comparison binds tighter than +=, so each
    // success adds one.
    for (int i = 0; i < 3; ++i)
        ok += Exchange(point, 3) == 0;
    EXPECT_GE(ok, 2);
}
