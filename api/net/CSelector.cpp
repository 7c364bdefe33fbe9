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
#include <sys/socket.h>

namespace {

constexpr int kSelectErrorPauseMs = 1000;

// "cpu_num" as a decimal number in 1..128; anything else gives the default.
int ParseWorkerCount(const std::string& text)
{
    if (text.empty())
        return CSelector::kDefaultWorkers;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || n < 1 || n > CSelector::kMaxWorkers)
        return CSelector::kDefaultWorkers;
    return static_cast<int>(n);
}

} // namespace

CSelector::CSelector() = default;

CSelector::~CSelector()
{
    ReleaseWorkers();
    CSockApi::Close(m_udpRecv);
    CSockApi::Close(m_udpSend);
}

int CSelector::Init(CConfig* config)
{
    if (!Transit(1))
        return 0;
    if (!config)
        return -1;
    m_config = config;

    std::string cpu;
    if (config->GetRoot()->GetProperty("cpu_num", cpu) == 0)
        m_workerCount = ParseWorkerCount(cpu);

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

    for (auto& worker : m_workers)
        worker->Start();
    CWorkThread::Start();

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
    if (count >= kMaxFds && table->find(item.socket) == table->end()) {
        m_tableLock.Unlock();
        return NET_LOG("CSelector::Register", E_ERROR, -1, "no %s fd,now num %d,max num %d", which, count, kMaxFds);
    }
    if (m_read.empty() && m_write.empty()) {
        // The select thread waits on the condition while both tables are empty.
        if (item.direction == AIO_ITEM::kRead)
            NET_LOG("CSelector::Register", E_SYSINFO, 0, "Register:  0 == m_nFdsRead && 0 == m_nFdsWrite%s", "");
        (*table)[item.socket] = item;
        m_tableLock.Signal();
        m_tableLock.Unlock();
        return 0;
    }
    (*table)[item.socket] = item;
    m_tableLock.Unlock();
    Signal();
    return 0;
}

void CSelector::UnregisterItem(const AIO_ITEM& item)
{
    Unregister(item.socket);
}

void CSelector::Unregister(int socket)
{
    m_tableLock.Lock();
    m_read.erase(socket);
    m_write.erase(socket);
    m_tableLock.Unlock();
    Signal();
}

int CSelector::TableCount(int direction)
{
    CMutexGuard guard(&m_tableLock);
    return static_cast<int>(direction == AIO_ITEM::kRead ? m_read.size() : m_write.size());
}

int CSelector::WorkerQueueSize(int worker)
{
    CMutexGuard guard(m_queueLocks[worker].get());
    return static_cast<int>(m_queues[worker].size());
}

void CSelector::Signal()
{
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

bool CSelector::RunOnce()
{
    m_tableLock.Lock();
    while (m_read.empty() && m_write.empty() && !IsStopRequested())
        m_tableLock.Wait();
    if (IsStopRequested()) {
        m_tableLock.Unlock();
        return false;
    }
    // poll() in place of select(): no FD_SETSIZE limit on descriptor numbers;
    // the tables keep the 64-entry limit per direction.
    std::vector<pollfd> fds;
    fds.reserve(m_read.size() + m_write.size());
    for (const auto& e : m_read)
        fds.push_back(pollfd{e.first, POLLIN, 0});
    size_t firstWrite = fds.size();
    for (const auto& e : m_write)
        fds.push_back(pollfd{e.first, POLLOUT, 0});
    m_tableLock.Unlock();

    int ready = ::poll(fds.data(), fds.size(), -1);
    if (ready < 0) {
        if (errno == EINTR)
            return true;
        NET_LOG("CSelector::ThreadEntry", E_ERROR, 0, "Select err:%d", CSockApi::LastError());
        CPlatform::SleepMs(kSelectErrorPauseMs);
        return true;
    }

    for (size_t i = 0; i < firstWrite; ++i) {
        if (fds[i].fd == m_udpRecv && fds[i].revents != 0) {
            char buf[128];
            long n = ::recv(m_udpRecv, buf, sizeof buf, 0);
            if (n <= 0)
                NET_LOG("CSelector::ThreadEntry", E_ERROR, 0, "Read signal err:%d,", CSockApi::LastError());
            return true; // the other ready sockets are served in the next pass
        }
    }

    int k = 0;
    m_tableLock.Lock();
    auto serve = [&](size_t from, size_t to, std::map<int, AIO_ITEM>& table) {
        for (size_t i = from; i < to && k < ready; ++i) {
            if (fds[i].revents == 0)
                continue;
            auto it = table.find(fds[i].fd);
            if (it == table.end())
                continue; // unregistered meanwhile
            if (fds[i].revents & POLLNVAL) {
                // Closed while still registered: it can never be served.
                NET_LOG("CSelector::ThreadEntry", E_ERROR, 0, "Select err:%d", 10038);
                table.erase(it);
                ++k;
                continue;
            }
            AIO_ITEM item = it->second;
            table.erase(it);
            Dispatch(item);
            ++k;
        }
    };
    serve(0, firstWrite, m_read);
    if (k < ready)
        serve(firstWrite, fds.size(), m_write);
    m_tableLock.Unlock();

    WakeWorkers();
    return true;
}

void CSelector::WakeWorkers()
{
    for (size_t n = 0; n < m_workers.size(); ++n) {
        bool pending;
        {
            CMutexGuard guard(m_queueLocks[n].get());
            pending = !m_queues[n].empty();
        }
        if (pending)
            m_workers[n]->Wake();
    }
}

int CSelector::ThreadEntry()
{
    try {
        while (!IsStopRequested()) {
            if (!RunOnce())
                break;
        }
    } catch (const std::exception& e) {
        return NET_LOG("CSelector::ThreadEntry", E_ERROR, -1, "exception:%s!", e.what());
    } catch (...) {
        return NET_LOG("CSelector::ThreadEntry", E_ERROR, -1, "Unknown exception!");
    }
    NET_LOG("CSelector::ThreadEntry", E_SYSINFO, 0, "Selector thread exit");
    return 0;
}

int CSelector::End()
{
    m_tableLock.Lock();
    m_tableLock.Signal();
    m_tableLock.Unlock();
    Signal();
    Join();
    return 0;
}

void CSelector::FinishSelector()
{
    for (auto& worker : m_workers)
        worker->Stop();
    CWorkThread::Stop();
    Unregister(m_udpRecv);
    ReleaseWorkers();
    CSockApi::Close(m_udpRecv);
    {
        CMutexGuard guard(&m_udpSendLock);
        CSockApi::Close(m_udpSend);
    }
}
