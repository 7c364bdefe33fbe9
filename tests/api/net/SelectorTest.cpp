/*
 * Checks a selector that watches sockets and lets worker threads call the connection named in the
 * registered IO_KEY. Most of the tests register one end of a socket pair, write to the other end
 * and poll until a recording connection has counted the call. One report uses a registration up,
 * so a test that wants another has to register again. Registrations point to keys and connections
 * declared after the selector, which are destroyed before it, so Finish has to come while they
 * still exist.
 */
#include "api/net/CSelectorIo2.h"
#include "framework/config/CConfigImpl.h"
#include "framework/threads/CMutexGuard.h"
#include "NetTestUtil.h"
#include "StubComm.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A connection that only records what the selector's workers call.
class RecordingComm : public StubComm
{
public:
    // Called on a worker thread while the test thread polls the counter, hence the atomic.
    int OnSendReady(IO_KEY* key) override
    {
        ++writes;
        return 0;
    }
    // Takes the waiting bytes (up to 64) out before counting, so once a test sees the count, old
    // data no longer makes the socket ready. MSG_DONTWAIT keeps the worker from blocking when
    // nothing is there.
    int RecvData(IO_KEY* key) override
    {
        char buf[64];
        ::recv(key->socket, buf, sizeof buf, MSG_DONTWAIT);
        std::lock_guard<std::mutex> g(lock);
        readSockets.push_back(key->socket);
        return 0;
    }

    // Takes the lock because workers may be appending, and reallocating the vector, while the test
    // thread asks.
    size_t Reads()
    {
        std::lock_guard<std::mutex> g(lock);
        return readSockets.size();
    }

    std::mutex lock;
    std::vector<int> readSockets;
    std::atomic<int> writes{0};
};

using TestSelector = CSelectorIo2;

// Two connected stream sockets: a byte written to fd[1] makes fd[0] readable. A copy would close
// the same descriptors twice, so the vectors below hold pairs through unique_ptr.
struct SocketPair
{
    SocketPair() { socketpair(AF_UNIX, SOCK_STREAM, 0, fd); }
    ~SocketPair()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    int fd[2];
};

} // namespace

TEST(Selector, ClampsTheWorkerCount)
{
    // A value out of range is not moved to the nearest bound but replaced by 2: "129" gives 2,
    // while "128" is taken as it is. Text that is no number and a missing setting give 2 as well.
    struct Case { const char* value; int workers; } cases[] = {
        {nullptr, 2}, {"0", 2}, {"129", 2}, {"x", 2}, {"3", 3}, {"128", 128},
    };
    for (const Case& c : cases) {
        CConfigImpl cfg;
        if (c.value)
            cfg.SetProperty("cpu_num", c.value);
        CSelectorIo2 sel;
        ASSERT_EQ(sel.Init(&cfg), 0);
        EXPECT_EQ(sel.WorkerCount(), c.workers) << (c.value ? c.value : "(absent)");
        sel.Finish();
    }
}

TEST(Selector, InitTwiceCreatesNothingAndFinishTwiceDoesNothing)
{
    CConfigImpl cfg;
    CSelectorIo2 sel;
    // Without a configuration Init fails; the rest uses a second selector, so this attempt cannot
    // influence it.
    EXPECT_EQ(sel.Init(nullptr), -1);
    CSelectorIo2 sel2;
    ASSERT_EQ(sel2.Init(&cfg), 0);
    // The repeated call also reports success. Had it opened another wake-up socket, the read table
    // would hold 2 entries instead of 1.
    EXPECT_EQ(sel2.Init(&cfg), 0);
    EXPECT_EQ(sel2.TableCount(AIO_ITEM::kRead), 1); // only the wake-up socket
    sel2.Finish();
    sel2.Finish();
}

TEST(Selector, WakeUpSocketListensOnLoopbackOnly)
{
    CConfigImpl cfg;
    CSelectorIo2 sel;
    ASSERT_EQ(sel.Init(&cfg), 0);
    // Bound to 127.0.0.1 only: the same port on another loopback address is
    // still free (it would not be, had the selector taken the wildcard).
    int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(sel.UdpPort()));
    inet_pton(AF_INET, "127.0.0.2", &addr.sin_addr);
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int probe2 = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The counter-check: on the selector's own address the port is taken. Without it, the bind
    // above would also pass if the selector had bound nothing.
    EXPECT_EQ(::bind(probe2, reinterpret_cast<sockaddr*>(&addr), sizeof addr), -1);
    ::close(probe);
    ::close(probe2);
    sel.Finish();
}

TEST(Selector, RefusesThe65thRegistrationOfADirection)
{
    CConfigImpl cfg;
    CSelectorIo2 sel;
    ASSERT_EQ(sel.Init(&cfg), 0);
    std::vector<std::unique_ptr<SocketPair>> pairs;
    RecordingComm comm;
    IO_KEY key;
    key.comm = &comm;
    // The wake-up socket takes one of the 64 read entries.
    for (int i = 0; i < 63; ++i) {
        pairs.push_back(std::make_unique<SocketPair>());
        AIO_ITEM item{pairs.back()->fd[0], AIO_ITEM::kRead, &key};
        EXPECT_EQ(sel.Register(item), 0);
    }
    pairs.push_back(std::make_unique<SocketPair>());
    AIO_ITEM extra{pairs.back()->fd[0], AIO_ITEM::kRead, &key};
    // 63 pairs and the wake-up socket have filled the table, so there is no entry left for this
    // one.
    EXPECT_EQ(sel.Register(extra), -1);
    // Registering a socket already in the table replaces its entry.
    AIO_ITEM again{pairs[0]->fd[0], AIO_ITEM::kRead, &key};
    EXPECT_EQ(sel.Register(again), 0);
    // Still 64: the refused socket left no entry behind and the repeated one added none.
    EXPECT_EQ(sel.TableCount(AIO_ITEM::kRead), 64);
    // A direction that is neither read nor write is ignored.
    AIO_ITEM odd{pairs.back()->fd[0], 7, &key};
    EXPECT_EQ(sel.Register(odd), 0);
    // The write table has its own 64 entries.
    AIO_ITEM w{pairs.back()->fd[0], AIO_ITEM::kWrite, &key};
    // An idle pair is writable, so a worker may report this at once; the recorder only counts it
    // and does not use key.socket, which is not set here.
    EXPECT_EQ(sel.Register(w), 0);
    // Entries are withdrawn while the descriptors are still open; the pairs close them at the end
    // of the test.
    for (auto& p : pairs)
        sel.Unregister(p->fd[0]);
    sel.Finish();
}

TEST(Selector, RegistrationsAreOneShot)
{
    CConfigImpl cfg;
    CSelectorIo2 sel;
    ASSERT_EQ(sel.Init(&cfg), 0);
    RecordingComm comm;
    SocketPair sp;
    IO_KEY key;
    key.comm = &comm;
    key.socket = sp.fd[0];
    ASSERT_EQ(sel.Register(AIO_ITEM{sp.fd[0], AIO_ITEM::kRead, &key}), 0);
    ::send(sp.fd[1], "a", 1, 0);
    ASSERT_TRUE(nettest::WaitUntil([&] { return comm.Reads() == 1; }, 10000));
    EXPECT_EQ(sel.TableCount(AIO_ITEM::kRead), 1); // the wake-up socket only
    ::send(sp.fd[1], "b", 1, 0);
    // That something does not happen can only be checked after a fixed wait; a wrong second report
    // gets 100 ms to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(comm.Reads(), 1u); // not reported until registered again
    // The "b" is still unread, so registering again is enough for the second report, with nothing
    // new sent.
    ASSERT_EQ(sel.Register(AIO_ITEM{sp.fd[0], AIO_ITEM::kRead, &key}), 0);
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm.Reads() == 2; }, 10000));

    // An idle pair has room to send, so write readiness needs no traffic.
    ASSERT_EQ(sel.Register(AIO_ITEM{sp.fd[0], AIO_ITEM::kWrite, &key}), 0);
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm.writes.load() == 1; }, 10000));
    sel.Finish();
}

// Workers wait for readiness themselves: while one is held in the read of a
// socket, another serves the next ready socket, and the held socket is not
// reported again before its read re-arms it.
TEST(Selector, AHeldReadDoesNotHoldUpOtherSockets)
{
    // Keeps a worker inside the read of one chosen socket until the test sets release; reads of
    // other sockets are recorded at once.
    class HoldingComm : public RecordingComm
    {
    public:
        int RecvData(IO_KEY* key) override
        {
            if (key->socket == heldSocket) {
                // Counted before the wait, so the test can tell that a worker is being held.
                ++heldCalls;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                // The limit keeps a worker from waiting forever when release is never set.
                while (!release.load() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!release.load())
                    ADD_FAILURE() << "the held read was not released within 30 s";
            }
            // Recorded only after the hold, so Reads() counts finished reads while heldCalls
            // counts begun ones.
            return RecordingComm::RecvData(key);
        }
        int heldSocket = -1;
        std::atomic<int> heldCalls{0};
        std::atomic<bool> release{false};
    };

    CConfigImpl cfg;
    // With two workers, one sits in the held read and just one is left for the other socket.
    cfg.SetProperty("cpu_num", "2");
    CSelectorIo2 sel;
    ASSERT_EQ(sel.Init(&cfg), 0);
    HoldingComm comm;
    SocketPair held, other;
    comm.heldSocket = held.fd[0];
    IO_KEY heldKey{nullptr, &comm, held.fd[0]};
    IO_KEY otherKey{nullptr, &comm, other.fd[0]};
    ASSERT_EQ(sel.Register(AIO_ITEM{held.fd[0], AIO_ITEM::kRead, &heldKey}), 0);
    ASSERT_EQ(sel.Register(AIO_ITEM{other.fd[0], AIO_ITEM::kRead, &otherKey}), 0);
    ::send(held.fd[1], "h", 1, 0);
    // The other socket may become ready only once a worker is really held, or the test would prove
    // nothing.
    ASSERT_TRUE(nettest::WaitUntil([&] { return comm.heldCalls.load() == 1; }, 10000));
    ::send(other.fd[1], "o", 1, 0);
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm.Reads() == 1; }, 10000));
    ::send(held.fd[1], "h", 1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The held socket has unread bytes, but its registration is used up, so no second worker may
    // enter its read.
    EXPECT_EQ(comm.heldCalls.load(), 1);
    comm.release.store(true);
    // The released read takes both "h" bytes in one recv and is the second finished read, after
    // that of the other socket.
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm.Reads() == 2; }, 10000));
    sel.Finish();
}

TEST(Selector, ManyReadySocketsAreAllServed)
{
    CConfigImpl cfg;
    cfg.SetProperty("cpu_num", "4");
    CSelectorIo2 sel;
    ASSERT_EQ(sel.Init(&cfg), 0);
    RecordingComm comm;
    std::vector<std::unique_ptr<SocketPair>> pairs;
    // Sized up front, because registrations keep pointers to the elements and a growing vector
    // would move them.
    std::vector<IO_KEY> keys(20);
    for (int i = 0; i < 20; ++i) {
        pairs.push_back(std::make_unique<SocketPair>());
        keys[i].comm = &comm;
        keys[i].socket = pairs.back()->fd[0];
        ASSERT_EQ(sel.Register(AIO_ITEM{keys[i].socket, AIO_ITEM::kRead, &keys[i]}), 0);
    }
    // Sending starts only after the last registration, so many sockets can be ready at once for
    // four workers. One-shot entries make 20 the exact count.
    for (auto& p : pairs)
        ::send(p->fd[1], "x", 1, 0);
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm.Reads() == 20; }, 10000));
    sel.Finish();
}
