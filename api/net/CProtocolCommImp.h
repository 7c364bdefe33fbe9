#pragma once
// Internal to VantorApi: a connection with its own selector, its socket
// table and the delayed-close worker.
//
// Lock order: the I/O lock, then the socket-table lock, then the selector's
// table lock. The I/O lock is held while a worker reads or writes the
// connection's socket and while a socket is closed, so no socket is closed
// under a worker's feet; nothing that holds a link's own lock takes it.

#include "api/net/CAio.h"
#include "api/net/CProtocolComm.h"
#include "api/net/CProtocolCommWorker.h"
#include "framework/threads/CMutex.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

class CProtocolConnectPoint;

class CProtocolCommImp : public CProtocolComm
{
public:
    // Receives taken from a readable socket before it goes back to the selector.
    static constexpr int kReadsPerEvent = 16;

    CProtocolCommImp();
    ~CProtocolCommImp() override;

    int NotifyPacket(CPacket& packet) override;
    void RequestClose(CProtocolProcess* process) override;
    int OnSendReady(IO_KEY* key) override;
    int SendData(CProtocolProcess* process, const char* data, int len) override;
    int RecvData(IO_KEY* key) override;
    void Bind(CConnectPointAsyn* point) override;

    virtual int NotifyPacketFrom(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort,
                                 CPacket& packet);
    virtual CAio* CreateAio() = 0;
    virtual void CloseProcess(CProtocolProcess* process) = 0;
    virtual int NotifyClose(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort);

    // Carries out one close (on the delayed-close worker).
    int Handle(IO_KEY* key);
    // Registers the process's socket at the selector; -1 when refused.
    int RegisterAio(CProtocolProcess* process, int direction);

    CAio* Aio() { return m_aio.get(); }
    bool InSocketTable(int sock);

protected:
    int InitImp(CConfig* config);
    void StartImp();
    void StopImp();
    // The process forgets the socket (when it still holds this one) and the
    // socket is closed, both under the send lock.
    void ForgetAndClose(CProtocolProcess* process, int sock);
    void FinishImp();
    CProtocolConnectPoint* ConnectPoint() { return m_point; }

private:
    void RegisterAgain(int sock, int direction, IO_KEY* key);

    std::unique_ptr<CAio> m_aio;
    CProtocolConnectPoint* m_point = nullptr;
    CProtocolCommWorker m_worker;
    std::map<int, IO_KEY*> m_sockets;
    CMutex m_socketLock;
    CMutex m_ioLock;
    // Held while a send uses a process's socket number and while the close
    // takes it away: a send never reaches a closed number, nor one the system
    // already gave to a new socket. Nothing is locked inside it.
    CMutex m_sendLock;
    // Set while the connection stops: a worker that is reading leaves its
    // loop at the next packet, so that the stop gets the I/O lock even while
    // the server sends faster than the process handles.
    std::atomic<bool> m_stopping{false};
};
