/*
 * Keeps one client link connected by joining the connector, the selector and a single process
 * object. Start wakes the connector, whose thread calls OnConnect; that puts the new socket into
 * the process, registers it for reading and informs the connect point. When the link closes,
 * CloseProcess asks the connector for the next connection. m_processLock guards the process
 * pointer, which the connector's thread sets while others send or stop.
 */
#include "api/net/CProtocolCommClient.h"
#include "framework/threads/CMutexGuard.h"

#include "api/links/CProtocolConnectPoint.h"
#include "api/net/CAppProcessClient.h"
#include "api/net/CConnector.h"
#include "api/net/CSelectorIo2.h"
#include "api/net/CSockApi.h"
#include "api/net/NetLog.h"

#include <new>

CProtocolCommClient::CProtocolCommClient() = default;

CProtocolCommClient::~CProtocolCommClient() = default;

// The lock covers only the reading of the pointer; the object itself stays until Finish, so
// callers must not keep the pointer beyond that.
CAppProcessClient* CProtocolCommClient::Process()
{
    CMutexGuard guard(&m_processLock);
    return m_process.get();
}

CAio* CProtocolCommClient::CreateAio()
{
    // InitImp checks for null and reports it as -1.
    return new (std::nothrow) CSelectorIo2;
}

int CProtocolCommClient::Init(CConfig* config)
{
    if (!Transit(1))
        return -1;
    m_config = config;
    m_connector.reset(new (std::nothrow) CConnector(this));
    if (!m_connector)
        return NET_LOG("CProtocolCommClient::Init", E_CRITICAL, -1, "No mem");
    m_connector->Init(config);
    return InitImp(config);
}

int CProtocolCommClient::Start()
{
    // There is no connector before Init or after Finish, and the call then changes nothing.
    if (!m_connector || !Transit(2))
        return -1;
    m_connector->Start();
    // Must follow the connector's Start; without this signal its thread would wait and never make
    // the first attempt.
    m_connector->NotifyConnect();
    StartImp();
    return 0;
}

void CProtocolCommClient::Stop()
{
    if (!m_connector || !Transit(3))
        return;
    NET_LOG("CProtocolCommClient::Stop", E_SYSINFO, 0, "Stop Connetor");
    // The connector is stopped first, so that it does not bring in new connections while StopImp
    // closes the registered ones.
    m_connector->Stop();
    StopImp();
    CMutexGuard guard(&m_processLock);
    if (m_process) {
        // StopImp has closed what was in the socket table; a socket still held here was not
        // registered there.
        int sock = m_process->GetSocket();
        NET_LOG("CProtocolCommClient::Stop", E_SYSINFO, 0, "ProtocolCommCli closed scoekt:%d", sock);
        if (sock >= 0)
            ForgetAndClose(m_process.get(), sock);
    }
}

void CProtocolCommClient::Finish()
{
    if (!m_connector || !Transit(4))
        return;
    m_connector->Finish();
    m_connector.reset();
    FinishImp();
    CMutexGuard guard(&m_processLock);
    // Released last, because the selector's keys hold plain pointers to the process.
    m_process.reset();
}

int CProtocolCommClient::OnConnect(int sock, const std::string& localIp, int localPort, const std::string& peerIp,
                                   int peerPort, int failed)
{
    // A connect that was under way may succeed after the stop. The socket was handed over with the
    // call, so it has to be closed here.
    if (GetState() == kStopped) {
        NET_LOG("CProtocolCommClient::OnConnect", E_SYSINFO, 0, "OnConnect but stopped!");
        if (sock >= 0)
            CSockApi::Close(sock);
        return 0;
    }
    if (failed == 0) {
        CAppProcessClient* process;
        {
            CMutexGuard guard(&m_processLock);
            if (!m_process) {
                m_process.reset(NewProcess());
                if (!m_process) {
                    CSockApi::Close(sock);
                    return NET_LOG("CProtocolCommClient::OnConnect", E_CRITICAL, 0, "No mem");
                }
            }
            process = m_process.get();
            // The socket must be set before RegisterAio, which takes the number from the process.
            process->SetSocket(sock);
            process->SetAddresses(localIp, localPort, peerIp, peerPort);
            process->SetComm(this);
            process->Init(m_config);
        }
        // m_processLock is released by now, so registration and the callbacks do not hold up
        // threads that send.
        if (RegisterAio(process, AIO_ITEM::kRead) != 0) {
            ForgetAndClose(process, sock);
            return -1;
        }
        // Set before OnConnect, so that a packet the process sends from there passes the status
        // test in SendPacket.
        m_linkStatus = kConnected;
        process->OnConnect();
    }
    return NotifyConnected(localIp, localPort, peerIp, peerPort, failed);
}

int CProtocolCommClient::NotifyConnected(const std::string& localIp, int localPort, const std::string& peerIp,
                                         int peerPort, int failed)
{
    // The status is updated even when no fitting connect point is bound and the result is -1.
    m_linkStatus = failed != 0 ? kNotConnected : kConnected;
    auto* point = dynamic_cast<CProtocolConnectPointClient*>(ConnectPoint());
    if (!point)
        return NET_LOG("CProtocolCommClient::OnConnect", E_ERROR, -1, "cast CProtocolConnectPointClient null");
    return point->OnConnect(localIp, localPort, peerIp, peerPort, failed);
}

void CProtocolCommClient::CloseProcess(CProtocolProcess* process)
{
    if (!IsOwnProcess(process)) {
        NET_LOG("CProtocolCommClient::CloseProcess", E_ERROR, 0, "ProtocolProcess is 0");
        return;
    }
    process->OnClose();
    // Only a started link reconnects; closes carried out during a stop end here.
    if (GetState() == kStarted && m_connector)
        m_connector->NotifyConnect();
}

int CProtocolCommClient::SendPacket(CPacket& packet)
{
    if (m_linkStatus == kNotConnected)
        return NET_LOG("CProtocolCommClient::SendPacket", E_SYSINFO, -1, "Connetion has not been established!");
    // Held during the whole send, so that Finish cannot delete the process in the middle of it.
    CMutexGuard guard(&m_processLock);
    if (!m_process)
        return NET_LOG("CProtocolCommClient::SendPacket", E_SYSINFO, -1, "Connetion has not been established!");
    return m_process->SendPacket(packet);
}
