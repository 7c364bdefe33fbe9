/*
 * Accepts TCP connections on a loopback address with one thread, and offers exact-length reads and
 * complete writes to the code that handles them. Start opens the listening socket and a wake pipe,
 * then launches Loop, which calls the handler for one connection at a time. Stop clears m_running
 * and writes one byte to the pipe; no code here reads that byte, so the pipe stays readable and
 * ends both Loop's poll and a ReadExactly in progress.
 */
#include "tools/bankserver/CLoopbackListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLoopbackListener::~CLoopbackListener()
{
    Stop();
}

bool CLoopbackListener::IsLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "::1";
}

void CLoopbackListener::LoopbackAddress(const std::string& host, int port, sockaddr_storage& ss, socklen_t& len)
{
    ss = sockaddr_storage{};
    if (host == "::1") {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        a->sin6_addr = in6addr_loopback;
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof *a;
    }
}

int CLoopbackListener::Start(const std::string& host, int port, Handler handler)
{
    if (!IsLoopbackHost(host) || m_running.load())
        return -1;
    const bool v6 = host == "::1";
    m_fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return -1;
    int on = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (v6)
        setsockopt(m_fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_storage ss;
    socklen_t len;
    LoopbackAddress(host, port, ss, len);
    // The pipe comes last in the chain, so on any failure here the socket is the only descriptor
    // to close.
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 || ::listen(m_fd, 64) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return -1;
    }
    // With port 0 the kernel picks the port at bind, so the real number has to be read back.
    len = sizeof ss;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&ss), &len);
    m_port = v6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
                : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    m_handler = std::move(handler);
    // Set before the thread starts, or Loop could see false and return at once.
    m_running = true;
    m_thread = std::thread([this] { Loop(); });
    return 0;
}

void CLoopbackListener::Stop()
{
    // The exchange lets one caller through, so the destructor after an explicit Stop does nothing.
    if (!m_running.exchange(false))
        return;
    (void)!::write(m_wake[1], "s", 1);
    // Loop still polls these descriptors, so they are closed only after the join.
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_fd);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_fd = m_wake[0] = m_wake[1] = -1;
}

void CLoopbackListener::Loop()
{
    while (m_running.load()) {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (p[1].revents)
            break;
        if (!(p[0].revents & POLLIN))
            continue;
        int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        m_handler(fd);
    }
}

bool CLoopbackListener::ReadExactly(int fd, std::string& out, size_t n, int timeoutMs) const
{
    out.clear();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        // The deadline covers the whole read, not each chunk: a peer that sends slowly cannot
        // extend it.
        if (left <= 0 || !m_running.load())
            return false;
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        int r = ::poll(p, 2, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || p[1].revents)
            return false;
        char buf[16384];
        // Capped at what is still missing, so bytes after the n wanted stay in the socket for the
        // next read.
        ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0)
            return false;
        out.append(buf, static_cast<size_t>(got));
    }
    return true;
}

bool CLoopbackListener::WriteAll(int fd, const std::string& bytes)
{
    size_t off = 0;
    while (off < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        off += static_cast<size_t>(n);
    }
    return true;
}
