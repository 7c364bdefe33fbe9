#pragma once
// Small helpers of the socket-framework tests: a loopback listener that the
// test drives by hand, and waiting for a condition.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A loaded machine (parallel ctest on two cores) can delay a thread by
// seconds; waits for something that must happen allow this much more than the
// figure a test names. A passing wait returns as soon as its condition holds.
constexpr int kLoadSlack = 4;

// Waits until pred holds or timeoutMs (times the slack) passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs * kLoadSlack);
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
    int Accept(int timeoutMs = 10000);
    void CloseListener();

private:
    int m_fd = -1;
    int m_port = 0;
};

// A listener on 127.0.0.1 whose accept queue is full and never served: a
// connect to it is neither accepted nor refused (the platform drops its SYN),
// as with an unreachable server. Usable() is false where the platform
// completes such connects anyway.
class FullListener
{
public:
    FullListener();
    ~FullListener();
    int Port() const { return m_port; }
    bool Usable() const { return m_usable; }

private:
    int m_fd = -1;
    int m_port = 0;
    bool m_usable = false;
    std::vector<int> m_queued;
};

// Sends all bytes (blocking).
bool SendAll(int fd, const std::string& bytes);
// Reads until n bytes arrived or timeoutMs passed.
std::string RecvN(int fd, size_t n, int timeoutMs = 3000);
// A port on 127.0.0.1 where nothing listens.
int DeadPort();

} // namespace nettest
