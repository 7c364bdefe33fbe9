/*
 * Checks the socket helpers and the Base64 encoder. System errors must come out as Windows socket
 * codes with fixed texts, a descriptor variable must be closed only once, and sending to a closed
 * peer must return an error.
 */
#include "api/net/CBase64Coding.h"
#include "api/net/CSockApi.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

TEST(SockApi, MapsErrnoToWindowsNumbersAndTexts)
{
    struct Case { int err; int code; const char* text; } cases[] = {
        {ECONNREFUSED, 10061, "10061:Connection refused. "},
        {EAGAIN, 10035, "10035:Resource temporarily unavailable. "},
        {EINPROGRESS, 10036, "10036:Operation now in progress. "},
        {ETIMEDOUT, 10060, "10060:Connection timed out. "},
        {ECONNRESET, 10054, "10054:Connection reset by peer. "},
        {EPIPE, 10054, "10054:Connection reset by peer. "},
    };
    // EPIPE shares 10054 with ECONNRESET and so gets its text; a code cannot always be turned back
    // into one errno.
    for (const Case& c : cases) {
        EXPECT_EQ(CSockApi::FromErrno(c.err), c.code) << c.err;
        EXPECT_EQ(CSockApi::ErrorText(c.code), c.text);
    }
    EXPECT_EQ(CSockApi::FromGaiError(EAI_NONAME), 11001);
    EXPECT_EQ(CSockApi::ErrorText(12345), "errno=12345:No error description");
    // Unlike 12345, this code gets no fallback text, only its number and a colon.
    EXPECT_EQ(CSockApi::ErrorText(997), "997:");
}

TEST(SockApi, ClosesASocketOnlyOnce)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    int a = fds[0];
    EXPECT_EQ(CSockApi::Close(a), 0);
    // Close resets the caller's variable, which is what turns the second call into a no-op.
    EXPECT_EQ(a, -1);
    // A second close of the same variable does nothing, even when the number
    // was handed out again.
    int reused = ::dup(fds[1]);
    EXPECT_EQ(CSockApi::Close(a), 0);
    // 0 means still open with close-on-exec clear, as dup leaves it; a closed number would give
    // -1.
    EXPECT_EQ(fcntl(reused, F_GETFD), 0);
    ::close(reused);
    ::close(fds[1]);
}

TEST(SockApi, SendToAClosedPeerFailsWithoutSignal)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ::close(fds[1]);
    EXPECT_LT(CSockApi::Send(fds[0], "x", 1), 0); // no SIGPIPE kills the test
    EXPECT_EQ(CSockApi::LastError(), 10054);
    ::close(fds[0]);
}

TEST(Base64Coding, EncodesStandardAlphabetOnOneLine)
{
    CBase64Coding b64;
    struct Case { std::string in, out; } cases[] = {
        {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"user:pa ss", "dXNlcjpwYSBzcw=="},
    };
    for (const Case& c : cases) {
        // The old content must be gone even for empty input: Encode replaces, it does not append.
        std::string out = "old";
        EXPECT_TRUE(b64.Encode(c.in, out));
        EXPECT_EQ(out, c.out);
    }
    std::string out;
    // 60 bytes are 20 groups of three, so 80 characters without padding, longer than the 76 at
    // which MIME encoders break lines.
    b64.Encode(std::string(60, '\xff'), out);
    EXPECT_EQ(out.size(), 80u);
    EXPECT_EQ(out.find('\n'), std::string::npos);
}
