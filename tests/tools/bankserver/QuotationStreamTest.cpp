// The broadcast server's quotation stream as a plain reader on loopback sees
// it: every frame whole and in order, whether frames leave one by one or
// several in one write (a flood, or a sender behind its schedule).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/time.h>

#include "LoopbackClient.h"
#include "tools/bankserver/CBrcServer.h"

namespace {

// Reads eight-digit-length frames from a socket.
class FrameReader
{
public:
    explicit FrameReader(int fd) : m_fd(fd) { SetTimeout(5000); }
    void SetTimeout(int ms)
    {
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    // The next frame's body; false when the link ends or stays silent 5 s.
    bool Next(std::string& body)
    {
        for (;;) {
            if (m_buf.size() - m_off >= 8) {
                const std::size_t len = std::strtoul(m_buf.substr(m_off, 8).c_str(), nullptr, 10);
                if (m_buf.size() - m_off >= 8 + len) {
                    body = m_buf.substr(m_off + 8, len);
                    m_off += 8 + len;
                    return true;
                }
            }
            char chunk[65536];
            const long n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buf.erase(0, m_off);
            m_off = 0;
            m_buf.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int m_fd;
    std::string m_buf;
    std::size_t m_off = 0;
};

std::string Value(const std::string& body, const std::string& key)
{
    const std::size_t at = body.find(key + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + key.size() + 1;
    return body.substr(from, body.find('#', from) - from);
}

struct StreamCase
{
    int rate;
    std::uint64_t count;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.count << " at " << c.rate << "/s";
}

class QuotationStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(QuotationStream, EveryFrameArrivesWholeInOrderAndStamped)
{
    const StreamCase c = GetParam();
    CBrcServer server;
    ASSERT_EQ(server.Start(), 0);
    const int fd = ConnectLoopback(server.Port());
    ASSERT_GE(fd, 0);
    const std::string login = "user_key=1#user_type=2#user_id=reader#user_pwd=x#again_flag=0#term_type=03#";
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", login.size());
    ASSERT_GT(::send(fd, (head + login).data(), 8 + login.size(), 0), 0);
    FrameReader reader(fd);
    std::string body;
    ASSERT_TRUE(reader.Next(body));
    ASSERT_EQ(Value(body, "ApiName"), "RspLogin");

    server.StartStream(c.rate, c.count, true, false);
    std::uint64_t lastStamp = 0;
    for (std::uint64_t i = 0; i < c.count; ++i) {
        ASSERT_TRUE(reader.Next(body)) << "frame " << i;
        ASSERT_EQ(body.back(), '#') << "frame " << i;
        // Mixed forms alternate by rounds over the four instruments, so that
        // every instrument comes named and packed in turn.
        EXPECT_EQ(body.find("sZipBuff=") != std::string::npos, (i / 4) % 2 == 1) << "frame " << i;
        const std::string stamp = Value(body, "send_ns");
        ASSERT_EQ(stamp.size(), 20u) << "frame " << i;
        const std::uint64_t sent = std::strtoull(stamp.c_str(), nullptr, 10);
        EXPECT_GE(sent, lastStamp) << "frame " << i;
        lastStamp = sent;
    }
    server.StopStream();
    EXPECT_EQ(server.StreamSent(), c.count);
    ::close(fd);
    server.Stop();
}

// The ready-made frames of a fast stream move as a slow stream's do: the
// last price of an instrument walks either side of its settlement price, and
// the last settlement and last close are carried for the change and its rate.
TEST(QuotationStreamPrices, FastStreamLastPriceMovesAroundTheSettlementPrice)
{
    CBrcServer server;
    ASSERT_EQ(server.Start(), 0);
    const int fd = ConnectLoopback(server.Port());
    ASSERT_GE(fd, 0);
    const std::string login = "user_key=1#user_type=2#user_id=reader#user_pwd=x#again_flag=0#term_type=03#";
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", login.size());
    ASSERT_GT(::send(fd, (head + login).data(), 8 + login.size(), 0), 0);
    FrameReader reader(fd);
    std::string body;
    ASSERT_TRUE(reader.Next(body));

    const std::uint64_t count = 400;
    server.StartStream(0, count, true, false);
    std::set<std::string> lasts;
    int above = 0, below = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        ASSERT_TRUE(reader.Next(body)) << "frame " << i;
        if (Value(body, "instID") != "Au(T+D)" || body.find("sZipBuff=") != std::string::npos)
            continue;
        const double last = std::atof(Value(body, "last").c_str());
        const double settle = std::atof(Value(body, "lastSettle").c_str());
        ASSERT_GT(settle, 0) << "frame " << i;
        ASSERT_GT(std::atof(Value(body, "lastClose").c_str()), 0) << "frame " << i;
        lasts.insert(Value(body, "last"));
        above += last > settle + 1e-9;
        below += last < settle - 1e-9;
    }
    server.StopStream();
    EXPECT_GE(lasts.size(), 10u);
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
    ::close(fd);
    server.Stop();
}

// Paused, the stream sends nothing, and its count of delivered quotations is
// the number the reader got; resumed, it goes on without what fell due
// meanwhile.
TEST(QuotationStreamPrices, APausedStreamSendsNothingAndCountsWhatItDelivered)
{
    CBrcServer server;
    ASSERT_EQ(server.Start(), 0);
    const int fd = ConnectLoopback(server.Port());
    ASSERT_GE(fd, 0);
    const std::string login = "user_key=1#user_type=2#user_id=reader#user_pwd=x#again_flag=0#term_type=03#";
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", login.size());
    ASSERT_GT(::send(fd, (head + login).data(), 8 + login.size(), 0), 0);
    FrameReader reader(fd);
    std::string body;
    ASSERT_TRUE(reader.Next(body));

    server.StartStream(2000, 0, true, false);
    std::uint64_t read = 0;
    for (; read < 100; ++read)
        ASSERT_TRUE(reader.Next(body));
    server.SetStreamPaused(true);
    const std::uint64_t delivered = server.StreamDelivered();
    for (; read < delivered; ++read)
        ASSERT_TRUE(reader.Next(body)) << "frame " << read << " of " << delivered;
    reader.SetTimeout(300);
    EXPECT_FALSE(reader.Next(body)) << "a frame while paused";
    EXPECT_EQ(server.StreamDelivered(), delivered);

    // Half a second at 2,000 a second fell due while paused: not sent on resume.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.SetStreamPaused(false);
    reader.SetTimeout(5000);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(reader.Next(body));
    server.StopStream();
    EXPECT_LT(server.StreamDelivered(), delivered + 600);
    ::close(fd);
    server.Stop();
}

// As fast as it can (frames leave in batches), paced fast enough that frames
// fall due together, and paced one by one.
INSTANTIATE_TEST_SUITE_P(Rates, QuotationStream,
                         ::testing::Values(StreamCase{0, 1000}, StreamCase{200000, 1000}, StreamCase{2000, 50}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                             return info.param.rate == 0 ? std::string("Flood")
                                                         : "PerSecond" + std::to_string(info.param.rate);
                         });

} // namespace
