/*
 * Runs the broadcast link's protocol on a long connection: login, heartbeats and the passing on of
 * received packets. OnConnect sends the login and starts the timer. OnPacket decodes a frame,
 * deals with login answers and heartbeats here, and delivers business packets to the connect
 * point. HandleTimeout measures silence in timer ticks and sends a heartbeat when nothing has come
 * in. Changes of the link state take the same delivery path, as ConState packets with "1" for up
 * and "0" for down.
 */
#include "api/links/CProcessInterfaceYC.h"

#include <cstring>
#include <exception>
#include <random>

#include "api/net/CProtocolComm.h"
#include "api/session/CBrcMonitor.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfig.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/util/CTimeValue.h"
#include "framework/util/TextUtil.h"

#define YC_LOG(func, level, ...) CLogger::Instance()->Log(func, __LINE__, level, 0, __VA_ARGS__)

namespace {

std::string PairsOf(CBroadcastPacket& packet)
{
    return packet.JoinFields();
}

} // namespace

void CProcessInterfaceYC::NameSet::Add(const std::string& commaList)
{
    for (const std::string& name : Split(",", commaList)) {
        names.insert(name);
        any = true;
    }
}

CProcessInterfaceYC::CProcessInterfaceYC() = default;

CProcessInterfaceYC::~CProcessInterfaceYC()
{
    // The lock keeps this from overlapping the timer changes in OnConnect and OnClose.
    CMutexGuard t(&m_timerLock);
    DestroyTimer();
}

// A prefix of "00000120" announces 120 further bytes, a frame of 128 in all.
void CProcessInterfaceYC::GetLengthInfo(LENGTH_INFO& info)
{
    // Eight decimal digits at the start, counting the bytes after them.
    info.lengthBytes = 8;
    info.offset = 0;
    info.type = LENGTH_INFO::kDecimal;
    info.wholeLength = 0;
    info.headerLength = 8;
}

std::string CProcessInterfaceYC::GetNodeName() const
{
    CMutexGuard g(&m_linkLock);
    return m_nodeName;
}

int CProcessInterfaceYC::Init(CConfig* config)
{
    CTcpAppProcessClient::Init(config);
    // A new connection starts in step: nothing of the old one is sent or read.
    ResetSend();
    ResetRecv();
    CMutexGuard g(&m_linkLock);
    // The pointer is kept, not a copy: SendLogin reads the credentials through it later, so the
    // configuration must outlive its use here.
    m_config = config;
    if (config == nullptr)
        return 0;
    std::string value;
    // A value other than "a", "n" or "p" leaves the log mode as it was.
    if (config->GetProperty("write_brc_mode", value) == 0) {
        if (value == "a") {
            m_logMode = kLogAll;
            m_logQuote = m_logPublic = true;
        } else if (value == "n") {
            m_logMode = kLogNone;
            m_logQuote = m_logPublic = false;
        } else if (value == "p") {
            // This mode starts with public packets logged and quotes not; write_qt "1" adds the
            // quotes and write_public "0" drops the public ones. Both keys are ignored in the
            // other modes.
            m_logMode = kLogByKind;
            m_logQuote = false;
            m_logPublic = true;
            if (config->GetProperty("write_qt", value) == 0 && value == "1")
                m_logQuote = true;
            if (config->GetProperty("write_public", value) == 0 && value == "0")
                m_logPublic = false;
        }
    }
    if (config->GetProperty("write_brc_log", value) == 0)
        m_logList.Add(value);
    if (config->GetProperty("no_write_brc_log", value) == 0)
        m_noLogList.Add(value);
    if (config->GetProperty("is_discard", value) == 0) {
        YC_LOG("CProcessInterfaceYC::Init", E_PROINFO, "is_discard %s", value.c_str());
        m_discardList.Add(value);
    }
    if (config->GetProperty("write_hb_mode", value) == 0) {
        YC_LOG("CProcessInterfaceYC::Init", E_PROINFO, "write_hb_mode %s", value.c_str());
        if (value == "always")
            m_hbLogMode = kHbAlways;
        else if (value == "never")
            m_hbLogMode = kHbNever;
        else if (value == "when_need")
            m_hbLogMode = kHbWhenNeed;
    }
    if (config->GetProperty("local_session_id", value) == 0)
        m_nodeName = value;
    return 0;
}

// The digits "000012345" give the key "12345"; the largest value, 999999999, fits a 32-bit
// unsigned long. Each thread has its own generator, so concurrent calls need no lock.
std::string CProcessInterfaceYC::MakeUserKey()
{
    static thread_local std::mt19937 gen(std::random_device{}());
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    for (int i = 0; i < 9; ++i)
        digits += static_cast<char>('0' + digit(gen));
    // Read as one number: leading zeros fall away.
    return std::to_string(std::stoul(digits));
}

int CProcessInterfaceYC::OnConnect()
{
    std::string localIp, peerIp;
    int localPort = 0, peerPort = 0;
    GetAddresses(localIp, localPort, peerIp, peerPort);
    const std::string node = GetNodeName();
    YC_LOG("CProcessInterfaceYC::OnConnect", E_PROINFO, "[%s]YC OnConnect socket (%d) %s:%d", node.c_str(),
           GetSocket(), peerIp.c_str(), peerPort);
    // Flags left over from an earlier connection would let HandleTimeout report this one as up
    // before its own login is answered.
    m_loggedIn = false;
    m_loginAccepted = false;
    // Pending before the login goes out: its answer may arrive on another
    // network thread before SendLogin returns.
    m_loginPending = true;
    BeforeLogin();
    // When the login cannot be sent, the monitor is not told and no timer starts, so this
    // connection sends no heartbeats of its own.
    if (SendLogin() != 0) {
        m_loginPending = false;
        return 0; // connected without login; the framework closes it when it breaks
    }
    CBrcMonitor::Instance()->OnLogin(node);
    CMutexGuard t(&m_timerLock);
    CreateTimer(kHeartbeatSeconds);
    return 0;
}

int CProcessInterfaceYC::SendBroadcast(CBroadcastPacket& packet)
{
    // Logins, heartbeats and callers' packets may come from different threads; the lock lets one
    // send finish before the next begins. HandleTimeout already holds it when it gets here through
    // SendHello, so the mutex must let the same thread enter again.
    CMutexGuard g(&m_linkLock);
    // The ordered send: -2 means queued behind pending bytes (flushed when the
    // socket is writable) and a positive short count keeps the rest queued;
    // only -1 is a failure.
    return CAppProcess::SendPacket(packet) == -1 ? -1 : 0;
}

int CProcessInterfaceYC::SendLogin()
{
    std::string userType, userId, userPwd, termType;
    {
        // The lock covers just the reading of the credentials. Without a configuration these four
        // fields stay empty and the login still goes out.
        CMutexGuard g(&m_linkLock);
        if (m_config != nullptr) {
            m_config->GetProperty("user_type", userType);
            m_config->GetProperty("user_id", userId);
            m_config->GetProperty("user_pwd", userPwd);
            m_config->GetProperty("term_type", termType);
        }
    }
    CBroadcastPacket login;
    login.SetField("user_key", MakeUserKey());
    login.SetField("user_type", userType);
    login.SetField("user_id", userId);
    login.SetField("user_pwd", userPwd);
    login.SetField("again_flag", "0");
    login.SetField("term_type", termType);
    const int rc = SendBroadcast(login);
    CLogger::Instance()->LogPkt("CProcessInterfaceYC::SendLogin", __LINE__, E_PROINFO, 0, "yc_login",
                                "[%s]与服务器连接成功,发送认证报文,%s", GetNodeName().c_str(),
                                PairsOf(login).c_str());
    return rc;
}

int CProcessInterfaceYC::OnRspLogin(CBroadcastPacket& packet)
{
    const std::string code = packet.GetValue("RspCode");
    const std::string msg = packet.GetValue("RspMsg");
    const bool accepted = code == "0000";
    YC_LOG("CProcessInterfaceYC::OnRspLogin", E_PROINFO, "[%s]TS认证应答:%s,%s", GetNodeName().c_str(), code.c_str(),
           msg.c_str());
    bool notify = false;
    {
        CMutexGuard g(&m_linkLock);
        m_loginPending = false;
        m_loginAccepted = accepted;
        // The old state must be read before the next line overwrites it. A second "0000" answer
        // therefore sends no second "1", and a refusal sends no state packet from here.
        notify = accepted && !m_loggedIn.load();
        m_loggedIn = accepted;
    }
    // Reported after the lock is released, so the receiver's code does not run while this link is
    // locked.
    if (notify)
        NotifyConState("1");
    return 0;
}

int CProcessInterfaceYC::SendHello()
{
    CBroadcastPacket hello("ConnectTest");
    if (m_hbLogOn.load())
        YC_LOG("CProcessInterfaceYC::SendHello", E_DEBUG, "[%s]send hello: %s", GetNodeName().c_str(),
               PairsOf(hello).c_str());
    return SendBroadcast(hello);
}

int CProcessInterfaceYC::OnHello(CBroadcastPacket& /*packet*/)
{
    CBroadcastPacket rsp("ConnectTestRsp");
    if (m_hbLogOn.load())
        YC_LOG("CProcessInterfaceYC::OnHello", E_DEBUG, "[%s]rsp hello: %s", GetNodeName().c_str(),
               PairsOf(rsp).c_str());
    return SendBroadcast(rsp);
}

int CProcessInterfaceYC::HandleTimeout(unsigned int& interval)
{
    bool notifyUp = false;
    bool notifyDown = false;
    int rc = 0;
    {
        CMutexGuard g(&m_linkLock);
        const std::string node = m_nodeName;
        // HandlePacket sets m_idle to 0 and every tick adds 1. If a packet arrives just before a
        // tick, that tick sees 0 and sends nothing; the following one, if the link stayed silent,
        // sees 1 and sends a heartbeat.
        if (m_idle.load() >= 1) {
            if (!m_hbLogOn.load() && (m_hbLogMode == kHbAlways || m_hbLogMode == kHbWhenNeed)) {
                YC_LOG("CProcessInterfaceYC::HandleTimeout", E_DEBUG, "[%s]限定时间内没收到报文，置为写心跳",
                       node.c_str());
                m_hbLogOn = true;
            }
            // Heartbeats also go out while the login awaits its answer. A refused login clears
            // both flags, after which silence is merely logged.
            if (m_loggedIn.load() || m_loginPending.load()) {
                if (SendHello() != 0) {
                    // Only a link that reported "1" reports "0".
                    notifyDown = m_loggedIn.exchange(false);
                    m_loginPending = false;
                    rc = -1;
                }
            } else {
                YC_LOG("CProcessInterfaceYC::HandleTimeout", E_DEBUG, "[%s]非登录状态不发送心跳", node.c_str());
            }
        } else {
            interval = kHeartbeatSeconds;
            // Only a login the server accepted counts: a refused login stays down.
            if (!m_loggedIn.load() && m_loginAccepted.load()) {
                // Reached after a failed heartbeat has taken the link down: m_loginAccepted stayed
                // true, so new traffic brings the link up again without another login.
                m_loggedIn = true;
                notifyUp = true;
            }
        }
        ++m_idle;
    }
    if (notifyDown)
        NotifyConState("0");
    if (notifyUp)
        NotifyConState("1");
    return rc;
}

void CProcessInterfaceYC::MarkPacket(CBroadcastPacket& packet)
{
    const std::string& name = packet.Name();
    const CGlobal& settings = CGlobal::Instance();
    // Quotes get both marks, and a name that is in both settings counts as a quote.
    if (settings.IsQuoteBrc(name)) {
        packet.SetQuotation(true);
        packet.SetPublicStream(true);
    } else if (settings.IsPublicBrc(name)) {
        packet.SetPublicStream(true);
    }
}

bool CProcessInterfaceYC::ShouldLog(const CBroadcastPacket& packet, const std::string& name) const
{
    CMutexGuard g(&m_linkLock);
    bool log = true;
    if (m_logMode == kLogNone) {
        log = false;
    } else if (m_logMode == kLogByKind) {
        // Quotes are tested first because MarkPacket gives them the public mark as well. A packet
        // of neither kind is logged in this mode, as log starts out true.
        if (packet.IsQuotation())
            log = m_logQuote;
        else if (packet.IsPublicStream())
            log = m_logPublic;
    }
    // Applied in this order, each overriding the one before.
    if (m_logList.Has(name))
        log = true;
    if (m_noLogList.Has(name))
        log = false;
    // Comes last, so while heartbeat logging is on even mode "n" and the exclusion list are
    // overridden.
    if (m_hbLogOn.load())
        log = true;
    return log;
}

int CProcessInterfaceYC::OnPacket(const char* data, int len)
{
    CBroadcastPacket packet = CBroadcastPacket::Reused();
    const int result = HandlePacket(packet, data, len);
    // A packet handed to the session's queue has left (its storage comes
    // back once delivered); one handled here keeps its storage for the next.
    if (packet.FieldCount() > 0)
        CBroadcastPacket::Recycle(std::move(packet));
    return result;
}

int CProcessInterfaceYC::HandlePacket(CBroadcastPacket& packet, const char* data, int len)
{
    packet.Decode(data, len);
    // Reset before the name is looked at: any received frame, even a nameless or discarded one,
    // shows that the link is alive.
    m_idle = 0;
    const std::string node = GetNodeName();
    CBrcMonitor::Instance()->OnRecv(node);

    const std::string name = packet.GetCmdID();
    if (name.empty()) {
        if (m_hbLogOn.load())
            YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "[%s]rec: %.*s", node.c_str(), len, data);
        return 0;
    }
    // The login answer stops here; the receivers learn of its success through the ConState packet.
    if (name == "RspLogin")
        return OnRspLogin(packet);
    if (name == "ConnectTest" || name == "ConnectTestRsp") {
        if (m_hbLogOn.load())
            YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "[%s]rec: %s", node.c_str(), PairsOf(packet).c_str());
        // Only the request is answered. Replying to a response as well would keep two such ends
        // answering each other without end.
        return name == "ConnectTest" ? OnHello(packet) : 0;
    }

    // Must come before ShouldLog, which reads these marks, and before delivery, so that the
    // receivers see them too.
    MarkPacket(packet);
    const CGlobal& settings = CGlobal::Instance();
    bool discard;
    {
        CMutexGuard g(&m_linkLock);
        discard = m_discardList.Has(name);
    }
    // Dropped ahead of the steps below, so a discarded packet does not end the temporary heartbeat
    // logging either.
    if (discard) {
        if (settings.PrintBrcDebug())
            YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "[%s]discard %s", node.c_str(), name.c_str());
        return 0;
    }
    if (ShouldLog(packet, name))
        YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "[%s]rec: %.*s", node.c_str(), len, data);
    // Done after ShouldLog, so the packet that ends the silence is still logged under the
    // temporary setting. The exchange lets a single thread clear the flag and write the message.
    if (m_hbLogMode == kHbWhenNeed && m_hbLogOn.exchange(false))
        YC_LOG("CProcessInterfaceYC::OnPacket", E_DEBUG, "[%s]收到业务报文，取消临时的打印心跳", node.c_str());
    if (settings.PrintBrcDebug())
        YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "OnRecvPacket %s", name.c_str());

    // Delivery may move the packet's contents away, so what follows works on the raw frame
    // instead.
    Deliver(packet);

    if (settings.IsDebugQtTimeDif())
        LogQtTimeDif(data, len);
    return 0;
}

void CProcessInterfaceYC::LogQtTimeDif(const char* data, int len) const
{
    const std::string text(data, static_cast<std::size_t>(len));
    const std::size_t at = text.find("quoteTime");
    if (at == std::string::npos)
        return;
    // The value starts after "quoteTime=" (the tenth character on).
    const std::size_t from = at + 10;
    if (from >= text.size())
        return;
    // In "quoteTime=10:15:30#x=1" the value runs from index 10 up to the # at 18; without a # it
    // runs to the end of the text.
    const std::size_t end = text.find('#', from);
    const std::string value = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (value.empty())
        return;
    CTimeValue quoteTime;
    quoteTime.Parse(value, ":");
    YC_LOG("CProcessInterfaceYC::OnPacket", E_PROINFO, "qt_time_dif [%d]", quoteTime.ElapsedSeconds());
}

void CProcessInterfaceYC::OnClose()
{
    // Cleared first, so that a timer tick running meanwhile finds no login to send a heartbeat for
    // or to report as up.
    m_loggedIn = false;
    m_loginAccepted = false;
    m_loginPending = false;
    std::string localIp, peerIp;
    int localPort = 0, peerPort = 0;
    GetAddresses(localIp, localPort, peerIp, peerPort);
    YC_LOG("CProcessInterfaceYC::OnClose", E_PROINFO, "[%s]YC OnClose socket (%d) %s:%d", GetNodeName().c_str(),
           GetSocket(), peerIp.c_str(), peerPort);
    {
        CMutexGuard t(&m_timerLock);
        DestroyTimer();
    }
    // Sent without looking at the earlier state: a link that never logged in reports "0" too, and
    // one already taken down by a failed heartbeat reports it twice. Receivers must accept the
    // repeat.
    NotifyConState("0");
}

void CProcessInterfaceYC::NotifyConState(const std::string& value)
{
    // The packet is made here, not received, and goes straight to Deliver, past the marking,
    // discarding and logging in HandlePacket.
    CBroadcastPacket state("ConState");
    state.SetField("con_state", value);
    Deliver(state);
}

int CProcessInterfaceYC::Deliver(CBroadcastPacket& packet)
{
    // Through the connection to its connect point, whose manager forwards the
    // packet to the node's session.
    return m_comm != nullptr ? m_comm->NotifyPacket(packet) : -1;
}

int CProcessInterfaceYC::SendPacket(CPacket& packet)
{
    // This link carries broadcast packets only; another packet type is refused with -1 before
    // anything is sent.
    CBroadcastPacket* brc = dynamic_cast<CBroadcastPacket*>(&packet);
    if (brc == nullptr) {
        YC_LOG("CProcessInterfaceYC::SendPacket", E_ERROR, "[%s]packet error!", GetNodeName().c_str());
        return -1;
    }
    // An exception while encoding or sending becomes -1, so the caller has one kind of failure to
    // handle; the guard in SendBroadcast releases the lock on the way out.
    try {
        return SendBroadcast(*brc);
    } catch (const std::exception& e) {
        YC_LOG("CProcessInterfaceYC::SendPacket", E_ERROR, "[%s]exception:%s!", GetNodeName().c_str(), e.what());
    } catch (...) {
        YC_LOG("CProcessInterfaceYC::SendPacket", E_ERROR, "[%s]Unknown exception!", GetNodeName().c_str());
    }
    return -1;
}
