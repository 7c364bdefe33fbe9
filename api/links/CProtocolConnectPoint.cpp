/*
 * Joins one long-link connection to its manager. Init has the derived class create the connection,
 * binds this object to it and initialises it; Start, Stop and SendPacket then pass straight
 * through. Events come back the other way and go to the manager with the link id added. Until Bind
 * has stored a usable manager, events are refused with -1.
 */
#include "api/links/CProtocolConnectPoint.h"

#include "api/links/CProtocolCpMgr.h"
#include "api/net/CProtocolComm.h"
#include "api/net/NetLog.h"

// Does not release m_comm, since DestroyComm is pure virtual at this level. A derived class has to
// call Finish from its own destructor, as CProtocolCpCli does.
CProtocolConnectPoint::~CProtocolConnectPoint() = default;

int CProtocolConnectPoint::Init(CConfig* config)
{
    if (!config)
        return -1;
    m_config = config;
    m_comm = CreateComm();
    if (!m_comm)
        return -1;
    m_comm->Bind(this);
    return m_comm->Init(config);
}

int CProtocolConnectPoint::Start()
{
    return m_comm ? m_comm->Start() : -1;
}

void CProtocolConnectPoint::Stop()
{
    if (m_comm)
        m_comm->Stop();
}

void CProtocolConnectPoint::Finish()
{
    if (!m_comm)
        return;
    m_comm->Finish();
    DestroyComm(m_comm);
    m_comm = nullptr;
}

void CProtocolConnectPoint::Bind(CConnectPointManager* manager, int linkId)
{
    // CProtocolCpMgr inherits CConnectPointManager virtually, so static_cast cannot do this
    // downcast. A manager of another kind gives null, and each event then returns -1.
    m_manager = dynamic_cast<CProtocolCpMgr*>(manager);
    m_linkId = linkId;
    if (!m_manager)
        NET_LOG("CProtocolConnectPoint::Bind", E_ERROR, 0, "%s", "cast null");
}

int CProtocolConnectPoint::OnRecvPacket(CPacket& packet)
{
    if (!m_manager)
        return -1;
    // Counted before Forward, so a packet the manager rejects is included; those arriving through
    // OnPacketFrom are not.
    ++m_received;
    return m_manager->Forward(packet, m_linkId);
}

int CProtocolConnectPoint::SendPacket(CPacket& packet)
{
    CProtocolComm* comm = m_comm;
    if (!comm)
        return -1;
    ++m_sent;
    return comm->SendPacket(packet);
}

int CProtocolConnectPoint::OnConnect(const std::string& localIp, int localPort, const std::string& peerIp,
                                     int peerPort, int failed)
{
    if (!m_manager)
        return -1;
    return m_manager->OnConnect(m_linkId, localIp, localPort, peerIp, peerPort, failed);
}

int CProtocolConnectPoint::OnPacketFrom(const std::string& localIp, int localPort, const std::string& peerIp,
                                        int peerPort, CPacket& packet)
{
    if (!m_manager)
        return -1;
    return m_manager->OnPacketFrom(m_linkId, localIp, localPort, peerIp, peerPort, packet);
}

int CProtocolConnectPoint::OnClose(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort)
{
    if (!m_manager)
        return -1;
    return m_manager->OnClose(m_linkId, localIp, localPort, peerIp, peerPort);
}
