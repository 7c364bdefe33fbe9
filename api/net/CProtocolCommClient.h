#pragma once
// Internal to VantorApi: a long-lived client connection. It owns a connector
// that makes the TCP connection, a selector that reports readiness and one
// process object (created on the first connection and reused by every later
// one) that frames and handles the traffic. A broken connection is closed
// after a delay and the connector asked for a new one.

#include "api/net/CProtocolCommImp.h"

#include <memory>
#include <string>

class CAppProcessClient;
class CConfig;
class CConnector;

class CProtocolCommClient : public CProtocolCommImp
{
public:
    enum LinkStatus { kConnected = 1, kNotConnected = 2 };

    CProtocolCommClient();
    ~CProtocolCommClient() override;

    int Init(CConfig* config) override;
    int Start() override;
    void Stop() override;
    void Finish() override;

    int SendPacket(CPacket& packet) override;
    CAio* CreateAio() override;
    void CloseProcess(CProtocolProcess* process) override;

    // From the connector's thread: a new connection (failed 0) or a failed
    // attempt (failed -1, sock -1).
    virtual int OnConnect(int sock, const std::string& localIp, int localPort, const std::string& peerIp,
                          int peerPort, int failed);

    int LinkStatusValue() const { return m_linkStatus; }
    CConnector* Connector() { return m_connector.get(); }
    CAppProcessClient* Process();

protected:
    // The concrete process class of this connection.
    virtual CAppProcessClient* NewProcess() = 0;
    virtual bool IsOwnProcess(CProtocolProcess* process) = 0;

private:
    int NotifyConnected(const std::string& localIp, int localPort, const std::string& peerIp, int peerPort,
                        int failed);

    CConfig* m_config = nullptr;
    volatile int m_linkStatus = kNotConnected;
    std::unique_ptr<CConnector> m_connector;
    std::unique_ptr<CAppProcessClient> m_process;
    CMutex m_processLock;
};
