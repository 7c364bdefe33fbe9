#include "StandInFixture.h"

#include "api/links/CProcessInterfaceB1C.h"
#include "api/links/CProcessInterfaceB2C.h"
#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CProcessInterfaceB4C.h"
#include "api/links/CTcpShortCpCli.h"
#include "api/links/CTripleDes.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CTradePacket.h"

#include <gtest/gtest.h>

using linktest::MakeRequest;

namespace {

const std::string kSessionId = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // 32 characters

class EnvelopeTest : public linktest::StandInTest
{
protected:
    // One exchange on link n through a fresh connect point.
    template <class T>
    int Exchange(int link, const std::string& request, std::string& answer, int timeout = 5,
                 const std::string& sysPath = "")
    {
        CConfigImpl cfg;
        cfg.SetProperty("ip", "127.0.0.1");
        cfg.SetProperty("port", std::to_string(m_server.Link(link).Port()));
        cfg.SetProperty("SessionID", kSessionId);
        // The path needs its trailing slash. Link 1 tests pass another directory here to swap the
        // client's certificates without touching the server.
        cfg.SetProperty("SysPath", sysPath.empty() ? m_dir + "/" : sysPath);
        CTcpShortCpCli<T> point;
        // EXPECT, not ASSERT: a fatal gtest assertion returns without a value and would not
        // compile in a function that returns int.
        EXPECT_EQ(point.Init(&cfg), 0);
        CTradePacket req, rsp;
        req.SetText(request);
        int r = point.SendAndRecv(req, rsp, timeout);
        // Copied whatever the result was, so a failure test can reuse one string and still see
        // that nothing was delivered.
        answer = rsp.GetText();
        return r;
    }

    // cut is the number of answer bytes that still go out, and -1 sends the whole answer. The
    // entry is stored per transaction code, so a later call for the same code replaces it.
    void SetAnswer(const std::string& section, const std::string& mode, const std::string& body = "rsp_msg=ok#",
                   int cut = -1, bool garble = false)
    {
        CAnswerBook::Answer a;
        a.mode = mode;
        a.body = body;
        a.cutBytes = cut;
        a.garble = garble;
        m_server.Answers().Set(section, a);
    }

    // Rebuilds the text from the same answer book entry the server uses, so call it after
    // SetAnswer; a later change of the entry would make the two differ.
    std::string ExpectedAnswer(int link, const std::string& request, const std::string& code)
    {
        return m_server.Link(link).BuildAnswerText(request, m_server.Answers().Find(code, link));
    }
};

} // namespace

TEST_F(EnvelopeTest, TradingRequestFrameWithSessionId)
{
    // A 100-byte request with a 32-character SessionID: 104 bytes of cipher,
    // a frame of 145 bytes that starts with "00000137" and the byte 0x02.
    std::string request = MakeRequest("4061", std::string(100 - 73, 'b'));
    // MakeRequest adds 73 characters around the body, so 27 fillers give 100. Triple DES pads that
    // to 104, the next multiple of 8; mode byte, SessionID and cipher make 1 + 32 + 104 = 137, and
    // the eight digits bring the frame to 145.
    ASSERT_EQ(request.size(), 100u);
    std::string answer;
    ASSERT_EQ(Exchange<CProcessInterfaceB2C>(2, request, answer), 0);
    auto got = m_server.Link(2).ReceivedFrames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].frame.size(), 145u);
    EXPECT_EQ(got[0].frame.substr(0, 8), "00000137");
    EXPECT_EQ(got[0].frame[8], '\x02');
    EXPECT_EQ(got[0].frameId, kSessionId);
    EXPECT_EQ(got[0].text, request);
    std::string cipher;
    CTripleDes::Encrypt("685913072846159037264815", "90817263", request.data(), request.size(), cipher);
    // The cipher starts after 8 digits, 1 mode byte and the 32-character id, at offset 41. Key and
    // IV are fixed, so enciphering the same text again must give identical bytes.
    EXPECT_EQ(got[0].frame.substr(9 + 32), cipher);
}

TEST_F(EnvelopeTest, PlainRequestsWhereTheLinkSaysSo)
{
    std::string request = MakeRequest("4061", "a=1#");
    std::string answer;
    linktest::ConfigureLibrary(false); // "use_auth" "0"
    ASSERT_EQ(Exchange<CProcessInterfaceB2C>(2, request, answer), 0);
    // Enciphering is switched back on before the query link is used; with it still off, a plain
    // frame there would prove nothing.
    linktest::ConfigureLibrary(true);
    ASSERT_EQ(Exchange<CProcessInterfaceB3C>(3, request, answer), 0); // query link: always plain
    // A plain request is its own frame: the text already begins with its eight-digit length, so no
    // mode byte or frame id is added.
    EXPECT_EQ(m_server.Link(2).ReceivedFrames().at(0).frame, request);
    EXPECT_EQ(m_server.Link(3).ReceivedFrames().at(0).frame, request);
}

TEST_F(EnvelopeTest, RiskRequestsCarryTheRiskFrameIdAndAnswersFlagTwo)
{
    linktest::ConfigureLibrary(false); // the risk link enciphers whatever "use_auth" says
    SetAnswer("4061", "des2"); // decoded answers are marked; a plain one goes on as it came
    std::string request = MakeRequest("4061", "a=1#");
    std::string answer;
    ASSERT_EQ(Exchange<CProcessInterfaceB4C>(4, request, answer), 0);
    auto got = m_server.Link(4).ReceivedFrames().at(0);
    EXPECT_EQ(got.frame[8], '\x02');
    // The id comes from the library settings and replaces the SessionID, which Exchange sets for
    // this link too.
    EXPECT_EQ(got.frameId, "7365218807");
    EXPECT_EQ(got.text, request);
    std::string expected = ExpectedAnswer(4, request, "4061");
    // Only index 21 may differ from the server's text. Checking for '1' first ensures that the
    // edit below changes something, so an unmarked answer cannot pass.
    ASSERT_EQ(expected[21], '1');
    expected[21] = '2';
    EXPECT_EQ(answer, expected);
}

TEST_F(EnvelopeTest, EveryAnswerModeIsDecoded)
{
    const std::string request = MakeRequest("5001", "q=1#");
    for (const char* mode : {"plain", "gzip", "des2", "des3"}) {
        SetAnswer("5001", mode, "rsp_msg=ok#data=" + std::string(3000, 'z') + "#");
        // Built for link 2 but compared with link 3's answer as well: both links must deliver the
        // same text however it was packed.
        std::string expected = ExpectedAnswer(2, request, "5001");
        std::string a2, a3;
        EXPECT_EQ(Exchange<CProcessInterfaceB2C>(2, request, a2), 0) << mode;
        EXPECT_EQ(a2, expected) << mode;
        EXPECT_EQ(Exchange<CProcessInterfaceB3C>(3, request, a3), 0) << mode;
        EXPECT_EQ(a3, expected) << mode;
    }
}

TEST_F(EnvelopeTest, ABrokenAnswerIsAFailureNeverAShortAnswer)
{
    const std::string request = MakeRequest("5002", "q=1#");
    std::string answer;
    // Each cut falls inside its frame. The plain answer, for example, has 61 + 16 + 200 + 1 = 278
    // characters and stops after 40.
    struct Case { const char* what; const char* mode; int cut; bool garble; } cases[] = {
        {"cut plain", "plain", 40, false},
        {"cut gzip", "gzip", 30, false},
        {"cut cipher", "des3", 60, false},
        {"garbled length", "plain", -1, true},
        {"only the length", "plain", 8, false},
    };
    for (const Case& c : cases) {
        SetAnswer("5002", c.mode, "rsp_msg=ok#data=" + std::string(200, 'z') + "#", c.cut, c.garble);
        // This code, unlike -1, says the request had already left, so a caller must not treat it
        // as a failed connect.
        EXPECT_EQ(Exchange<CProcessInterfaceB2C>(2, request, answer), CConnectPointSync::kFailedAfterSend) << c.what;
        EXPECT_TRUE(answer.empty()) << c.what;
    }
}

TEST_F(EnvelopeTest, InflateOverTheLimitFails)
{
    // The risk link inflates at most 131072 bytes.
    SetAnswer("5003", "gzip", "rsp_msg=ok#data=" + std::string(140000, 'z') + "#");
    std::string answer;
    EXPECT_EQ(Exchange<CProcessInterfaceB4C>(4, MakeRequest("5003", "q=1#"), answer), CConnectPointSync::kFailedAfterSend);
    // The same answer fits the trading link's 512000 bytes.
    EXPECT_EQ(Exchange<CProcessInterfaceB2C>(2, MakeRequest("5003", "q=1#"), answer), 0);
    // 61 characters before the body, 16 for "rsp_msg=ok#data=", the filler and the closing '#'
    // make 140078, which lies between the two links' limits.
    EXPECT_EQ(answer.size(), 61u + 16 + 140000 + 1);
}

TEST_F(EnvelopeTest, AnAnswerUnderAnotherKeyFails)
{
    SetAnswer("5004", "des3");
    // Only the client's key changes. The query link sends its request plain, so the mismatch first
    // matters when the answer is deciphered.
    linktest::ConfigureLibrary(true, false, "111111111111111111111111");
    std::string answer;
    EXPECT_EQ(Exchange<CProcessInterfaceB3C>(3, MakeRequest("5004", "q=1#"), answer), CConnectPointSync::kFailedAfterSend);
}

TEST_F(EnvelopeTest, MissingSecretsRefuseTheLink)
{
    CConfigImpl empty;
    CGlobal::Instance().Init(&empty);
    CConfigImpl cfg;
    cfg.SetProperty("ip", "127.0.0.1");
    cfg.SetProperty("port", std::to_string(m_server.Link(2).Port()));
    CTcpShortCpCli<CProcessInterfaceB2C> point;
    EXPECT_EQ(point.Init(&cfg), -1);
    CTradePacket req, rsp;
    req.SetText(MakeRequest("4061", ""));
    // A point whose Init failed must refuse to send as well: -1, and no frame at the server.
    EXPECT_EQ(point.SendAndRecv(req, rsp, 2), -1);
    EXPECT_TRUE(m_server.Link(2).ReceivedFrames().empty());
}

TEST_F(EnvelopeTest, AuthenticationRequestInRsaBlocks)
{
    // 208 characters: 200 after the length, two 100-byte chunks, 256 bytes of
    // cipher with a 1024-bit key.
    std::string request = MakeRequest("8006", std::string(208 - 73, 'c'));
    ASSERT_EQ(request.size(), 208u);
    SetAnswer("8006", "plain", "rsp_msg=ok#session_id={session_id}#" + std::string(150, 'y') + "#");
    std::string answer;
    ASSERT_EQ(Exchange<CProcessInterfaceB1C>(1, request, answer), 0);
    auto got = m_server.Link(1).ReceivedFrames().at(0);
    EXPECT_EQ(got.frame.substr(0, 8), "00000256");
    // A 1024-bit block is 128 bytes, so two chunks give 256. Link 1 has no mode byte or frame id,
    // hence 8 + 256.
    EXPECT_EQ(got.frame.size(), 8u + 256);
    EXPECT_EQ(got.text, request);
    // The answer comes back deciphered with its own eight-digit length.
    ASSERT_GT(answer.size(), 61u);
    char digits[16];
    snprintf(digits, sizeof digits, "%08zu", answer.size() - 8);
    EXPECT_EQ(answer.substr(0, 8), digits);
    EXPECT_EQ(answer.substr(52, 8), "00000000");
    EXPECT_NE(answer.find("session_id="), std::string::npos);
}

TEST_F(EnvelopeTest, AuthenticationAnswerForAnotherClientKeyFails)
{
    // The server enciphers for a client certificate that is not ours.
    std::string other = linktest::MakeTempDir();
    ASSERT_TRUE(linktest::MakeCerts(other));
    std::string answer;
    // The other directory holds a complete set of certificates, so Init still succeeds and the
    // failure comes only after the request was sent.
    EXPECT_EQ(Exchange<CProcessInterfaceB1C>(1, MakeRequest("8006", "a=1#"), answer, 5, other + "/"),
              CConnectPointSync::kFailedAfterSend);
    EXPECT_TRUE(answer.empty());
    linktest::RemoveDir(other);
}

TEST_F(EnvelopeTest, LegacyProtectedClientCertificateIsRead)
{
    std::string legacy = linktest::MakeTempDir();
    ASSERT_TRUE(linktest::MakeCerts(legacy, true));
    m_server.Stop();
    // Both sides must use the certificates just made, so a second server runs on that directory.
    // Exchange cannot serve here because it takes its port from m_server.
    CBankServer server;
    CBankServer::Options o;
    o.certDir = legacy;
    ASSERT_EQ(server.Start(o), 0);
    CConfigImpl cfg;
    cfg.SetProperty("ip", "127.0.0.1");
    cfg.SetProperty("port", std::to_string(server.Link(1).Port()));
    cfg.SetProperty("SysPath", legacy + "/");
    CTcpShortCpCli<CProcessInterfaceB1C> point;
    ASSERT_EQ(point.Init(&cfg), 0);
    CTradePacket req, rsp;
    req.SetText(MakeRequest("8006", "a=1#"));
    EXPECT_EQ(point.SendAndRecv(req, rsp, 5), 0);
    EXPECT_EQ(rsp.GetText().substr(52, 8), "00000000");
    server.Stop();
    linktest::RemoveDir(legacy);
}

TEST_F(EnvelopeTest, UnknownModeByteIsPassedOnWhole)
{
    CProcessInterfaceB2C b2c;
    CConfigImpl cfg;
    cfg.SetProperty("SessionID", kSessionId);
    ASSERT_EQ(b2c.Init(&cfg), 0);
    // The literal is split because a hex escape swallows every hex digit that follows, and "abcde"
    // consists of them. The length 6 counts the mode byte and the five letters.
    std::string frame = "00000006\x05" "abcde";
    CTradePacket answer;
    EXPECT_EQ(b2c.SufRecvHandle(frame.data(), static_cast<int>(frame.size()), answer), 0);
    EXPECT_EQ(b2c.SufRecvHandle("0000000", 7, answer), -1); // fewer than 9 bytes
    // The limit grows with the size of the compressed frame; these two values check one size on
    // each side of a step.
    EXPECT_EQ(CProcessInterfaceB2C::InflateLimit(100000), 512000u);
    EXPECT_EQ(CProcessInterfaceB2C::InflateLimit(200000), 2000000u);
}
