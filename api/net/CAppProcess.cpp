/*
 * Sends packets for one connection and keeps what the socket did not take. Unsent bytes wait in
 * two places under the send lock: the remainder, which is the tail of a block already partly sent,
 * and behind it the queue of whole blocks. SendPacket and SendData add to them, and OnSend drains
 * them in that order. The socket number and addresses have a lock of their own, and a timer calls
 * back into HandleTimeout.
 */
#include "api/net/CAppProcess.h"
#include "framework/threads/CMutexGuard.h"

#include "api/net/CProtocolComm.h"
#include "api/net/NetLog.h"
#include "framework/packet/CPacket.h"
#include "framework/timer/CVantorTimerMgrImp.h"

#include <cstring>

int CAppProcess::CProcessTimer::TimeOut(const std::string& name, unsigned int& interval)
{
    if (!m_owner)
        return -1;
    return m_owner->HandleTimeout(interval);
}

CAppProcess::CAppProcess() : m_timer(this)
{
}

CAppProcess::~CAppProcess()
{
    // The timer manager was given a pointer to m_timer, a member of this object, so the timer is
    // withdrawn before the members go.
    DestroyTimer();
    ResetSend();
}

void CAppProcess::FreeRemainder()
{
    delete[] m_remainder;
    m_remainder = nullptr;
    m_remainderLen = 0;
}

void CAppProcess::KeepRemainder(const char* data, int len)
{
    // The copy is made before the old remainder is freed because data may point into it, as it
    // does when OnSend passes m_remainder + n.
    char* copy = new char[len];
    memcpy(copy, data, static_cast<size_t>(len));
    FreeRemainder();
    m_remainder = copy;
    m_remainderLen = len;
}

void CAppProcess::QueueCopy(const char* data, int len)
{
    PROCESS_BUFFER block;
    block.data = new char[len];
    memcpy(block.data, data, static_cast<size_t>(len));
    block.size = block.used = static_cast<uint32_t>(len);
    m_queue.push_back(block);
}

void CAppProcess::ResetSend()
{
    CMutexGuard guard(&m_sendLock);
    FreeRemainder();
    for (PROCESS_BUFFER& b : m_queue)
        delete[] b.data;
    m_queue.clear();
}

size_t CAppProcess::PendingBytes()
{
    CMutexGuard guard(&m_sendLock);
    size_t n = static_cast<size_t>(m_remainderLen);
    for (const PROCESS_BUFFER& b : m_queue)
        n += b.size;
    return n;
}

int CAppProcess::SendPacket(CPacket& packet)
{
    int len = 0;
    const char* data = packet.Encode(len);
    if (!data || len <= 0)
        return 0;
    CMutexGuard guard(&m_sendLock);
    // A packet goes straight out only when nothing is waiting; otherwise it would overtake older
    // bytes or land in the middle of a half-sent block. SendData takes m_sendLock again on this
    // thread, so the mutex must allow nested locking.
    if (m_remainderLen == 0 && m_queue.empty())
        return SendData(data, len);
    QueueCopy(data, len);
    return -2;
}

int CAppProcess::SendData(const char* data, int len)
{
    if (!m_comm)
        return NET_LOG("CAppProcess::SendData", E_ERROR, -1, "0 Comm");
    CMutexGuard guard(&m_sendLock);
    int n = m_comm->SendData(this, data, len);
    // If 30 of 100 bytes went out, the other 70 become the remainder and 30 is returned. On -2 the
    // whole block is queued instead.
    if (n > 0 && n < len) {
        KeepRemainder(data + n, len - n);
    } else if (n == -2) {
        QueueCopy(data, len);
    }
    return n;
}

int CAppProcess::OnSend(int flag)
{
    // The count and the queue are read under the send lock: a sender on
    // another thread may be adding to the queue.
    CMutexGuard guard(&m_sendLock);
    if (m_sendCalls % 10 == 0)
        NET_LOG("CAppProcess::OnSend", E_DEBUG, 0, "OnSend(%d):%u", GetSocket(), static_cast<unsigned>(m_queue.size()));
    ++m_sendCalls;
    try {
        if (!m_comm)
            return 0;
        // The remainder must leave before any queued block, since the peer already has the
        // beginning of that data.
        if (m_remainderLen > 0) {
            int n = m_comm->SendData(this, m_remainder, m_remainderLen);
            // Nothing was taken, so the remainder stays as it is for the next OnSend.
            if (n <= 0)
                return 0;
            if (n < m_remainderLen) {
                KeepRemainder(m_remainder + n, m_remainderLen - n);
                return 0;
            }
            FreeRemainder();
        }
        while (!m_queue.empty()) {
            PROCESS_BUFFER& block = m_queue.front();
            int n = m_comm->SendData(this, block.data, static_cast<int>(block.size));
            if (n <= 0)
                return 0;
            // The unsent tail is copied before the block is deleted. With 200 of 500 bytes sent,
            // 300 move to the remainder, the block leaves the queue and the loop ends until the
            // next call.
            if (n < static_cast<int>(block.size))
                KeepRemainder(block.data + n, static_cast<int>(block.size) - n);
            delete[] block.data;
            m_queue.pop_front();
            if (m_remainderLen > 0)
                return 0;
        }
    } catch (...) {
        NET_LOG("CAppProcess::OnSend", E_CRITICAL, 0, "Unknown exception%s", "");
    }
    return 0;
}

void CAppProcess::SetComm(CProtocolComm* comm)
{
    m_comm = comm;
}

int CAppProcess::GetSocket()
{
    // OnSend calls this while holding m_sendLock, so code holding m_addrLock must not go on to
    // take m_sendLock, or two threads could block each other.
    CMutexGuard guard(&m_addrLock);
    return m_socket;
}

void CAppProcess::SetSocket(int sock)
{
    CMutexGuard guard(&m_addrLock);
    m_socket = sock;
}

void CAppProcess::SetAddresses(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort)
{
    CMutexGuard guard(&m_addrLock);
    m_localIp = localIp;
    m_localPort = localPort;
    m_peerIp = peerIp;
    m_peerPort = peerPort;
}

void CAppProcess::GetAddresses(std::string& localIp, int& localPort, std::string& peerIp, int& peerPort)
{
    // All four values are copied under one lock, so a caller cannot get a mix of old and new
    // addresses.
    CMutexGuard guard(&m_addrLock);
    localIp = m_localIp;
    localPort = m_localPort;
    peerIp = m_peerIp;
    peerPort = m_peerPort;
}

int CAppProcess::CreateTimer(unsigned int seconds)
{
    int r = CVantorTimerMgrImp::Instance()->CreateTimer(&m_timer, seconds, kTimerName);
    if (r == 0)
        m_timerCreated = true;
    return r;
}

int CAppProcess::DestroyTimer()
{
    if (!m_timerCreated)
        return 0;
    // Clearing the flag first makes a repeated call, such as the one from the destructor, return 0
    // without reaching the timer manager.
    m_timerCreated = false;
    return CVantorTimerMgrImp::Instance()->DestroyTimer(&m_timer, kTimerName);
}
