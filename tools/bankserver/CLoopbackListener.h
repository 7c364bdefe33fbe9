#pragma once
// Internal to the bank-server stand-in: a TCP listener on a loopback address
// (127.0.0.1 or ::1 only) whose accept loop runs on its own thread and hands
// each connection to a handler.

#include <atomic>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <thread>

class CLoopbackListener
{
public:
    using Handler = std::function<void(int fd)>;

    CLoopbackListener() = default;
    ~CLoopbackListener();
    CLoopbackListener(const CLoopbackListener&) = delete;
    CLoopbackListener& operator=(const CLoopbackListener&) = delete;

    // Listens on host:port (port 0: any free port); refuses any host but
    // 127.0.0.1 and ::1. 0 or -1. The handler runs on the accept thread and
    // owns the descriptor it is given.
    int Start(const std::string& host, int port, Handler handler);
    void Stop();
    int Port() const { return m_port; }
    bool Stopping() const { return !m_running.load(); }
    // A descriptor that becomes readable when the listener stops (handlers
    // poll it beside their socket).
    int StopFd() const { return m_wake[0]; }

    static bool IsLoopbackHost(const std::string& host);
    // The socket address of 127.0.0.1 or ::1 and a port.
    static void LoopbackAddress(const std::string& host, int port, sockaddr_storage& ss, socklen_t& len);
    // Reads exactly n bytes, waiting at most timeoutMs in all; false when the
    // peer closed, the time ran out or the listener stops.
    bool ReadExactly(int fd, std::string& out, size_t n, int timeoutMs) const;
    static bool WriteAll(int fd, const std::string& bytes);

private:
    void Loop();

    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    Handler m_handler;
};
