#pragma once
// Small helpers of the socket-framework tests: a loopback listener that the
// test drives by hand, and waiting for a condition.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace nettest {

// Waits until pred holds or timeoutMs passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// A TCP listener on 127.0.0.1 with an ephemeral port.
class Listener
{
public:
    Listener();
    ~Listener();
    int Port() const { return m_port; }
    // Accepts one connection (waits at most timeoutMs); -1 when none came.
    int Accept(int timeoutMs = 3000);
    void CloseListener();

private:
    int m_fd = -1;
    int m_port = 0;
};

// Sends all bytes (blocking).
bool SendAll(int fd, const std::string& bytes);
// Reads until n bytes arrived or timeoutMs passed.
std::string RecvN(int fd, size_t n, int timeoutMs = 3000);
// A port on 127.0.0.1 where nothing listens.
int DeadPort();

} // namespace nettest
