/*
 * Gives socket tests loopback TCP peers that they drive by hand, together with bounded or complete
 * transfers over plain descriptors. Sockets are bound with port 0, so the system picks a free
 * number, which getsockname then reads back. The listener objects close their own descriptors in
 * the destructor, but one returned by Accept is not kept and has to be closed by the caller.
 */
#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

Listener::Listener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_fd, 16);
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
}

Listener::~Listener()
{
    CloseListener();
}

void Listener::CloseListener()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a repeated call do nothing, such as the destructor's after a test has closed the
    // listener itself.
    m_fd = -1;
}

int Listener::Accept(int timeoutMs)
{
    // accept alone could block without limit, so poll bounds the wait; a time-out and a poll error
    // both give -1.
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return -1;
    return ::accept(m_fd, nullptr, nullptr);
}

FullListener::FullListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure m_usable stays false, so a test has to ask Usable() before it relies on the port.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 0) != 0)
        return;
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Fill the queue until a connect stays pending.
    for (int i = 0; i < 16 && !m_usable; ++i) {
        // Non-blocking, so connect returns at once and poll decides: an attempt that finishes
        // within 200 ms is kept, one still pending shows that the queue is full. If all 16 finish,
        // the listener stays unusable.
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c < 0)
            return;
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        pollfd p{c, POLLOUT, 0};
        if (::poll(&p, 1, 200) > 0) {
            // Kept open until the destructor, so that the connection goes on taking its place in
            // the queue.
            m_queued.push_back(c);
        } else {
            m_usable = true;
            ::close(c);
        }
    }
}

FullListener::~FullListener()
{
    for (int c : m_queued)
        ::close(c);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SendAll(int fd, const std::string& bytes)
{
    size_t off = 0;
    while (off < bytes.size()) {
        // send may take only a part, so the loop goes on from off. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of SIGPIPE.
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

std::string RecvN(int fd, size_t n, int timeoutMs)
{
    std::string out;
    // One deadline for the whole call, so data trickling in cannot stretch the wait. On time-out,
    // error or end of stream the bytes so far are returned, and the caller has to check the size.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            break;
        char buf[4096];
        // Asks only for what is still missing, so bytes beyond n stay in the socket for the next
        // call.
        ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (r <= 0)
            break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

int DeadPort()
{
    // Bound but never listening, and kept bound until the test program ends:
    // connecting is refused, and no test running beside this one can be
    // handed the same port for a listener of its own meanwhile.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 0 tells the caller that no port could be reserved.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return 0;
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

} // namespace nettest
