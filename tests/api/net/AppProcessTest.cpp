#include "api/net/CAppProcessClient.h"
#include "framework/packet/CTradePacket.h"
#include "StubComm.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// A connection whose socket takes as many bytes as the test allows per call.
class MeteredComm : public StubComm
{
public:
    int SendData(CProtocolProcess*, const char* data, int len) override
    {
        int take = budget.empty() ? len : budget.front();
        if (!budget.empty())
            budget.pop_front();
        if (take < 0)
            return take; // -2 would block, -1 failed
        take = std::min(take, len);
        wire.append(data, static_cast<size_t>(take));
        return take;
    }

    std::deque<int> budget; // bytes taken by each call; empty: everything
    std::string wire;
};

class PlainProcess : public CAppProcessClient
{
public:
    int OnConnect() override { return 0; }
    void OnClose() override {}
    int HandleTimeout(unsigned int&) override { return 0; }
    int Init(CConfig*) override { return 0; }
    int OnRecv() override { return 0; }
    int OnRecvData(const char*, int) override { return 0; }
    PROCESS_BUFFER& GetRecvBuffer() override { return m_buf; }

private:
    PROCESS_BUFFER m_buf;
};

CTradePacket Packet(const std::string& text)
{
    CTradePacket p;
    p.SetText(text);
    return p;
}

} // namespace

TEST(AppProcess, SendsNeverLoseOrReorderBytes)
{
    MeteredComm comm;
    PlainProcess proc;
    proc.SetComm(&comm);

    comm.budget = {3};
    CTradePacket a = Packet("AAAAAA");
    EXPECT_EQ(proc.SendPacket(a), 3); // the socket took half: the rest is kept
    EXPECT_EQ(proc.PendingBytes(), 3u);

    CTradePacket b = Packet("BBBB");
    EXPECT_EQ(proc.SendPacket(b), -2); // queued behind the remainder
    comm.budget = {-2};
    CTradePacket c = Packet("CC");
    EXPECT_EQ(proc.SendPacket(c), -2);
    EXPECT_EQ(comm.wire, "AAA");

    comm.budget = {2, 0}; // writable, but only two bytes go
    EXPECT_EQ(proc.OnSend(0), 0);
    EXPECT_EQ(comm.wire, "AAAAA");
    comm.budget.clear();
    EXPECT_EQ(proc.OnSend(0), 0);
    EXPECT_EQ(comm.wire, "AAAAAABBBBCC");
    EXPECT_EQ(proc.PendingBytes(), 0u);
}

TEST(AppProcess, WouldBlockQueuesTheWholeBlock)
{
    MeteredComm comm;
    PlainProcess proc;
    proc.SetComm(&comm);
    comm.budget = {-2};
    EXPECT_EQ(proc.SendData("hello", 5), -2);
    EXPECT_EQ(proc.PendingBytes(), 5u);
    EXPECT_EQ(proc.OnSend(0), 0);
    EXPECT_EQ(comm.wire, "hello");
}

TEST(AppProcess, SendWithoutConnectionFails)
{
    PlainProcess proc;
    EXPECT_EQ(proc.SendData("x", 1), -1);
    CTradePacket empty = Packet("");
    EXPECT_EQ(proc.SendPacket(empty), 0); // nothing to send
}

namespace {

// A socket that never takes anything: every packet queues.
class BlockedComm : public StubComm
{
public:
    int SendData(CProtocolProcess*, const char*, int) override { return -2; }
};

} // namespace

// The selector worker's writable call and a sender on another thread meet on
// the send queue; the queue is only looked at under the send lock (a race
// checker reports a bare read of its size).
TEST(AppProcess, WritableCallAndSenderShareTheQueueSafely)
{
    BlockedComm comm;
    PlainProcess proc;
    proc.SetComm(&comm);
    constexpr int kPackets = 200;
    std::thread sender([&proc] {
        for (int i = 0; i < kPackets; ++i) {
            CTradePacket p = Packet("x");
            proc.SendPacket(p);
        }
    });
    for (int i = 0; i < kPackets; ++i)
        proc.OnSend(0);
    sender.join();
    EXPECT_EQ(proc.PendingBytes(), static_cast<size_t>(kPackets));
}
