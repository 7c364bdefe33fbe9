#pragma once
// Internal to VantorApi: the select loop of a long-lived connection. A pool of
// workers waits on one epoll set for readiness of every registered socket,
// and the worker that sees a socket ready reads or writes it itself: no
// thread hands the socket on to another, so a packet costs no wake-up
// between threads before it is read. Registrations are one-shot: the kernel
// reports a socket to one worker only, and that worker re-arms it when it is
// done (epoll_ctl is safe from any thread), so a registration wakes no one.
// The one-byte datagram the selector sends to itself on 127.0.0.1 stays
// unread while the selector closes, so every waiting worker sees it and ends.

#include "api/net/CAio.h"
#include "framework/threads/CMutex.h"
#include "framework/threads/CWorkThread.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class CConfig;
class CSelectorWorker;

class CSelector : public CWorkThread, public CAio
{
public:
    static constexpr int kDefaultWorkers = 2;
    static constexpr int kMaxWorkers = 128;
    static constexpr int kMaxFds = 64;          // per direction, as the platform's select set
    static constexpr int kDefaultUdpPort = 18008;

    CSelector();
    ~CSelector() override;

    // CAction
    int Init(CConfig* config) override;
    int Start() override;
    void Stop() override;

    int Register(const AIO_ITEM& item) override;
    void UnregisterItem(const AIO_ITEM& item) override;
    void Unregister(int socket) override;
    void Signal();

    // The selector runs no thread of its own: its workers wait.
    int ThreadEntry() override;
    int End() override;

    // One wait of a worker: the sockets it finds ready go to its own queue
    // and are served there (Handle). False once the selector closes.
    bool Serve(int worker);
    bool IsClosing() const { return m_closing.load(); }

    virtual int Handle(int worker) = 0;
    virtual int UdpSocket(int& sock, int& port) = 0;

    int WorkerCount() const { return m_workerCount; }
    int UdpPort() const { return m_udpPort; }
    // Entries of the read (0) or write (1) table; for tests and diagnostics.
    int TableCount(int direction);

protected:
    // Stops and joins the threads and releases the sockets; shared by the
    // finish of every selector class.
    void FinishSelector();

    int m_workerCount = kDefaultWorkers;
    std::map<int, AIO_ITEM> m_read;
    std::map<int, AIO_ITEM> m_write;
    CMutex m_tableLock;
    int m_udpRecv = -1;
    int m_udpPort = kDefaultUdpPort;
    int m_udpSend = -1;
    CMutex m_udpSendLock;
    CConfig* m_config = nullptr;
    std::vector<std::unique_ptr<CSelectorWorker>> m_workers;
    std::vector<std::unique_ptr<CMutex>> m_queueLocks;
    std::vector<std::deque<AIO_ITEM>> m_queues;

private:
    void ReleaseWorkers();
    // Arms the socket in epoll for the directions its table entries ask for
    // (one-shot; the wake-up socket stays armed); m_tableLock held.
    void Arm(int socket);

    int m_epoll = -1;
    std::atomic<bool> m_closing{false};
};
