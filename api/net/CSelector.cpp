/*
 * Runs a pool of workers over one epoll set and turns readiness into items that a subclass
 * handles. Register enters a socket in the read or write table and arms it; Serve waits, moves the
 * entries that fired into the worker's own queue and calls Handle. An entry is used up by its
 * event, so a socket has to be registered again to be reported again. Tables and epoll set are
 * changed together under the table lock. Init creates the set and starts the workers, and
 * FinishSelector ends them before it closes what they wait on.
 */
#include "api/net/CSelector.h"
#include "framework/threads/CMutexGuard.h"

#include "api/net/CSelectorWorker.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"
#include "framework/config/CConfig.h"
#include "framework/util/CPlatform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSelectErrorPauseMs = 1000;
// Events one wait takes: other workers take the rest.
constexpr int kEventsPerWait = 16;
// A worker looks at the closing flag at least this often, even if the
// closing datagram's wake-up went to another worker.
constexpr int kWaitMs = 200;

// "cpu_num" as a decimal number in 1..128; anything else gives the default.
int ParseWorkerCount(const std::string& text)
{
    if (text.empty())
        return CSelector::kDefaultWorkers;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number in range: "8" gives 8, while "8x", "0" and "129" give the
    // default of 2.
    if (end == text.c_str() || *end != '\0' || errno != 0 || n < 1 || n > CSelector::kMaxWorkers)
        return CSelector::kDefaultWorkers;
    return static_cast<int>(n);
}

} // namespace

CSelector::CSelector() = default;

CSelector::~CSelector()
{
    // The workers go first, because they use the sockets and the set that are closed after them.
    ReleaseWorkers();
    CSockApi::Close(m_udpRecv);
    CSockApi::Close(m_udpSend);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

int CSelector::Init(CConfig* config)
{
    if (!Transit(1))
        return 0;
    if (!config)
        return -1;
    // Stored before UdpSocket is called below, since an implementation may read its ports from it.
    m_config = config;

    std::string cpu;
    if (config->GetRoot()->GetProperty("cpu_num", cpu) == 0)
        m_workerCount = ParseWorkerCount(cpu);

    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0)
        return NET_LOG("CSelector::Init", E_ERROR, -1, "epoll_create1 err:%d", CSockApi::LastError());
    if (UdpSocket(m_udpRecv, m_udpPort) != 0)
        return NET_LOG("CSelector::Init", E_ERROR, -1, "unbind udp sig");
    m_udpSend = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);

    try {
        for (int n = 0; n < m_workerCount; ++n) {
            m_workers.push_back(std::make_unique<CSelectorWorker>(n, this));
            m_queueLocks.push_back(std::make_unique<CMutex>());
            m_queues.emplace_back();
        }
    } catch (const std::bad_alloc&) {
        ReleaseWorkers();
        return NET_LOG("CSelector::Init", E_CRITICAL, -1, "No mem");
    }

    // Started only when all three vectors are complete: a worker indexes the locks and queues by
    // its number, and a later push_back could move the elements while it does.
    for (auto& worker : m_workers)
        worker->Start();

    // The wake-up socket is an ordinary entry of the read table and counts towards its limit,
    // which leaves 63 of the 64 places for other sockets.
    AIO_ITEM wake;
    wake.socket = m_udpRecv;
    wake.direction = AIO_ITEM::kRead;
    Register(wake);
    return 0;
}

int CSelector::Start()
{
    Transit(2);
    return 0;
}

void CSelector::Stop()
{
    Transit(3);
}

void CSelector::ReleaseWorkers()
{
    m_workers.clear();
    m_queueLocks.clear();
    m_queues.clear();
}

int CSelector::Register(const AIO_ITEM& item)
{
    m_tableLock.Lock();
    std::map<int, AIO_ITEM>* table;
    const char* which;
    if (item.direction == AIO_ITEM::kRead) {
        table = &m_read;
        which = "Read";
    } else if (item.direction == AIO_ITEM::kWrite) {
        table = &m_write;
        which = "Write";
    } else {
        m_tableLock.Unlock();
        return 0;
    }
    int count = static_cast<int>(table->size());
    // A full table still takes a socket that it already holds, as this replaces the entry and adds
    // none. The two directions are counted separately.
    if (count >= kMaxFds && table->find(item.socket) == table->end()) {
        m_tableLock.Unlock();
        return NET_LOG("CSelector::Register", E_ERROR, -1, "no %s fd,now num %d,max num %d", which, count, kMaxFds);
    }
    (*table)[item.socket] = item;
    // Done under the table lock, so that the armed events match the tables even when two threads
    // register the same socket for different directions.
    Arm(item.socket);
    m_tableLock.Unlock();
    return 0;
}

void CSelector::Arm(int socket)
{
    if (m_epoll < 0)
        return;
    epoll_event ev{};
    ev.data.fd = socket;
    // The mask is built from both tables because EPOLL_CTL_MOD replaces the old one: arming for
    // write alone would drop a read that is still waiting.
    if (m_read.count(socket) != 0)
        ev.events |= EPOLLIN;
    if (m_write.count(socket) != 0)
        ev.events |= EPOLLOUT;
    if (ev.events == 0) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
        return;
    }
    // Without one-shot the wake-up socket is level-triggered, so an unread datagram is reported to
    // one waiting worker after another.
    if (socket != m_udpRecv)
        ev.events |= EPOLLONESHOT;
    // A socket that has fired stays in the set, disarmed, so changing it is the usual case. ENOENT
    // means that the set does not know it: it is new, or its number was closed, which took it out
    // of the set, and then given out again.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, socket, &ev) == 0)
        return;
    if (errno == ENOENT && ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &ev) == 0)
        return;
    NET_LOG("CSelector::Register", E_ERROR, 0, "epoll_ctl err:%d socket %d", CSockApi::LastError(), socket);
}

void CSelector::UnregisterItem(const AIO_ITEM& item)
{
    Unregister(item.socket);
}

// Removes both directions in one step under the lock. An item that a worker has already moved to
// its queue is not called back and is still handled.
void CSelector::Unregister(int socket)
{
    m_tableLock.Lock();
    m_read.erase(socket);
    m_write.erase(socket);
    if (m_epoll >= 0)
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
    m_tableLock.Unlock();
}

int CSelector::TableCount(int direction)
{
    CMutexGuard guard(&m_tableLock);
    return static_cast<int>(direction == AIO_ITEM::kRead ? m_read.size() : m_write.size());
}

void CSelector::Signal()
{
    // Held across the test and the send, so that FinishSelector cannot close the socket between
    // them.
    CMutexGuard guard(&m_udpSendLock);
    try {
        if (m_udpSend < 0)
            return;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(m_udpPort));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::sendto(m_udpSend, "s", 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to) != 1)
            NET_LOG("CSelector::Signal", E_ERROR, 0, "Sig Err sock");
    } catch (...) {
        NET_LOG("CSelector::Signal", E_ERROR, 0, "Unknown exception!");
    }
}

bool CSelector::Serve(int worker)
{
    epoll_event events[kEventsPerWait];
    const int ready = ::epoll_wait(m_epoll, events, kEventsPerWait, kWaitMs);
    // Tested before the events are looked at: a closing selector's datagram must stay unread, or
    // the other workers would not be woken by it.
    if (m_closing.load())
        return false;
    if (ready < 0) {
        if (errno == EINTR)
            return true;
        NET_LOG("CSelector::Serve", E_ERROR, 0, "Select err:%d", CSockApi::LastError());
        // A wait that fails at once would otherwise spin and flood the log.
        CPlatform::SleepMs(kSelectErrorPauseMs);
        return true;
    }

    bool taken = false;
    {
        // The table lock is taken before the queue lock; code that needs both has to keep this
        // order.
        CMutexGuard table(&m_tableLock);
        CMutexGuard queue(m_queueLocks[worker].get());
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            const uint32_t what = events[i].events;
            if (fd == m_udpRecv) {
                // Only a closing selector signals; a stray datagram is read away.
                char buf[128];
                long n = ::recv(m_udpRecv, buf, sizeof buf, MSG_DONTWAIT);
                if (n <= 0 && CSockApi::LastError() != CSockApi::kWouldBlock)
                    NET_LOG("CSelector::Serve", E_ERROR, 0, "Read signal err:%d,", CSockApi::LastError());
                continue;
            }
            // An error or hang-up is handed on to both directions, whose read
            // or write then sees it.
            const bool failed = (what & (EPOLLERR | EPOLLHUP)) != 0;
            // A hang-up on a socket that is in both tables queues two items, the read before the
            // write.
            if ((what & EPOLLIN) || failed) {
                auto it = m_read.find(fd);
                if (it != m_read.end()) {
                    m_queues[worker].push_back(it->second);
                    m_read.erase(it);
                    taken = true;
                }
            }
            if ((what & EPOLLOUT) || failed) {
                auto it = m_write.find(fd);
                if (it != m_write.end()) {
                    m_queues[worker].push_back(it->second);
                    m_write.erase(it);
                    taken = true;
                }
            }
            // One-shot: the socket is disarmed now; the direction that did
            // not fire keeps waiting.
            if (m_read.count(fd) != 0 || m_write.count(fd) != 0)
                Arm(fd);
        }
    }
    // Called after both locks are released: handling an item may register its socket again, which
    // takes the table lock, and Handle itself locks the queue.
    if (taken)
        Handle(worker);
    return true;
}

int CSelector::ThreadEntry()
{
    return 0;
}

int CSelector::End()
{
    return 0;
}

void CSelector::FinishSelector()
{
    // The datagram is left unread from here on: every worker waiting on the
    // set sees it and leaves.
    m_closing.store(true);
    Signal();
    // The workers have to be gone before the steps below, which free their queues and close the
    // descriptors they wait on.
    for (auto& worker : m_workers)
        worker->Stop();
    Unregister(m_udpRecv);
    ReleaseWorkers();
    CSockApi::Close(m_udpRecv);
    {
        CMutexGuard guard(&m_udpSendLock);
        CSockApi::Close(m_udpSend);
    }
    if (m_epoll >= 0) {
        ::close(m_epoll);
        m_epoll = -1;
    }
}
