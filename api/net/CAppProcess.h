#pragma once
// Internal to VantorApi: the sending side of a process object and its
// periodic timer "PTimer". Sending never blocks: what the socket does not
// take is kept and sent when the socket becomes writable.

#include "api/net/CProtocolProcess.h"

#include <deque>
#include <string>
#include "framework/threads/CMutex.h"
#include "framework/timer/CVantorTimer.h"


class CAppProcess : public virtual CProtocolProcess
{
public:
    static constexpr const char* kTimerName = "PTimer";

    class CProcessTimer : public CVantorTimer
    {
    public:
        explicit CProcessTimer(CAppProcess* owner) : m_owner(owner) {}
        int TimeOut(const std::string& name, unsigned int& interval) override;

    private:
        CAppProcess* m_owner;
    };

    CAppProcess();
    ~CAppProcess() override;
    CAppProcess(const CAppProcess&) = delete;
    CAppProcess& operator=(const CAppProcess&) = delete;

    virtual int ForwardPacket(CPacket& packet) = 0;
    virtual int HandleTimeout(unsigned int& interval) = 0;

    // Keeps the order behind pending data: queues (-2) while anything waits.
    int SendPacket(CPacket& packet) override;
    // Sends at once: bytes taken (maybe fewer than len), -2 queued, -1 failed.
    int SendData(const char* data, int len);
    int OnSend(int flag) override;

    void SetComm(CProtocolComm* comm) override;
    int GetSocket() override;
    void SetSocket(int sock) override;
    void SetAddresses(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort) override;
    void GetAddresses(std::string& localIp, int& localPort, std::string& peerIp, int& peerPort) override;

    int CreateTimer(unsigned int seconds);
    int DestroyTimer();
    // Drops unsent data (a new connection must not start with the old one's tail).
    void ResetSend();
    // Bytes waiting to be sent: the remainder and the queued blocks.
    size_t PendingBytes();

protected:
    CProtocolComm* m_comm = nullptr;

private:
    void KeepRemainder(const char* data, int len);
    // Puts a copy of data at the end of the send queue; the send lock is held.
    void QueueCopy(const char* data, int len);
    void FreeRemainder();

    std::deque<PROCESS_BUFFER> m_queue;
    char* m_remainder = nullptr;
    int m_remainderLen = 0;
    int m_socket = -1;
    std::string m_localIp;
    int m_localPort = 0;
    std::string m_peerIp;
    int m_peerPort = 0;
    CProcessTimer m_timer;
    CMutex m_sendLock;
    unsigned m_sendCalls = 0;
    bool m_timerCreated = false;
    CMutex m_addrLock;
};
