#pragma once
// Internal to VantorApi: the link manager of a node session. It holds the
// node's links to the bank's servers (1 authentication, 2 trading, 3 query,
// 4 risk trading: short links; and the long broadcast link), the server
// list with the current position, the session identifiers and the proxy.
// It sends each request on the link its route names, moves through the
// server list when an exchange fails, and passes every broadcast packet to
// its receivers.
//
// Not the client's communication handler of the same name.
//
// Concurrency: requests run on the callers' threads; each short link
// serialises its own exchanges. The server list and the positions are
// guarded by this object's lock (held only for copies and updates, never
// during an exchange). Opening, clearing and finishing replace connect
// points and must not run while an exchange uses the one concerned (the
// session holds its lock around them).

#include "api/links/CConnectPointSync.h"
#include "api/links/CProtocolCpMgr.h"
#include "api/links/ProxyInfo.h"
#include "framework/packet/CAlmTable.h"
#include "framework/threads/CMutex.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CConfig;
class CConfigImpl;
class CPacketReceiver;
class CProcessInterfaceB1C;
class CProcessInterfaceB2C;
class CProcessInterfaceB3C;
class CProcessInterfaceB4C;
class CProcessInterfaceYC;
class CProtocolConnectPoint;
struct PACKET_ROUTE_INFO;
template <class T> class CProtocolCpCli;
template <class T> class CTcpShortCpCli;

class CCommHandler : public CProtocolCpMgr
{
public:
    using Row = std::map<std::string, std::string>;
    // -3 from HandlePacketCommon: no connect point for the route's link.
    static constexpr int kNoLink = -3;
    static constexpr int kBroadcastLinkId = 4;

    CCommHandler();
    ~CCommHandler() override;
    CCommHandler(const CCommHandler&) = delete;
    CCommHandler& operator=(const CCommHandler&) = delete;

    void SetLinkConfig(CConfig* config);
    void SetProxy(const PROXY_INFO& proxy);
    void AddReceiver(CPacketReceiver* receiver);
    void SetUserId(const std::string& userId);
    void SetSession(const std::string& sessionId, const std::string& sessionKey);
    void ClearSession();
    void SetServerList(CAlmTable table);

    int OpenInterfaceB1C(const std::string& host, int port);
    int OpenInterfaceB2C();
    int OpenInterfaceB3C();
    int OpenInterfaceB4C();
    int OpenInterfaceYC(CConfig* config);
    int CloseInterfaceYC();
    bool IsBroadcastOpen() const { return m_yc != nullptr; }

    // 1 authentication, 2 trading, 3 query, 4 risk; null for another id or a
    // link not opened. Good to use as a test for an open link only: another
    // thread may replace the point meanwhile.
    CConnectPointSync* GetConnectPoint(int linkId);

    // Sends the request text on the route's link. 0 with the answer text (on
    // links 2 to 4 also when every server failed: then the answer is empty);
    // kNoLink; or the failure code of the authentication link's exchange.
    // A request that may have reached a server is never sent to another one.
    int HandlePacketCommon(std::string& answer, const std::string& request, const PACKET_ROUTE_INFO& route);

    bool SwitchServer();
    Row GetServerInfo(int position);
    Row GetCurServerInfo(bool withPosition);
    void NotifyServerChange();
    int CurrentPosition();
    int RiskPosition();
    size_t ServerCount();

    int Forward(CPacket& packet, int linkId) override;
    int OnAccept(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                 int peerPort) override;
    int OnConnect(int linkId, const std::string& localIp, int localPort, const std::string& peerIp, int peerPort,
                  int failed) override;
    int OnPacketFrom(int linkId, const std::string& localIp, int localPort, const std::string& peerIp, int peerPort,
                     CPacket& packet) override;
    int OnClose(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                int peerPort) override;

    void Clear();
    void Finish();

private:
    // Writes the link's keys into its sub-tree; null without configuration.
    CConfig* PrepareLinkConfig(const char* subTree, const std::string& ip, const std::string& port);
    void ReleaseShortLinks();
    template <class T> void Reopen(std::shared_ptr<CTcpShortCpCli<T>>& point, CConfig* config);
    // The connect point of a short link, kept alive for an exchange that runs
    // while another thread reopens the link.
    std::shared_ptr<CConnectPointSync> SharedPoint(int linkId);
    void StopBroadcast(const char* function, bool finishing);
    static int PortOf(const Row& row, const char* key);
    static std::string Field(const Row& row, const char* key);

    std::unique_ptr<CProtocolCpCli<CProcessInterfaceYC>> m_yc;
    // The short connect points are shared: a request holds its link's point
    // for the whole exchange, so reopening the link (a new login, the next
    // authentication server) never frees a point under a running request.
    // The pointers are read and replaced under m_lock.
    std::shared_ptr<CTcpShortCpCli<CProcessInterfaceB1C>> m_b1c;
    std::shared_ptr<CTcpShortCpCli<CProcessInterfaceB2C>> m_b2c;
    std::shared_ptr<CTcpShortCpCli<CProcessInterfaceB3C>> m_b3c;
    std::shared_ptr<CTcpShortCpCli<CProcessInterfaceB4C>> m_b4c;
    int m_riskPos = -1;
    int m_curPos = 0;
    std::vector<CPacketReceiver*> m_receivers;
    CConfig* m_config = nullptr;
    std::string m_sessionId;
    std::string m_sessionKey;
    std::string m_userId;
    CAlmTable m_servers;
    PROXY_INFO m_proxy;
    CMutex m_lock;
};
