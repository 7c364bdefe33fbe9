#pragma once
// Test helper of the stand-in's tests: a client connection on loopback, and
// reads from it that wait a bounded time.

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// How long a test waits for an answer, a record or a push.
constexpr int kWaitMs = 5000;

// A connected socket to 127.0.0.1:port, or -1 when nothing answers there.
inline int ConnectLoopback(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What RecvWithin returns when nothing came in time.
constexpr ssize_t kRecvTimedOut = -2;

// One recv once fd has bytes or its end, waiting at most waitMs: what recv
// returned, or kRecvTimedOut.
inline ssize_t RecvWithin(int fd, char* buf, size_t size, int waitMs = kWaitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (rc > 0)
            return ::recv(fd, buf, size, 0);
        if (rc == 0 || errno != EINTR)
            return rc == 0 ? kRecvTimedOut : -1;
    }
}

// Reads exactly n bytes; false when the peer closes first, and a failure of
// the test when they have not all come within kWaitMs.
inline bool ReadAll(int fd, std::string& out, size_t n)
{
    out.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    char buf[4096];
    while (out.size() < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const ssize_t got = RecvWithin(fd, buf, std::min(sizeof buf, n - out.size()),
                                       static_cast<int>(std::max<long long>(0, left.count())));
        if (got == kRecvTimedOut) {
            ADD_FAILURE() << "read " << out.size() << " of " << n << " bytes; the rest did not come within "
                          << kWaitMs / 1000 << " s";
            return false;
        }
        if (got <= 0)
            return false;
        out.append(buf, static_cast<size_t>(got));
    }
    return true;
}
