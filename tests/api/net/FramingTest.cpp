/*
 * Checks how a TCP handler cuts a byte stream into packets by a length field. A probe subclass
 * supplies the description of that field, puts bytes into the receive buffer, runs OnRecvTcp and
 * records what reaches OnPacket. Tests compare the recorded packets and the bytes left in the
 * buffer for whole, partial, joined, large, malformed and refused input; the length limits are
 * checked on GetPacketLength directly.
 */
#include "api/net/CTcpHandlerLong.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The length framing with a given description, recording what it delivers.
class FramingProbe : public CTcpHandlerLong
{
public:
    // The default is an eight-digit decimal field at offset 0 that counts only the body, so 8 is
    // added: "00000005" means 13 bytes. m_info is filled before Init runs in the body.
    explicit FramingProbe(LENGTH_INFO info = {8, 0, LENGTH_INFO::kDecimal, 0, 8}) : m_info(info) { Init(); }

    void GetLengthInfo(LENGTH_INFO& info) override { info = m_info; }
    int OnPacket(const char* data, int len) override
    {
        // Recorded before the result is chosen, so a packet answered with -1 still shows up in the
        // list.
        packets.emplace_back(data, static_cast<size_t>(len));
        return failNext ? -1 : 0;
    }

    // Appends bytes as the connection does and runs the framing.
    int Feed(const std::string& bytes)
    {
        PROCESS_BUFFER& b = RecvBuffer();
        // Feed does not grow the buffer, so one call may bring at most the free room.
        EXPECT_LE(b.used + bytes.size(), b.size);
        memcpy(b.data + b.used, bytes.data(), bytes.size());
        b.used += static_cast<uint32_t>(bytes.size());
        return OnRecvTcp();
    }

    std::vector<std::string> packets;
    bool failNext = false;

private:
    LENGTH_INFO m_info;
};

// The digits count the body alone: Frame("one") is "00000003one", 11 bytes.
std::string Frame(const std::string& body)
{
    char len[16];
    snprintf(len, sizeof len, "%08zu", body.size());
    return len + body;
}

} // namespace

TEST(Framing, EightDigitsAndFiveBytesAreOneThirteenBytePacket)
{
    FramingProbe p;
    EXPECT_EQ(p.Feed("00000005hello"), 0);
    ASSERT_EQ(p.packets.size(), 1u);
    EXPECT_EQ(p.packets[0], "00000005hello");
    EXPECT_EQ(p.RecvBuffer().used, 0u);
}

TEST(Framing, KeepsBytesWhileTheLengthFieldIsIncomplete)
{
    FramingProbe p;
    EXPECT_EQ(p.Feed("0000"), 0);
    EXPECT_TRUE(p.packets.empty());
    // The field is now complete and says 3, but only 9 of the 11 bytes are there.
    EXPECT_EQ(p.Feed("0003a"), 0);
    EXPECT_TRUE(p.packets.empty());
    EXPECT_EQ(p.Feed("bc"), 0);
    ASSERT_EQ(p.packets.size(), 1u);
    EXPECT_EQ(p.packets[0], "00000003abc");
}

TEST(Framing, TwoAndAHalfPacketsGiveTwoAndKeepTheTail)
{
    FramingProbe p;
    std::string third = Frame("third!");
    // Ten bytes of the third frame are its eight digits and "th": the length is known, the packet
    // is not complete.
    EXPECT_EQ(p.Feed(Frame("one") + Frame("second") + third.substr(0, 10)), 0);
    ASSERT_EQ(p.packets.size(), 2u);
    EXPECT_EQ(p.packets[0], Frame("one"));
    EXPECT_EQ(p.packets[1], Frame("second"));
    // The tail must have moved to the start of data, since the next Feed appends right behind it.
    EXPECT_EQ(std::string(p.RecvBuffer().data, p.RecvBuffer().used), third.substr(0, 10));
    EXPECT_EQ(p.Feed(third.substr(10)), 0);
    ASSERT_EQ(p.packets.size(), 3u);
    EXPECT_EQ(p.packets[2], third);
}

TEST(Framing, GrowsTheBufferForALargePacket)
{
    FramingProbe p;
    // 29992 body bytes and eight digits make a frame of exactly 30000. The first 20000 bytes
    // already carry the length, so the buffer must reach that size before the rest comes.
    std::string body(30000 - 8, 'x');
    std::string frame = Frame(body);
    EXPECT_EQ(p.Feed(frame.substr(0, 20000)), 0);
    EXPECT_EQ(p.RecvBuffer().size, 30000u);
    EXPECT_EQ(p.Feed(frame.substr(20000)), 0);
    ASSERT_EQ(p.packets.size(), 1u);
    EXPECT_EQ(p.packets[0], frame);
}

TEST(Framing, RefusesABadLengthAndEmptiesTheBuffer)
{
    // A letter in the field, no digit at all, and a zero, which is refused although adding 8 would
    // give a positive length.
    for (const char* bad : {"0000000x12345", "abcdefgh", "00000000xyz"}) {
        FramingProbe p;
        EXPECT_EQ(p.Feed(bad), -1) << bad;
        EXPECT_TRUE(p.packets.empty());
        EXPECT_EQ(p.RecvBuffer().used, 0u);
    }
}

TEST(Framing, LengthLimits)
{
    FramingProbe p;
    // 0x5000001 - 8 = 83886073 is refused, one less is accepted.
    EXPECT_EQ(p.GetPacketLength("83886073"), 0);
    EXPECT_EQ(p.GetPacketLength("83886072"), 0x5000000);

    // A length of 0 means refused. The binary bytes 00 00 01 00 give 256, so the first byte weighs
    // most; the hex field begins at offset 2, behind "xx".
    struct Case { LENGTH_INFO info; std::string bytes; int length; } cases[] = {
        {{1, 0, LENGTH_INFO::kBinary, 1, 0}, std::string("\x05", 1), 5},
        {{4, 0, LENGTH_INFO::kBinary, 1, 0}, std::string("\x00\x00\x01\x00", 4), 256},
        {{3, 0, LENGTH_INFO::kBinary, 1, 0}, std::string("\x00\x00\x01", 3), 0},  // illegal size
        {{4, 2, LENGTH_INFO::kHex, 0, 6}, "xx00ff", 255 + 6},
        {{4, 0, LENGTH_INFO::kDecimal, 0, 4}, "  12", 16},                      // leading blanks skipped
        {{4, 0, 7, 0, 4}, "0012", 0},                                           // illegal type
        {{200, 0, LENGTH_INFO::kDecimal, 0, 4}, "0012", 0},                     // field too long
    };
    for (const Case& c : cases) {
        FramingProbe q(c.info);
        EXPECT_EQ(q.GetPacketLength(c.bytes.c_str()), c.length) << c.bytes;
    }
}

TEST(Framing, AFailedPacketHandlerDropsWhatWasDeliveredAndKeepsTheRest)
{
    FramingProbe p;
    p.failNext = true;
    EXPECT_EQ(p.Feed(Frame("one") + Frame("two")), -1);
    ASSERT_EQ(p.packets.size(), 1u);
    p.failNext = false;
    // No new bytes: this run only works off the frame that the failed one left in the buffer.
    EXPECT_EQ(p.Feed(""), 0);
    ASSERT_EQ(p.packets.size(), 2u);
    EXPECT_EQ(p.packets[1], Frame("two"));
}
