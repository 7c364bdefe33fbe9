/*
 * Runs a thread that sleeps on m_cond and makes one connection cycle for each wake-up. Init fills
 * the target list, Start launches the thread and waits until it is ready, and NotifyConnect wakes
 * it. The thread reports failed attempts and the finished connection to m_owner through OnConnect.
 * It holds m_cond at all times except inside Wait, which is what keeps signals from getting lost.
 * The target list stays unchanged after Init; m_current is atomic because a stopping thread reads
 * it for its log text.
 */
#include "api/net/CConnector.h"

#include "api/net/CProtocolCommClient.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"
#include "framework/config/CConfig.h"
#include "framework/util/CPlatform.h"
#include "framework/util/TextUtil.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

CConnector::CConnector(CProtocolCommClient* owner) : m_owner(owner)
{
}

CConnector::~CConnector()
{
    Finish();
}

int CConnector::ResolveHost(const std::string& host, std::vector<std::string>& list)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may return the same address once for each type, which
    // would double the targets.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (rc == 0) {
        for (addrinfo* p = res; p; p = p->ai_next) {
            char text[INET6_ADDRSTRLEN] = {};
            const char* family;
            if (p->ai_family == AF_INET) {
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr, text, sizeof text);
                family = "IPv4";
            } else if (p->ai_family == AF_INET6) {
                inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(p->ai_addr)->sin6_addr, text, sizeof text);
                family = "IPv6";
            } else {
                continue;
            }
            printf("  %s: %s\n", family, text);
            list.push_back(text);
        }
        freeaddrinfo(res);
    } else {
        printf("getaddrinfo err: %s\n", host.c_str());
    }
    // A failed lookup is no error here: the host name itself becomes the entry, so the caller gets
    // at least one and the result is 0 either way.
    if (list.empty())
        list.push_back(host);
    return 0;
}

std::vector<CConnector::Target> CConnector::ParseTargets(const std::string& value)
{
    std::vector<Target> targets;
    for (const std::string& piece : Split(",", value)) {
        // Splitting at the last colon lets an IPv6 address stand without brackets: "::1:7001"
        // gives host "::1" and port 7001.
        size_t colon = piece.rfind(':');
        if (colon == std::string::npos)
            continue;
        std::string host = Trim(piece.substr(0, colon));
        std::string port = Trim(piece.substr(colon + 1));
        if (host.empty() || port.empty())
            continue;
        int portNo = std::atoi(port.c_str());
        // Each address becomes a target of its own: a host with two addresses adds two entries
        // with the same port, tried one after the other.
        std::vector<std::string> addresses;
        ResolveHost(host, addresses);
        for (const std::string& a : addresses)
            targets.push_back(Target{a, portNo});
    }
    return targets;
}

int CConnector::Init(CConfig* config)
{
    if (!config || !Transit(1))
        return -1;
    std::string value;
    // A missing property still gives 0; the list then stays empty and ThreadEntry ends as soon as
    // it is started.
    if (config->GetProperty("ip_port", value) == 0)
        m_targets = ParseTargets(value);
    return 0;
}

int CConnector::Start()
{
    if (!Transit(2))
        return -1;
    CWorkThread::Start();
    // Returns once the thread has posted, which it does after locking m_cond. A NotifyConnect made
    // right after Start therefore has to wait for that lock until the thread is in Wait, and its
    // signal is received.
    m_started.Wait();
    return 0;
}

void CConnector::Stop()
{
    if (!Transit(3))
        return;
    CWorkThread::Stop();
}

void CConnector::Finish()
{
    Transit(4);
}

int CConnector::End()
{
    std::string target = CurrentText();
    if (!m_targets.empty())
        NET_LOG("CConnector::End", E_SYSINFO, 0, "Signal Connector[%s] end!", target.c_str());
    // The thread gives this lock up only in Wait, so the signal cannot fall between its stop test
    // and its Wait, where it would be lost and Join would hang. During a cycle this blocks until
    // the current attempt or sleep is over.
    m_cond.Lock();
    m_cond.Signal();
    m_cond.Unlock();
    if (!m_targets.empty())
        NET_LOG("CConnector::End", E_SYSINFO, 0, "Wait Connector[%s] end!", target.c_str());
    Join();
    return 0;
}

void CConnector::NotifyConnect()
{
    NET_LOG("CConnector::NotifyConnect", E_SYSINFO, 0, "NotifyConnect");
    // Blocks while a cycle is running, because the thread keeps m_cond throughout; the signal then
    // reaches its next Wait and starts a further cycle. Callers must be able to bear that delay.
    m_cond.Lock();
    m_cond.Signal();
    m_cond.Unlock();
}

std::string CConnector::CurrentText() const
{
    // With an empty list the modulo below would divide by zero.
    if (m_targets.empty())
        return ":0";
    // Read by the stopping thread while the connector thread may advance.
    const Target& t = m_targets[m_current.load() % m_targets.size()];
    return t.address + ":" + std::to_string(t.port);
}

void CConnector::Advance()
{
    // One store, so that a reader never sees an index past the end.
    size_t next = m_current.load() + 1;
    // Only the connector thread advances, so load and store need not be one atomic step. With
    // three targets the index runs 0, 1, 2, 0.
    m_current.store(next >= m_targets.size() ? 0 : next);
}

// One connection cycle: tries targets until one accepts or a stop comes.
// false when the thread must end.
bool CConnector::Cycle()
{
    bool connected = false;
    int64_t lastAttempt = CPlatform::MonotonicSeconds();
    // Zero lets the first attempt of a cycle go out at once.
    int64_t wait = 0;
    int sock = -1;
    while (!IsStopRequested() && !connected) {
        const Target& t = m_targets[m_current.load()];
        const int family = CSockApi::FamilyOf(t.address);
        // The socket is made for the family of the current target. It is kept through the pause
        // below, during which the target does not change.
        if (sock < 0) {
            sock = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (sock < 0) {
                NET_LOG("CConnector::ThreadEntry", E_ERROR, 0, "Error at Connect socket()\n");
                CPlatform::SleepMs(kSocketRetryMs);
                continue;
            }
        }
        // The pause is slept in steps of two seconds, so that a stop request is noticed between
        // them instead of after up to 30 seconds.
        if (CPlatform::MonotonicSeconds() - lastAttempt < wait) {
            CPlatform::SleepMs(kPauseTestMs);
            continue;
        }
        sockaddr_storage addr;
        socklen_t addrLen;
        // A text that is no address leaves the unspecified address: the
        // attempt then fails like any other.
        CSockApi::MakeAddress(t.address, t.port, addr, addrLen);
        // The socket is still blocking here, so this returns only with the outcome of the attempt.
        if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), addrLen) != 0) {
            CSockApi::Close(sock);
            NET_LOG("CConnector::ThreadEntry", E_WARNING, 0, "连[%s:%d]失败", t.address.c_str(), t.port);
            // An exception from the owner must not end the cycle: the next target still has to be
            // tried.
            try {
                m_owner->OnConnect(-1, "127.0.0.1", 0, t.address, t.port, -1);
            } catch (...) {
                NET_LOG("CConnector::ThreadEntry", E_ERROR, 0, "Unknown exception!%s:%d", t.address.c_str(), t.port);
            }
            // Only a lone target is paused for: 5, 10, 15, 20, 25, 30 seconds, then 35 exceeds the
            // limit and it starts again at 5. With several targets the next one is tried without a
            // pause.
            if (m_targets.size() == 1) {
                wait += kPauseStepSeconds;
                if (wait > kPauseMaxSeconds)
                    wait = kPauseStepSeconds;
            }
            // Taken after the attempt, so that a slow connect does not use up the pause.
            lastAttempt = CPlatform::MonotonicSeconds();
            Advance();
            continue;
        }
        NET_LOG("CConnector::ThreadEntry", E_SYSINFO, 0, "与[%s:%d]的连接成功", t.address.c_str(), t.port);
        connected = true;
        // Matters only if OnConnect throws below: the loop then goes on and holds the next attempt
        // back.
        wait = kPauseStepSeconds;
        std::string localIp;
        int localPort = 0;
        sockaddr_in local{};
        socklen_t localLen = sizeof local;
        // The local address is read for IPv4 only; an IPv6 connection is reported with an empty
        // address and port 0.
        if (family == AF_INET && getsockname(sock, reinterpret_cast<sockaddr*>(&local), &localLen) == 0) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
            localIp = text;
            localPort = ntohs(local.sin_port);
        }
        // The receive loop of the connection reads until the socket would block; on a blocking
        // socket it would hang there with the I/O lock held.
        CSockApi::SetNonBlocking(sock);
        int connectedSock = sock;
        sock = -1; // from here on the connection owns the socket
        std::string peer = t.address;
        int peerPort = t.port;
        // The next cycle thus begins with the following target, not with the one whose connection
        // was just lost.
        Advance();
        try {
            m_owner->OnConnect(connectedSock, localIp, localPort, peer, peerPort, 0);
        } catch (...) {
            CSockApi::Close(connectedSock);
            connected = false;
            NET_LOG("CConnector::ThreadEntry", E_ERROR, 0, "Unknown exception!%s:%d", peer.c_str(), peerPort);
        }
    }
    // Still open here only when a stop ended the loop before an attempt; after a success sock is
    // -1.
    CSockApi::Close(sock);
    return true;
}

int CConnector::ThreadEntry()
{
    if (m_targets.empty()) {
        NET_LOG("CConnector::ThreadEntry", E_ERROR, 0, "配置错误,线程退出!");
        // Start is waiting for this post on the failure path too.
        m_started.Post();
        return -1;
    }
    // Locked before the post, as Start and NotifyConnect rely on it.
    m_cond.Lock();
    m_started.Post();
    try {
        while (!IsStopRequested()) {
            m_cond.Wait();
            // The wake-up may have come from End, in which case no new connection may be tried.
            if (IsStopRequested())
                break;
            if (!Cycle()) {
                m_cond.Unlock();
                return -1;
            }
        }
    } catch (const std::exception& e) {
        // Cycle runs with m_cond held, so an exception leaves it locked; unreleased, it would
        // block later callers of NotifyConnect and End.
        m_cond.Unlock();
        return NET_LOG("CConnector::ThreadEntry", E_ERROR, -1, "exception:%s! m_bEndThread=%s,%s", e.what(),
                       IsStopRequested() ? "true" : "false", CurrentText().c_str());
    } catch (...) {
        m_cond.Unlock();
        return NET_LOG("CConnector::ThreadEntry", E_ERROR, -1, "Unknown exception! m_bEndThread=%s,%s",
                       IsStopRequested() ? "true" : "false", CurrentText().c_str());
    }
    m_cond.Unlock();
    NET_LOG("CConnector::ThreadEntry", E_SYSINFO, 0, "Connector[%s] Thread exit!", CurrentText().c_str());
    return 0;
}
