/*
 * Hands ready sockets to the connections that own them and chooses the loopback port for the
 * selector's wake-up datagram. The base class fills a worker's queue and calls Handle on the same
 * thread, which goes through each item's key to RecvData or OnSendReady. UdpSocket is called
 * during Init and tries the configured ports before random ones. Finish ends the workers and is
 * also run by the destructor.
 */
#include "api/net/CSelectorIo2.h"
#include "framework/threads/CMutexGuard.h"

#include "api/net/CProtocolComm.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"
#include "framework/config/CConfig.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRandomPortAttempts = 100;
constexpr int kRandomPortLow = 30000;
constexpr int kRandomPortHigh = 50000;
constexpr int kRandMax = 32767;

// Binds the wake-up socket to the loopback address only: nothing outside this
// machine can wake (or flood) the select loop.
bool BindLoopback(int sock, int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

} // namespace

CSelectorIo2::~CSelectorIo2()
{
    // Has to happen in this destructor: the workers call Handle virtually, and by the time the
    // base destructor runs this class's version is gone.
    Finish();
}

void CSelectorIo2::Finish()
{
    // With the read table empty, an event that still arrives queues no further read.
    m_tableLock.Lock();
    m_read.clear();
    m_tableLock.Unlock();
    if (!Transit(4))
        return;
    FinishSelector();
}

int CSelectorIo2::Handle(int worker)
{
    std::deque<AIO_ITEM> items;
    {
        CMutexGuard guard(m_queueLocks[worker].get());
        // Takes the whole queue at once, so that its lock is not held while sockets are read and
        // written.
        items.swap(m_queues[worker]);
    }
    for (AIO_ITEM& item : items) {
        // The try is inside the loop, so an item that throws does not cost the items after it
        // their turn.
        try {
            if (!item.key) {
                NET_LOG("CSelectorIo2::Handle", E_ERROR, 0, "NULL KEY,Thread %d", worker);
            } else if (!item.key->comm) {
                NET_LOG("CSelectorIo2::Handle", E_ERROR, 0, "NULL Comm,socke %d,Thread %d", item.key->socket, worker);
                CSockApi::Close(item.key->socket);
            } else if (item.direction == AIO_ITEM::kRead) {
                item.key->comm->RecvData(item.key);
            } else {
                item.key->comm->OnSendReady(item.key);
            }
        } catch (const std::exception& e) {
            NET_LOG("CSelectorIo2::Handle", E_ERROR, 0, "exception:%s!Thread  no %d", e.what(), worker);
        } catch (...) {
            NET_LOG("CSelectorIo2::Handle", E_ERROR, 0, "Unknown exception!Thread  no %d", worker);
        }
    }
    return 0;
}

int CSelectorIo2::UdpSocket(int& sock, int& port)
{
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;

    std::vector<std::string> listed;
    if (m_config)
        m_config->GetRoot()->GetProperty("aio.io", listed);
    for (const std::string& text : listed) {
        char* end = nullptr;
        long p = std::strtol(text.c_str(), &end, 10);
        // Listed ports are tried in order, and the first that can be bound wins. "0", "65536" and
        // "abc" are passed over, just like a port already in use.
        if (end != text.c_str() && p > 0 && p < 65536 && BindLoopback(s, static_cast<int>(p))) {
            sock = s;
            port = static_cast<int>(p);
            return 0;
        }
    }

    // Seeded per process and object as well as by the time: selectors made in
    // the same second (several links, several programs) try different ports.
    unsigned seed = static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 16) ^
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) >> 4);
    for (int attempt = 0; attempt < kRandomPortAttempts; ++attempt) {
        int r = rand_r(&seed) % (kRandMax + 1);
        // Scales r from 0..32767 to 30000..50000, both ends included: 0 gives 30000, 16384 gives
        // 40000 and 32767 gives 50000.
        int p = static_cast<int>(r / static_cast<double>(kRandMax) * (kRandomPortHigh - kRandomPortLow)) + kRandomPortLow;
        if (BindLoopback(s, p)) {
            sock = s;
            port = p;
            return 0;
        }
        // True for attempts 0, 10, 20 up to 90, so a search that fails altogether blocks the
        // caller for about 10 seconds.
        if (attempt % 10 == 0) {
            NET_LOG("CSelectorIo2::UdpSocket", E_SYSINFO, 0, "rand=%d,port=%d,rand_max=%d,diff=%d", r, p, kRandMax,
                    kRandomPortHigh - kRandomPortLow);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
    }
    CSockApi::Close(s);
    return -1;
}
