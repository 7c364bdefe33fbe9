// Broadcast delivery through the library: the stand-in's broadcast server
// pushes time-stamped quotations (half of them in the packed "sZipBuff" form)
// over loopback to a logged-in node; the host's callback reads the stamp.
//
// Figures per run: quotations delivered per second, loss (sent minus
// delivered once the stream has drained) and the latency from the server's
// send to the callback (median and 99th percentile, microseconds). The
// library's queue is unbounded, so loss shows up as latency, never as
// missing packets; a lost packet would be a fault.
//
// Beside it, BM_PlainTcpFloor reads the same frames at the same pacing from a
// stand-in of its own with a plain socket on one thread (the floor: what
// loopback TCP costs without the library), blocking in recv or waiting in
// epoll_wait first as the library's selector does. Both run unpinned and pinned
// to one core ("pinned" 1: the whole process on CPU 3, where the machine has
// one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/api/session/BrcNodeHarness.h"

namespace {

constexpr std::size_t kMaxSamples = 1u << 21;

std::atomic<std::uint64_t> g_delivered{0};
std::atomic<bool> g_linkUp{false};
std::atomic<std::size_t> g_next{0};
std::vector<std::uint64_t> g_latencyNs(kMaxSamples);

int OnBroadcast(const char* text, int len, const char* /*node*/)
{
    const std::uint64_t now = CBrcServer::NowNs();
    const char* stamp = static_cast<const char*>(memmem(text, static_cast<std::size_t>(len), "send_ns=", 8));
    if (stamp == nullptr) {
        // Connection state and server announcements.
        if (memmem(text, static_cast<std::size_t>(len), "ApiName=ConState", 16) != nullptr)
            g_linkUp = memmem(text, static_cast<std::size_t>(len), "con_state=1", 11) != nullptr;
        return 0;
    }
    const std::uint64_t sent = std::strtoull(stamp + 8, nullptr, 10);
    const std::size_t i = g_next.fetch_add(1);
    if (i < kMaxSamples)
        g_latencyNs[i] = now - sent;
    g_delivered.fetch_add(1);
    return 0;
}

double Percentile(std::vector<std::uint64_t>& v, double p)
{
    if (v.empty())
        return 0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return static_cast<double>(v[k]) / 1000.0;
}

// Pins the calling thread (and so every thread it starts) to one core, or
// gives it back every core; restored when the scope ends.
class Pinning
{
public:
    explicit Pinning(bool pinned)
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_old, &m_old);
        if (!pinned)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        CPU_SET(cores > 3 ? 3 : 0, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }
    ~Pinning() { pthread_setaffinity_np(pthread_self(), sizeof m_old, &m_old); }

private:
    cpu_set_t m_old;
};

void Report(benchmark::State& state, std::uint64_t count, double seconds)
{
    std::vector<std::uint64_t> lat(g_latencyNs.begin(),
                                   g_latencyNs.begin() +
                                       static_cast<std::ptrdiff_t>(std::min(g_next.load(), kMaxSamples)));
    state.counters["delivered_per_s"] = static_cast<double>(g_delivered.load()) / seconds;
    state.counters["lost"] = static_cast<double>(count) - static_cast<double>(g_delivered.load());
    state.counters["p50_us"] = Percentile(lat, 0.50);
    state.counters["p99_us"] = Percentile(lat, 0.99);
}

// Args: rate, count, pinned, epoll. One plain reader thread: blocking recv
// (epoll 0), or epoll_wait for the socket and then recv (epoll 1: what any
// reader that serves several sockets from a few threads pays, the library's
// selector among them); the eight-digit framing, the time stamp read as the
// library's host reads it.
void BM_PlainTcpFloor(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const std::uint64_t count = static_cast<std::uint64_t>(state.range(1));
    Pinning pin(state.range(2) != 0);
    const bool useEpoll = state.range(3) != 0;
    CBrcServer server;
    if (server.Start() != 0) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(server.Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string login = "user_key=1#user_type=2#user_id=floor#user_pwd=x#again_flag=0#term_type=03#";
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", login.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::send(fd, (head + login).data(), 8 + login.size(), 0) <= 0) {
        ::close(fd);
        state.SkipWithError("the plain reader could not log in");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        std::string buf;
        char chunk[65536];
        const int ep = useEpoll ? ::epoll_create1(EPOLL_CLOEXEC) : -1;
        if (ep >= 0) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = fd;
            ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev);
        }
        while (!stop.load()) {
            if (ep >= 0) {
                epoll_event ev{};
                if (::epoll_wait(ep, &ev, 1, 200) <= 0)
                    continue;
            }
            const long n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buf.append(chunk, static_cast<std::size_t>(n));
            std::size_t off = 0;
            while (buf.size() - off >= 8) {
                const std::size_t len = std::strtoul(std::string(buf, off, 8).c_str(), nullptr, 10);
                if (buf.size() - off < 8 + len)
                    break;
                OnBroadcast(buf.data() + off, static_cast<int>(8 + len), "");
                off += 8 + len;
            }
            buf.erase(0, off);
        }
        if (ep >= 0)
            ::close(ep);
    });
    // The login answer marks the reader logged in on the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto _ : state) {
        g_delivered = 0;
        g_next = 0;
        const auto start = std::chrono::steady_clock::now();
        server.StartStream(rate, count, true, false);
        const auto deadline = start + std::chrono::seconds(30);
        while (g_delivered.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server.StopStream();
        state.SetIterationTime(seconds);
        Report(state, count, seconds);
    }
    stop = true;
    ::shutdown(fd, SHUT_RDWR);
    reader.join();
    ::close(fd);
    server.Stop();
}

// Args: rate (quotations per second, 0 = as fast as the server can send),
// count, queue thread on (1) or off (0), pinned (1) or not (0).
void BM_BroadcastDelivery(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const std::uint64_t count = static_cast<std::uint64_t>(state.range(1));
    BrcNodeHarness::Options options;
    options.useThread = state.range(2) != 0;
    options.node = "bench";
    Pinning pin(state.range(3) != 0);
    BrcNodeHarness harness(options);
    harness.Mgr().SetBroadcastCallBack(&OnBroadcast, "");
    g_linkUp = false;
    if (harness.Start() != 0) {
        state.SkipWithError("the node did not log in");
        return;
    }
    const auto loginAt = std::chrono::steady_clock::now();
    while (!g_linkUp.load() && std::chrono::steady_clock::now() - loginAt < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!g_linkUp.load()) {
        state.SkipWithError("the broadcast link did not come up");
        return;
    }
    state.counters["link_up_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loginAt).count();

    for (auto _ : state) {
        g_delivered = 0;
        g_next = 0;
        const auto start = std::chrono::steady_clock::now();
        harness.Server().StartStream(rate, count, true, false);
        // Wait for the last quotation, allowing for a slow drain.
        const auto deadline = start + std::chrono::seconds(30);
        while (g_delivered.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto end = std::chrono::steady_clock::now();
        harness.Server().StopStream();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        Report(state, count, seconds);
    }
}

} // namespace

// 1,000 and 10,000 a second for two seconds each, then 400,000 to 800,000 a
// second (the highest rate delivered without a growing backlog is the one
// whose latency stays bounded), then as fast as possible;
// the plain floor at the same pacing, then the library with its queue thread
// on and off; unpinned, then pinned.
BENCHMARK(BM_PlainTcpFloor)
    ->ArgNames({"rate", "count", "pinned", "epoll"})
    ->Args({10000, 20000, 0, 0})
    ->Args({10000, 20000, 0, 1})
    ->Args({400000, 800000, 0, 0})
    ->Args({800000, 1600000, 0, 0})
    ->Args({0, 400000, 0, 0})
    ->Args({10000, 20000, 1, 0})
    ->Args({10000, 20000, 1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroadcastDelivery)
    ->ArgNames({"rate", "count", "queue_thread", "pinned"})
    ->Args({1000, 2000, 1, 0})
    ->Args({10000, 20000, 1, 0})
    ->Args({400000, 800000, 1, 0})
    ->Args({600000, 1200000, 1, 0})
    ->Args({800000, 1600000, 1, 0})
    ->Args({0, 400000, 1, 0})
    ->Args({1000, 2000, 0, 0})
    ->Args({10000, 20000, 0, 0})
    ->Args({400000, 800000, 0, 0})
    ->Args({600000, 1200000, 0, 0})
    ->Args({800000, 1600000, 0, 0})
    ->Args({0, 400000, 0, 0})
    ->Args({10000, 20000, 1, 1})
    ->Args({10000, 20000, 0, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
