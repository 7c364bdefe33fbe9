/*
 * Runs the network links of a session: four short request links (1 to 4) and one broadcast link,
 * with their addresses taken from a server table and a current position in it, except for link 1.
 * Requests enter at HandlePacketCommon, which picks the link by number and, on links 2 to 4, may
 * go on to the next server after a failure. Broadcasts come in through Forward and go out to the
 * registered receivers. m_lock guards the table, both positions and the four request-link
 * pointers, and is released before a link is called. Config, session and server table must be set
 * before links 2 to 4 are opened.
 */
#include "api/links/CCommHandler.h"

#include "api/links/CProcessInterfaceB1C.h"
#include "api/links/CProcessInterfaceB2C.h"
#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CProcessInterfaceB4C.h"
#include "api/links/CProcessInterfaceYC.h"
#include "api/links/CProtocolCpCli.h"
#include "api/links/CTcpShortCpCli.h"
#include "api/net/NetLog.h"
#include "api/session/CPacketReceiver.h"
#include "api/session/PACKET_ROUTE_INFO.h"
#include "api/settings/CGlobal.h"
#include "api/simulate/OfflineSim.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/timer/CVantorTimerMgrImp.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

CCommHandler::CCommHandler() = default;

// Does nothing more after an explicit Finish, since both of its steps skip links that are already
// gone.
CCommHandler::~CCommHandler()
{
    Finish();
}

// Only the pointer is kept, so the config must stay alive as long as links may be opened; opening
// links 2 to 4 writes into its sub-trees.
void CCommHandler::SetLinkConfig(CConfig* config)
{
    m_config = config;
}

// Takes effect on links opened afterwards; a link that is already open is not touched.
void CCommHandler::SetProxy(const PROXY_INFO& proxy)
{
    m_proxy = proxy;
}

// Null and repeated receivers are ignored, so no receiver gets a broadcast twice. The order of
// adding counts, because Forward gives the packet itself to the last one. The list has no lock:
// add receivers before broadcasts can arrive.
void CCommHandler::AddReceiver(CPacketReceiver* receiver)
{
    if (receiver && std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end())
        m_receivers.push_back(receiver);
}

void CCommHandler::SetUserId(const std::string& userId)
{
    m_userId = userId;
}

// The values reach a link only through PrepareLinkConfig, so links 2 to 4 have to be reopened to
// pick up a new session.
void CCommHandler::SetSession(const std::string& sessionId, const std::string& sessionKey)
{
    m_sessionId = sessionId;
    m_sessionKey = sessionKey;
}

void CCommHandler::ClearSession()
{
    m_sessionId.clear();
    m_sessionKey.clear();
}

// Both positions stay as they are, even if the new table is shorter; readers therefore check the
// range before they use a position.
void CCommHandler::SetServerList(CAlmTable table)
{
    CMutexGuard guard(&m_lock);
    m_servers.Clear();
    for (size_t i = 0; i < table.RowCount(); ++i)
        m_servers.AddRow(table.GetRow(i));
}

// A missing column reads as an empty string and is not added to the row.
std::string CCommHandler::Field(const Row& row, const char* key)
{
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

// Gives 0 when the column is missing or does not start with a number.
int CCommHandler::PortOf(const Row& row, const char* key)
{
    return std::atoi(Field(row, key).c_str());
}

size_t CCommHandler::ServerCount()
{
    CMutexGuard guard(&m_lock);
    return m_servers.RowCount();
}

int CCommHandler::CurrentPosition()
{
    CMutexGuard guard(&m_lock);
    return m_curPos;
}

int CCommHandler::RiskPosition()
{
    CMutexGuard guard(&m_lock);
    return m_riskPos;
}

// Returns a copy, which stays valid after the lock is released; a position outside the table gives
// an empty row.
CCommHandler::Row CCommHandler::GetServerInfo(int position)
{
    CMutexGuard guard(&m_lock);
    if (position < 0 || static_cast<size_t>(position) >= m_servers.RowCount())
        return Row();
    return m_servers.GetRow(static_cast<size_t>(position));
}

CCommHandler::Row CCommHandler::GetCurServerInfo(bool withPosition)
{
    CMutexGuard guard(&m_lock);
    if (m_servers.RowCount() == 0 || m_curPos < 0 || static_cast<size_t>(m_curPos) >= m_servers.RowCount())
        return Row();
    Row row = m_servers.GetRow(static_cast<size_t>(m_curPos));
    // Added to the copy only; the row in the table does not get this column.
    if (withPosition)
        row["cur_pos"] = std::to_string(m_curPos);
    return row;
}

// The new connect point is set up completely before the lock is taken, so a request sees either
// the old link or a ready new one. Only the pointers change hands under the lock.
template <class T>
void CCommHandler::Reopen(std::shared_ptr<CTcpShortCpCli<T>>& point, CConfig* config)
{
    auto fresh = std::make_shared<CTcpShortCpCli<T>>();
    fresh->Init(config);
    fresh->SetProxy(m_proxy);
    std::shared_ptr<CTcpShortCpCli<T>> old;
    {
        CMutexGuard guard(&m_lock);
        old.swap(point);
        point = std::move(fresh);
    }
    // The old connect point goes completely (socket, envelope) here, or when
    // an exchange that still runs on it ends.
    old.reset();
}

// The caller gets its own share, which keeps the point alive through an exchange even if Reopen or
// ReleaseShortLinks drops it meanwhile. Null means the link is not open or the number is not 1 to
// 4.
std::shared_ptr<CConnectPointSync> CCommHandler::SharedPoint(int linkId)
{
    CMutexGuard guard(&m_lock);
    switch (linkId) {
    case 1: return m_b1c;
    case 2: return m_b2c;
    case 3: return m_b3c;
    case 4: return m_b4c;
    default: return nullptr;
    }
}

// Must run before Reopen, whose Init reads these properties. m_config must not be null; the
// callers check it.
CConfig* CCommHandler::PrepareLinkConfig(const char* subTree, const std::string& ip, const std::string& port)
{
    CConfig* cfg = m_config->GetSubCfg(subTree);
    cfg->SetProperty("ip", ip);
    cfg->SetProperty("port", port);
    cfg->SetProperty("SessionID", m_sessionId);
    cfg->SetProperty("session_key", m_sessionKey);
    cfg->SetProperty("user_id", m_userId);
    return cfg;
}

// Needs neither m_config nor the server table, since the address comes from the caller. Success is
// 1 here, while the other openers return 0.
int CCommHandler::OpenInterfaceB1C(const std::string& host, int port)
{
    // The connect point and its envelope copy what they need in Init.
    auto config = std::make_unique<CConfigImpl>();
    config->SetProperty("ip", host);
    config->SetProperty("port", std::to_string(port));
    config->SetProperty("user_id", m_userId);
    Reopen(m_b1c, config.get());
    return 1;
}

int CCommHandler::OpenInterfaceB2C()
{
    if (!m_config)
        return -1;
    Row row = GetCurServerInfo(false);
    std::string ip = Field(row, "trans_ip"), port = Field(row, "trans_port");
    // An empty table or a position out of range gives an empty row and so ends here too; the
    // previous trading link then stays in place.
    if (ip.empty() || port.empty())
        return NET_LOG("CCommHandler::OpenInterfaceB2C", E_ERROR, -1, "交易端口信息错误[%s:%s]", ip.c_str(),
                       port.c_str());
    CConfig* cfg = PrepareLinkConfig("IFB2C", ip, port);
    Reopen(m_b2c, cfg);
    return 0;
}

int CCommHandler::OpenInterfaceB3C()
{
    if (!m_config)
        return -1;
    Row row = GetCurServerInfo(false);
    CConfig* cfg = PrepareLinkConfig("IFB3C", Field(row, "query_ip"), Field(row, "query_port"));
    Reopen(m_b3c, cfg);
    return 0;
}

int CCommHandler::OpenInterfaceB4C()
{
    Row row;
    {
        CMutexGuard guard(&m_lock);
        if (!m_config || m_servers.RowCount() == 0)
            return -1;
        // The risk link keeps its own order: row 0 first, the next row at
        // every later opening, whatever the current position.
        if (m_riskPos < 0 || static_cast<size_t>(m_riskPos) + 1 >= m_servers.RowCount())
            m_riskPos = 0;
        else
            ++m_riskPos;
        row = m_servers.GetRow(static_cast<size_t>(m_riskPos));
    }
    CConfig* cfg = PrepareLinkConfig("IFB4C", Field(row, "risk_trans_ip"), Field(row, "risk_trans_port"));
    Reopen(m_b4c, cfg);
    return 0;
}

// Writes the addresses and proxy settings into the caller's config. A broadcast link that is still
// open is closed first, so there is at most one.
int CCommHandler::OpenInterfaceYC(CConfig* config)
{
    if (!config)
        return -1;
    if (m_yc)
        CloseInterfaceYC();
    std::vector<std::string> addresses;
    Row current;
    {
        CMutexGuard guard(&m_lock);
        for (size_t i = 0; i < m_servers.RowCount(); ++i) {
            const Row& row = m_servers.GetRow(i);
            addresses.push_back(Field(row, "broadcast_ip") + ":" + Field(row, "broadcast_port"));
        }
    }
    current = GetCurServerInfo(false);
    // Through a proxy the link gets a single target, the current server; without one it gets the
    // whole table as a list of ip and port joined by a colon.
    if (m_proxy.proxy_type != 0) {
        config->SetProperty("target_ip", Field(current, "broadcast_ip"));
        config->SetProperty("target_port", Field(current, "broadcast_port"));
        config->SetProperty("proxy_ip", m_proxy.proxy_ip);
        config->SetProperty("proxy_port", std::to_string(m_proxy.proxy_port));
        config->SetProperty("proxy_user", m_proxy.proxy_user);
        config->SetProperty("proxy_password", m_proxy.proxy_password);
    } else {
        config->SetProperty("ip_port", addresses);
    }
    config->SetProperty("proxy_type", std::to_string(m_proxy.proxy_type));
    config->SetProperty("user_type", "2");

    m_yc = std::make_unique<CProtocolCpCli<CProcessInterfaceYC>>();
    // Bound before it starts, so the link knows its handler and number when the first packet
    // arrives.
    m_yc->Bind(this, kBroadcastLinkId);
    m_yc->Init(config);
    CVantorTimerMgrImp::Instance()->Start();
    m_yc->Start();
    return 0;
}

// The flag only selects the log lines; the steps are the same. A second call finds no link and
// returns, so Clear and Finish may follow each other.
void CCommHandler::StopBroadcast(const char* function, bool finishing)
{
    if (!m_yc)
        return;
    if (finishing)
        NET_LOG(function, E_NOTICE, 0, "停止连接点YC");
    else
        NET_LOG(function, E_APPINFO, 0, "开始清理YC");
    m_yc->Stop();
    if (finishing)
        NET_LOG(function, E_NOTICE, 0, "清理连接点YC");
    m_yc->Finish();
    m_yc.reset();
    if (!finishing)
        NET_LOG(function, E_APPINFO, 0, "结束清理YC");
}

int CCommHandler::CloseInterfaceYC()
{
    StopBroadcast("CCommHandler::CloseInterfaceYC", false);
    return 0;
}

// The share ends with this call, so the pointer is valid only while the handler itself keeps the
// link open.
CConnectPointSync* CCommHandler::GetConnectPoint(int linkId)
{
    return SharedPoint(linkId).get();
}

// Link 1 gets one try and returns its error. Links 2 to 4 return 0 even when no server answered;
// the empty answer is then the only sign of it.
int CCommHandler::HandlePacketCommon(std::string& answer, const std::string& request, const PACKET_ROUTE_INFO& route)
{
    // Takes the low 16 bits as a signed number: 65535 becomes -1 and ends in kNoLink.
    const int linkId = static_cast<int16_t>(route.link_id);
    const std::shared_ptr<CConnectPointSync> point = SharedPoint(linkId);
    if (!point)
        return kNoLink;
    CTradePacket req;
    req.SetText(request);

    // Comes after the link look-up, so the link must have been opened in offline mode as well.
    if (CGlobal::Instance().IsOffline()) {
        NET_LOG_PKT("CCommHandler::HandlePacketCommon", E_PROINFO, 0, route.trans_code, "req [%s] %s",
                    route.trans_code.c_str(), request.c_str());
        return GetOfflineAnswer(answer, req, route.trans_code);
    }

    // One deadline covers all attempts together; a further server does not start a new time-out.
    const CDeadline deadline = route.Deadline();
    if (linkId == 1) {
        CTradePacket rsp;
        int r = point->SendAndRecv(req, rsp, deadline);
        if (r != 0) {
            // Moves the position and links 2 to 4; link 1 keeps the address it was opened with.
            SwitchServer();
            return r;
        }
        answer = rsp.GetText();
        return 0;
    }

    answer.clear();
    // One attempt per server: with three rows and position 1, a trading request tries rows 1, 2
    // and 0, unless another request switches in between. An empty table means no attempt at all.
    const size_t attempts = ServerCount();
    // The first server is tried without the time check, and a time-out of 0 seconds turns the
    // check off.
    for (size_t i = 0; i < attempts; ++i) {
        // The next server gets only what is left of the request's time.
        if (i > 0 && deadline.TimeoutSeconds() != 0 && deadline.Passed()) {
            NET_LOG("CCommHandler::HandlePacketCommon", E_ERROR, 0, "[%s] time-out of %d s used up after %zu servers",
                    route.trans_code.c_str(), deadline.TimeoutSeconds(), i);
            break;
        }
        CTradePacket rsp;
        int r = point->SendAndRecv(req, rsp, deadline);
        if (r == 0) {
            answer = rsp.GetText();
            break;
        }
        // Switches before the result is examined, so later requests use the next server even when
        // this one is not repeated.
        SwitchServer();
        if (r == CConnectPointSync::kFailedAfterSend) {
            // The server may have taken the request (an order, say): sending
            // it to the next server could carry it out twice.
            NET_LOG("CCommHandler::HandlePacketCommon", E_ERROR, 0,
                    "[%s] failed after it was sent; not sent to another server", route.trans_code.c_str());
            break;
        }
    }
    return 0;
}

// With fewer than two servers nothing changes and no notice goes out; the result is true in both
// cases. With three rows, position 2 wraps to 0.
bool CCommHandler::SwitchServer()
{
    Row row;
    int next;
    {
        CMutexGuard guard(&m_lock);
        const size_t count = m_servers.RowCount();
        if (count < 2)
            return true;
        next = m_curPos + 1;
        if (next < 0 || static_cast<size_t>(next) >= count)
            next = 0;
        m_curPos = next;
        row = m_servers.GetRow(static_cast<size_t>(next));
    }
    // Each connect point takes its own link lock: an exchange in progress
    // keeps its address.
    const std::shared_ptr<CConnectPointSync> trading = SharedPoint(2), query = SharedPoint(3), risk = SharedPoint(4);
    if (trading)
        trading->SetServer(Field(row, "trans_ip"), PortOf(row, "trans_port"));
    if (query)
        query->SetServer(Field(row, "query_ip"), PortOf(row, "query_port"));
    // The risk link follows the current row here, but m_riskPos stays, so its next opening
    // continues its own order.
    if (risk)
        risk->SetServer(Field(row, "risk_trans_ip"), PortOf(row, "risk_trans_port"));
    NotifyServerChange();
    NET_LOG("CCommHandler::SwitchServer", E_APPINFO, 0, "切换到下一个服务器，服务器位置：%d", next);
    return true;
}

// Builds the notice locally and sends it through Forward like a packet of the broadcast link, on
// the thread that switched. The position is read again, so a switch made meanwhile shows its later
// row.
void CCommHandler::NotifyServerChange()
{
    Row row = GetCurServerInfo(true);
    row["ApiName"] = "cur_server_info";
    CBroadcastPacket packet("cur_server_info");
    for (const auto& field : row)
        packet.SetField(field.first, field.second);
    Forward(packet, kBroadcastLinkId);
}

// Refuses link numbers above the broadcast link and packets of other types with -1. The caller
// must not rely on the packet's content afterwards, since the last receiver may have moved it
// away.
int CCommHandler::Forward(CPacket& packet, int linkId)
{
    if (linkId > kBroadcastLinkId)
        return -1;
    auto* brc = dynamic_cast<CBroadcastPacket*>(&packet);
    if (!brc)
        return -1;
    if (CGlobal::Instance().PrintBrcDebug())
        NET_LOG("CCommHandler::Forward", E_PROINFO, 0, "Forward %d %s", static_cast<int>(m_receivers.size()),
                brc->GetValue("ApiName").c_str());
    // The link hands its packet over: the last receiver takes it (the node's
    // session queues it without a copy); any before it only borrow it.
    for (size_t i = 0; i < m_receivers.size(); ++i) {
        // With three receivers, 0 and 1 get a const reference and 2 gets the packet; a single
        // receiver gets it at once.
        if (i + 1 < m_receivers.size())
            m_receivers[i]->OnReceive(static_cast<const CBroadcastPacket&>(*brc));
        else
            m_receivers[i]->OnReceive(std::move(*brc));
    }
    return 0;
}

// Nothing is set up for a connection; only the link number is checked, with the same limit as in
// Forward.
int CCommHandler::OnAccept(int linkId, const std::string&, int, const std::string&, int)
{
    return linkId > kBroadcastLinkId ? -1 : 0;
}

int CCommHandler::OnConnect(int, const std::string&, int, const std::string&, int, int)
{
    return 0;
}

// The packet is left untouched; receivers get their broadcasts through Forward.
int CCommHandler::OnPacketFrom(int, const std::string&, int, const std::string&, int, CPacket&)
{
    return 0;
}

// A closed connection does not move the server position here.
int CCommHandler::OnClose(int linkId, const std::string&, int, const std::string&, int)
{
    return linkId > kBroadcastLinkId ? -1 : 0;
}

// The pointers are moved out under the lock but closed outside it, because Close may wait while
// other requests need the lock. From then on requests get kNoLink, and a second call finds nothing
// to close.
void CCommHandler::ReleaseShortLinks()
{
    std::shared_ptr<CConnectPointSync> points[4];
    {
        CMutexGuard guard(&m_lock);
        points[0] = std::move(m_b1c);
        points[1] = std::move(m_b2c);
        points[2] = std::move(m_b3c);
        points[3] = std::move(m_b4c);
    }
    // Close waits for an exchange in progress on the link; the point itself
    // goes with the last request that holds it.
    for (auto& p : points)
        if (p)
            p->Close();
}

// Config, server table, positions, user id and receivers stay, so the links can be opened again
// after a new SetSession.
void CCommHandler::Clear()
{
    StopBroadcast("CCommHandler::Clear", false);
    ReleaseShortLinks();
    ClearSession();
}

// Takes down the same links as Clear but leaves the session id and key in place.
void CCommHandler::Finish()
{
    StopBroadcast("CCommHandler::Finish", true);
    ReleaseShortLinks();
}
