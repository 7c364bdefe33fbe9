/*
 * Drives a long link against real listening sockets on loopback: target lists, framing, queued
 * sends, closing, reconnecting and stopping. Link ties a configuration and a recording manager to
 * a connection point whose process is EchoProcess; the process counts connects, closes and
 * packets, and the manager notes the ports. These callbacks arrive on worker threads, so the
 * records are atomic or behind a mutex, and the tests poll them with WaitUntil instead of reading
 * them once. A point must be initialised before it is started.
 */
#include "api/links/CProtocolCpCli.h"
#include "api/links/CProtocolCpMgr.h"
#include "api/net/CConnector.h"
#include "api/net/CTcpAppProcessClient.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CBroadcastPacket.h"
#include "NetTestUtil.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

// A long link's process: eight-digit framing, records what happens.
class EchoProcess : public CTcpAppProcessClient
{
public:
    // The digits count the body only, and a packet is delivered with them: "00000005hello" is 8 +
    // 5 = 13 bytes.
    void GetLengthInfo(LENGTH_INFO& info) override { info = {8, 0, LENGTH_INFO::kDecimal, 0, 8}; }
    int Init(CConfig* config) override { return CTcpAppProcessClient::Init(config); }
    int OnConnect() override
    {
        ++connects;
        return 0;
    }
    void OnClose() override { ++closes; }
    int HandleTimeout(unsigned int&) override { return 0; }
    int OnPacket(const char* data, int len) override
    {
        // Sleeps before taking the lock, so a slow host does not hold up PacketCount.
        if (const int us = delayUs.load())
            std::this_thread::sleep_for(std::chrono::microseconds(us)); // a slow host
        std::lock_guard<std::mutex> g(lock);
        packets.emplace_back(data, static_cast<size_t>(len));
        return 0;
    }
    size_t PacketCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return packets.size();
    }

    std::atomic<int> connects{0};
    std::atomic<int> closes{0};
    std::atomic<int> delayUs{0};
    std::mutex lock;
    std::vector<std::string> packets;
};

class RecordingManager : public CProtocolCpMgr
{
public:
    int Forward(CPacket&, int) override { return 0; }
    int OnAccept(int, const std::string&, int, const std::string&, int) override { return 0; }
    // Called for failed attempts as well; a nonzero failed sends the port to the other list. Both
    // lists keep the order of the calls.
    int OnConnect(int, const std::string&, int, const std::string& peer, int peerPort, int failed) override
    {
        std::lock_guard<std::mutex> g(lock);
        (failed ? failedPorts : connectedPorts).push_back(peerPort);
        return 0;
    }
    int OnPacketFrom(int, const std::string&, int, const std::string&, int, CPacket&) override { return 0; }
    int OnClose(int, const std::string&, int, const std::string&, int) override
    {
        ++closes;
        return 0;
    }
    // Returns a copy made under the lock, so a test can compare it while workers go on adding
    // ports.
    std::vector<int> Connected()
    {
        std::lock_guard<std::mutex> g(lock);
        return connectedPorts;
    }
    std::vector<int> Failed()
    {
        std::lock_guard<std::mutex> g(lock);
        return failedPorts;
    }

    std::mutex lock;
    std::vector<int> connectedPorts;
    std::vector<int> failedPorts;
    std::atomic<int> closes{0};
};

// One long link to the listed targets.
struct Link
{
    explicit Link(const std::string& ipPort)
    {
        cfg.SetProperty("ip_port", ipPort);
        point.Bind(&manager, 4);
    }
    // Runs also for links that were never started or that a test has already stopped, so Stop and
    // Finish have to accept both.
    ~Link()
    {
        point.Stop();
        point.Finish();
    }
    CProtocolCommClient* Comm() { return dynamic_cast<CProtocolCommClient*>(point.Comm()); }
    // Starts the link and accepts its connection: the peer's socket once the
    // process is connected, or -1.
    int Connect(nettest::Listener& server)
    {
        if (point.Init(&cfg) != 0 || point.Start() != 0)
            return -1;
        int peer = server.Accept();
        // Accept can return before the process has heard of the connection. Process() is null
        // until then, so it is tested before its counter is read. On success the caller owns the
        // returned socket and closes it.
        if (peer >= 0 && !nettest::WaitUntil([&] { return Comm()->Process() && Process()->connects == 1; }, 10000)) {
            ::close(peer);
            peer = -1;
        }
        return peer;
    }
    // Null before the first connection, so wait for Comm()->Process() before using the result.
    EchoProcess* Process() { return dynamic_cast<EchoProcess*>(Comm()->Process()); }

    // The order of these members matters: they are destroyed in reverse, so the point goes before
    // the manager and the configuration whose addresses it was given.
    CConfigImpl cfg;
    RecordingManager manager;
    CProtocolCpCli<EchoProcess> point;
};

std::string Target(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

} // namespace

TEST(Connector, ParsesTheTargetList)
{
    auto t = CConnector::ParseTargets("127.0.0.1:8000, 127.0.0.2:8001,noport,:5,1.2.3.4:,::1:9000");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].address, "127.0.0.1");
    EXPECT_EQ(t[0].port, 8000);
    EXPECT_EQ(t[1].address, "127.0.0.2");
    EXPECT_EQ(t[1].port, 8001);
    EXPECT_EQ(t[2].address, "::1");
    EXPECT_EQ(t[2].port, 9000);
    // A name may stand for one or both loopback addresses, so the number of targets is left open,
    // but each must carry the port.
    auto named = CConnector::ParseTargets("localhost:7000");
    ASSERT_FALSE(named.empty());
    for (const auto& n : named) {
        EXPECT_TRUE(n.address == "127.0.0.1" || n.address == "::1") << n.address;
        EXPECT_EQ(n.port, 7000);
    }
}

TEST(Connection, SendBeforeTheFirstConnectionFails)
{
    // The link is never started, so sending must fail both before and after Init.
    Link link(Target(nettest::DeadPort()));
    CBroadcastPacket pkt("x");
    EXPECT_EQ(link.point.SendPacket(pkt), -1); // no connection yet
    ASSERT_EQ(link.point.Init(&link.cfg), 0);
    EXPECT_EQ(link.point.SendPacket(pkt), -1);
}

TEST(Connection, DeliversFramedPacketsAndSendsWithoutLoss)
{
    nettest::Listener server;
    Link link(Target(server.Port()));
    int peer = link.Connect(server);
    ASSERT_GE(peer, 0);
    // The manager hears of the connection after the process does.
    EXPECT_TRUE(nettest::WaitUntil([&] { return !link.manager.Connected().empty(); }, 10000));
    EXPECT_EQ(link.manager.Connected(), std::vector<int>{server.Port()});

    // The second frame is cut inside its length digits: the first send ends with seven zeros and
    // the next begins with "3abc", which together make "00000003abc". The reader has to keep the
    // partial length until the rest arrives.
    nettest::SendAll(peer, "00000005hello0000000");
    nettest::SendAll(peer, "3abc");
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.Process()->PacketCount() == 2; }, 10000));
    // Read without the lock: both frames have arrived and the peer has sent nothing more, so no
    // worker is adding packets.
    EXPECT_EQ(link.Process()->packets[0], "00000005hello");
    EXPECT_EQ(link.Process()->packets[1], "00000003abc");

    // A large send that the socket cannot take at once is queued and flushed
    // when it becomes writable.
    CBroadcastPacket big("big");
    big.SetField("data", std::string(4 * 1024 * 1024, 'q'));
    int len = 0;
    std::string expected(big.Encode(len), static_cast<size_t>(len));
    int r = link.point.SendPacket(big);
    // Three outcomes are fine: the whole length taken at once, -2 when the socket would block and
    // everything is queued, or a smaller count with the rest queued.
    EXPECT_TRUE(r == len || r == -2 || (r > 0 && r < len)) << r;
    // Reading here empties the peer's side, which lets the link's socket become writable again and
    // the queue drain.
    std::string got = nettest::RecvN(peer, expected.size(), 10000);
    EXPECT_EQ(got.size(), expected.size());
    // Compared with EXPECT_TRUE, so a mismatch does not print megabytes of data.
    EXPECT_TRUE(got == expected);
    ::close(peer);
}

TEST(Connection, BadLengthClosesAndReconnects)
{
    nettest::Listener server;
    Link link(Target(server.Port()));
    ASSERT_EQ(link.point.Init(&link.cfg), 0);
    ASSERT_EQ(link.point.Start(), 0);
    int peer = server.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.Comm()->Process() != nullptr; }, 10000));
    // The x in the eighth place makes the length invalid. A good frame follows on purpose: it must
    // not be picked out of the broken stream, so the packet count stays at 0.
    nettest::SendAll(peer, "0000000x garbage 00000005hello");
    // The stream is out of step: nothing is read on, the connection closes
    // (after the close delay) and a new one is made.
    int second = server.Accept(20000);
    EXPECT_GE(second, 0);
    EXPECT_EQ(link.Process()->PacketCount(), 0u);
    EXPECT_EQ(link.Process()->closes.load(), 1);
    // The manager hears of the close on the close worker, which may still be
    // on its way when the new connection is already accepted.
    EXPECT_TRUE(nettest::WaitUntil([&] { return link.manager.closes.load() == 1; }, 10000));
    ::close(peer);
    if (second >= 0)
        ::close(second);
}

TEST(Connection, PeerCloseLeadsToOnCloseAndTheNextTarget)
{
    nettest::Listener first, second;
    Link link(Target(first.Port()) + ", " + Target(second.Port()));
    ASSERT_EQ(link.point.Init(&link.cfg), 0);
    ASSERT_EQ(link.point.Start(), 0);
    int peer = first.Accept();
    ASSERT_GE(peer, 0);
    // Close the peer only once the process exists, so that this is the loss of a working
    // connection and not a failed attempt.
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.Comm()->Process() != nullptr; }, 10000));
    ::close(peer);
    // The long limit leaves room for the delayed close that comes before the next attempt.
    int next = second.Accept(20000);
    ASSERT_GE(next, 0);
    EXPECT_EQ(link.Process()->closes.load(), 1);
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.manager.Connected().size() == 2; }, 10000));
    EXPECT_EQ(link.manager.Connected()[1], second.Port());
    ::close(next);
}

TEST(Connection, FailedAttemptsGoToTheNextTargetAtOnce)
{
    nettest::Listener live;
    int dead = nettest::DeadPort();
    Link link(Target(dead) + "," + Target(live.Port()));
    ASSERT_EQ(link.point.Init(&link.cfg), 0);
    ASSERT_EQ(link.point.Start(), 0);
    // The 2 s limit is what tests "at once": it is shorter than the 4 s delay of a close, so a
    // failed attempt must move on without that wait.
    int peer = live.Accept(2000);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.manager.Connected().size() == 1; }, 10000));
    EXPECT_EQ(link.manager.Failed(), std::vector<int>{dead});
    ::close(peer);
}

TEST(Connection, StopCarriesOutQueuedClosesAtOnceWithoutReconnecting)
{
    nettest::Listener server;
    Link link(Target(server.Port()));
    ASSERT_EQ(link.point.Init(&link.cfg), 0);
    ASSERT_EQ(link.point.Start(), 0);
    int peer = server.Accept();
    ASSERT_GE(peer, 0);
    // Remembered while the connection is up, so the test can later ask whether this very socket
    // has left the table.
    int sock = -1;
    ASSERT_TRUE(nettest::WaitUntil(
        [&] {
            if (link.Comm()->Process() == nullptr)
                return false;
            sock = link.Process()->GetSocket();
            return sock >= 0 && link.Comm()->InSocketTable(sock);
        },
        10000));
    ::close(peer);
    // The close is noticed and queued: the socket leaves the table at once,
    // the delayed close would run only 4 s later.
    ASSERT_TRUE(nettest::WaitUntil([&] { return !link.Comm()->InSocketTable(sock); }, 10000));
    auto t0 = std::chrono::steady_clock::now();
    link.point.Stop();
    auto took = std::chrono::steady_clock::now() - t0;
    // Less than the 4 s of the delayed close, so Stop must have carried out the queued close
    // itself and not waited for its time.
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(link.Process()->closes.load(), 1);
    // A negative result means that nobody connected within 500 ms.
    EXPECT_LT(server.Accept(500), 0); // no reconnect

    // Start again after Stop works.
    ASSERT_EQ(link.point.Start(), 0);
    int again = server.Accept(10000);
    EXPECT_GE(again, 0);
    if (again >= 0)
        ::close(again);
}

TEST(Connection, StopIsNotHeldUpByAServerThatNeverPauses)
{
    // The server sends far faster than the process handles its packets, so
    // the socket never runs dry: the reading worker must still let a stop in.
    nettest::Listener server;
    Link link(Target(server.Port()));
    int peer = link.Connect(server);
    ASSERT_GE(peer, 0);
    // At 200 us or more for each packet, a burst of 100 packets (1300 bytes) keeps the process
    // busy for at least 20 ms, far longer than it takes to send.
    link.Process()->delayUs = 200;
    std::atomic<bool> flood{true};
    std::thread sender([&] {
        std::string burst;
        for (int i = 0; i < 100; ++i)
            burst += "00000005hello";
        while (flood.load() && nettest::SendAll(peer, burst)) {
        }
    });
    // Makes sure the reader is in the middle of the flood before the stop is asked for.
    ASSERT_TRUE(nettest::WaitUntil([&] { return link.Process()->PacketCount() > 100; }, 10000));
    std::atomic<bool> stopped{false};
    // Stop runs on its own thread, so that one which hangs can be timed and reported instead of
    // blocking the test.
    std::thread stopper([&] {
        link.point.Stop();
        stopped = true;
    });
    const bool stoppedInTime = nettest::WaitUntil([&] { return stopped.load(); }, 10000);
    // Let a stop that hung finish: without new bytes, and at full speed, the
    // reader runs dry.
    flood = false;
    link.Process()->delayUs = 0;
    // The order matters: once Stop has returned, the shutdown wakes a sender that is blocked on a
    // full socket, so it can be joined. The socket is closed only after that, since the sender
    // uses it until it ends.
    stopper.join();
    ::shutdown(peer, SHUT_RDWR);
    sender.join();
    ::close(peer);
    EXPECT_TRUE(stoppedInTime);
    EXPECT_EQ(link.Process()->closes.load(), 1);
}

TEST(Connection, LifeCycleSteps)
{
    CConfigImpl cfg;
    cfg.SetProperty("ip_port", Target(nettest::DeadPort()));
    // Used directly, without a point or manager, to check the order of calls: Start before Init
    // and a second Init are refused, while a repeated Finish does no harm.
    CProtocolCommClientImp<EchoProcess> comm;
    EXPECT_EQ(comm.Start(), -1); // not initialised
    ASSERT_EQ(comm.Init(&cfg), 0);
    EXPECT_EQ(comm.Init(&cfg), -1);
    comm.Finish();
    comm.Finish();
}
