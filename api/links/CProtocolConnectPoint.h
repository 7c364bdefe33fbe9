#pragma once
// Internal to VantorApi: the connect point of a long link. It owns the
// link's connection and passes the connection's events, with its link id,
// to the manager it is bound to.

#include "api/links/CConnectPointAsyn.h"

#include <atomic>
#include <string>

class CProtocolComm;
class CProtocolCpMgr;

class CProtocolConnectPoint : public CConnectPointAsyn
{
public:
    CProtocolConnectPoint() = default;
    ~CProtocolConnectPoint() override;
    CProtocolConnectPoint(const CProtocolConnectPoint&) = delete;
    CProtocolConnectPoint& operator=(const CProtocolConnectPoint&) = delete;

    int Init(CConfig* config) override;
    int Start() override;
    void Stop() override;
    void Finish() override;
    int OnRecvPacket(CPacket& packet) override;
    int SendPacket(CPacket& packet) override;
    void Bind(CConnectPointManager* manager, int linkId) override;

    virtual CProtocolComm* CreateComm() = 0;
    virtual void DestroyComm(CProtocolComm* comm) = 0;

    // Events of the connection.
    int OnConnect(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort, int failed);
    int OnPacketFrom(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort,
                     CPacket& packet);
    int OnClose(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort);

    int LinkId() const { return m_linkId; }
    CProtocolComm* Comm() { return m_comm; }
    int PacketsReceived() const { return m_received; }
    int PacketsSent() const { return m_sent; }

private:
    CProtocolCpMgr* m_manager = nullptr;
    int m_linkId = -1;
    CProtocolComm* m_comm = nullptr;
    CConfig* m_config = nullptr;
    std::atomic<int> m_received{0};
    std::atomic<int> m_sent{0};
};

class CProtocolConnectPointClient : public CProtocolConnectPoint
{
};
