#pragma once
// Internal to VantorApi: the process-object interface of a connection. The
// process turns received bytes into packets and packets into bytes.

#include <cstdint>
#include <string>

class CConfig;
class CPacket;
class CProtocolComm;

// A receive buffer, or one queued send block (then used == size).
struct PROCESS_BUFFER
{
    uint32_t size = 0;
    char* data = nullptr;
    uint32_t used = 0;
};

class CProtocolProcess
{
public:
    virtual ~CProtocolProcess() = default;
    virtual int SendPacket(CPacket& packet) = 0;
    virtual void OnClose() = 0;
    // Called on every new connection before OnConnect.
    virtual int Init(CConfig* config) = 0;
    // New bytes were added to the receive buffer.
    virtual int OnRecv() = 0;
    virtual int OnRecvData(const char* data, int len) = 0;
    virtual PROCESS_BUFFER& GetRecvBuffer() = 0;
    // The socket became writable.
    virtual int OnSend(int flag) = 0;
    virtual void SetComm(CProtocolComm* comm) = 0;
    virtual int GetSocket() = 0;
    virtual void SetSocket(int sock) = 0;
    virtual void SetAddresses(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort) = 0;
    virtual void GetAddresses(std::string& localIp, int& localPort, std::string& peerIp, int& peerPort) = 0;
};
