#include "api/net/CProtocolCommImp.h"
#include "framework/threads/CMutexGuard.h"

#include "api/links/CProtocolConnectPoint.h"
#include "api/net/CProtocolProcess.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"

#include <cerrno>
#include <exception>

CProtocolCommImp::CProtocolCommImp() : m_worker(this)
{
}

CProtocolCommImp::~CProtocolCommImp() = default;

void CProtocolCommImp::Bind(CConnectPointAsyn* point)
{
    m_point = dynamic_cast<CProtocolConnectPoint*>(point);
    if (!m_point)
        NET_LOG("CProtocolCommImp::Bind", E_ERROR, 0, "cast CProtocolConnectPoint null");
}

int CProtocolCommImp::InitImp(CConfig* config)
{
    try {
        m_aio.reset(CreateAio());
    } catch (const std::bad_alloc&) {
        m_aio.reset();
    }
    if (!m_aio)
        return NET_LOG("CProtocolCommImp::Init", E_CRITICAL, -1, "No mem");
    m_aio->Init(config); // a selector that failed leaves the link unconnected, not broken
    return 0;
}

void CProtocolCommImp::StartImp()
{
    m_stopping = false;
    if (m_aio)
        m_aio->Start();
    m_worker.Start();
}

void CProtocolCommImp::StopImp()
{
    m_stopping = true;
    std::map<int, IO_KEY*> entries;
    {
        CMutexGuard guard(&m_socketLock);
        entries.swap(m_sockets);
    }
    // Closed outside the socket-table lock (closing runs the process's
    // OnClose, which takes the link's own locks) and under the I/O lock, so a
    // worker that is still reading or writing the socket has left it.
    for (auto& entry : entries) {
        CMutexGuard io(&m_ioLock);
        int sock = entry.first;
        IO_KEY* key = entry.second;
        if (m_aio)
            m_aio->Unregister(sock);
        CProtocolProcess* process = key->process;
        if (m_aio)
            m_aio->FreeKey(key);
        ForgetAndClose(process, sock);
        if (process)
            CloseProcess(process);
    }
    NET_LOG("CProtocolCommImp::Stop", E_SYSINFO, 0, "Stop ReadWriteAio");
    if (m_aio)
        m_aio->Stop();
    // Queued closes are carried out at once; the state is "stopped", so no
    // reconnect is asked for.
    m_worker.Stop();
}

void CProtocolCommImp::FinishImp()
{
    if (m_aio) {
        m_aio->Finish();
        m_aio.reset();
    }
}

bool CProtocolCommImp::InSocketTable(int sock)
{
    CMutexGuard guard(&m_socketLock);
    return m_sockets.count(sock) != 0;
}

int CProtocolCommImp::RegisterAio(CProtocolProcess* process, int direction)
{
    if (!m_aio)
        return NET_LOG("CProtocolCommImp::RegisterAio", E_CRITICAL, -1, "No mem");
    IO_KEY* key = m_aio->AllocKey();
    if (!key)
        return NET_LOG("CProtocolCommImp::RegisterAio", E_CRITICAL, -1, "No mem");
    key->process = process;
    key->comm = this;
    key->socket = process->GetSocket();
    {
        CMutexGuard guard(&m_socketLock);
        m_sockets[key->socket] = key;
    }
    AIO_ITEM item;
    item.socket = key->socket;
    item.direction = direction;
    item.key = key;
    if (m_aio->Register(item) != 0) {
        {
            CMutexGuard guard(&m_socketLock);
            m_sockets.erase(key->socket);
        }
        std::string lip, pip;
        int lport = 0, pport = 0;
        process->GetAddresses(lip, lport, pip, pport);
        NET_LOG("CProtocolCommImp::RegisterAio", E_ERROR, 0, "Register %d fail!%s:%d-%s:%d", key->socket, lip.c_str(),
                lport, pip.c_str(), pport);
        m_aio->FreeKey(key);
        return -1;
    }
    return 0;
}

void CProtocolCommImp::RegisterAgain(int sock, int direction, IO_KEY* key)
{
    // Holds the socket-table lock while it calls the selector (lock order:
    // socket table, then selector table), so a close cannot slip in between.
    CMutexGuard guard(&m_socketLock);
    auto it = m_sockets.find(sock);
    if (it == m_sockets.end() || it->second != key)
        return;
    AIO_ITEM item;
    item.socket = sock;
    item.direction = direction;
    item.key = key;
    m_aio->Register(item);
}

int CProtocolCommImp::RecvData(IO_KEY* key)
{
    if (!key)
        return -1;
    // The key is read under the I/O lock: closing frees it under the same lock.
    CMutexGuard io(&m_ioLock);
    CProtocolProcess* process = key->process;
    const int sock = key->socket;
    if (!process || sock < 0)
        return -1;
    bool closed = false;
    // A server that sends without pause would keep this loop (and the I/O
    // lock) for ever: after a number of reads the socket is registered again
    // and the selector reports it in its next pass, so that writes, closes
    // and a stop get their turn.
    for (int reads = 0; reads < kReadsPerEvent && !m_stopping.load(); ++reads) {
        PROCESS_BUFFER& buf = process->GetRecvBuffer();
        if (buf.used >= buf.size)
            break; // cannot happen with the framing, which grows its buffer
        long n = CSockApi::Recv(sock, buf.data + buf.used, buf.size - buf.used);
        if (n > 0) {
            buf.used += static_cast<uint32_t>(n);
            if (process->OnRecv() < 0) {
                // A stream whose framing broke is out of step: reading on
                // would take garbage for lengths. Close and reconnect.
                RequestClose(process);
                closed = true;
                break;
            }
            continue;
        }
        if (n == 0) {
            RequestClose(process);
            closed = true;
            break;
        }
        int err = CSockApi::LastError();
        if (err == CSockApi::kWouldBlock || err == 11)
            break;
        NET_LOG("CProtocolCommImp::RecvData", E_ERROR, 0, "Recv error: %d; socket error %d", errno, err);
        RequestClose(process);
        closed = true;
        break;
    }
    if (!closed && m_aio)
        RegisterAgain(sock, AIO_ITEM::kRead, key);
    return 0;
}

int CProtocolCommImp::SendData(CProtocolProcess* process, const char* data, int len)
{
    try {
        int sock;
        long n;
        int sendErr = 0;
        {
            CMutexGuard guard(&m_sendLock);
            sock = process->GetSocket();
            n = sock < 0 ? -1 : CSockApi::Send(sock, data, static_cast<size_t>(len));
            if (n < 0)
                sendErr = CSockApi::LastError();
        }
        if (n == len)
            return static_cast<int>(n);
        IO_KEY* key = nullptr;
        {
            CMutexGuard guard(&m_socketLock);
            auto it = m_sockets.find(sock);
            if (it != m_sockets.end())
                key = it->second;
        }
        if (n > 0) {
            NET_LOG("CProtocolCommImp::SendData", E_ERROR, 0, "socket:%d:%s", sock, "not all data sended");
            if (key)
                RegisterAgain(sock, AIO_ITEM::kWrite, key);
            return static_cast<int>(n);
        }
        const int err = sendErr;
        if (n < 0 && err == CSockApi::kWouldBlock) {
            if (key)
                RegisterAgain(sock, AIO_ITEM::kWrite, key);
            return -2;
        }
        NET_LOG("CProtocolCommImp::SendData", E_ERROR, 0, "socket:%d:sended err: %d:error code: %d", sock,
                static_cast<int>(n), err);
        RequestClose(process);
        return -1;
    } catch (...) {
        return NET_LOG("CProtocolCommImp::SendData", E_ERROR, -1, "Unknown exception");
    }
}

void CProtocolCommImp::ForgetAndClose(CProtocolProcess* process, int sock)
{
    // The process forgets the socket before it is closed, so that nobody
    // closes or sends on a number the system may already have handed out again.
    CMutexGuard guard(&m_sendLock);
    if (process && process->GetSocket() == sock)
        process->SetSocket(-1);
    CSockApi::Close(sock);
}

int CProtocolCommImp::OnSendReady(IO_KEY* key)
{
    if (!key)
        return -1;
    CMutexGuard io(&m_ioLock);
    if (!key->process || key->socket < 0)
        return -1;
    return key->process->OnSend(0);
}

void CProtocolCommImp::RequestClose(CProtocolProcess* process)
{
    IO_KEY* key = nullptr;
    {
        CMutexGuard guard(&m_socketLock);
        for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
            if (it->second->process == process) {
                key = it->second;
                m_sockets.erase(it);
                break;
            }
        }
    }
    if (key)
        m_worker.Queue(key);
}

int CProtocolCommImp::Handle(IO_KEY* key)
{
    CMutexGuard io(&m_ioLock);
    try {
        if (m_aio)
            m_aio->Unregister(key->socket);
        CProtocolProcess* process = key->process;
        ForgetAndClose(process, key->socket);
        std::string lip, pip;
        int lport = 0, pport = 0;
        if (process) {
            process->GetAddresses(lip, lport, pip, pport);
            CloseProcess(process);
        }
        NotifyClose(lip, lport, pip, pport);
        if (m_aio)
            m_aio->FreeKey(key);
        return 0;
    } catch (...) {
        return NET_LOG("CProtocolCommImp::Handle", E_ERROR, -1, "Unknown exception!");
    }
}

int CProtocolCommImp::NotifyPacket(CPacket& packet)
{
    if (!m_point)
        return -1;
    return m_point->OnRecvPacket(packet);
}

int CProtocolCommImp::NotifyPacketFrom(const std::string& localIp, int localPort, const std::string& peerIp,
                                       int peerPort, CPacket& packet)
{
    if (!m_point)
        return -1;
    return m_point->OnPacketFrom(localIp, localPort, peerIp, peerPort, packet);
}

int CProtocolCommImp::NotifyClose(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort)
{
    if (!m_point)
        return -1;
    return m_point->OnClose(localIp, localPort, peerIp, peerPort);
}
