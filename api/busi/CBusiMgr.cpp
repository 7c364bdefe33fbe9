/*
 * Routes requests by transaction code and owns the node sessions that answer them. HandleReq logs
 * a request, lets Dispatch pick a manager function or a session, and fills in an answer if none
 * was set. The sessions sit in m_sessions under m_tableLock, one per node name. CCheckTimer
 * watches sessions that have not logged in yet and hands expired ones to CClearThread, which takes
 * them out of the table and closes them. "0001" loads the configuration and starts these helpers;
 * "0003" stops them in the opposite direction, producers before the clearing thread.
 */
#include "api/busi/CBusiMgr.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

#include "api/busi/ApiAnswer.h"
#include "api/busi/CAnswerWriter.h"
#include "api/session/CApiCpMgr.h"
#include "api/session/CBrcMonitor.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "api/simulate/COfflineCpMgr.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CKVBase.h"
#include "framework/packet/PairTextUtil.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CStartupOutput.h"
#include "framework/util/CTimeValue.h"
#include "framework/util/TextUtil.h"

namespace {

const char kCfgFile[] = "Api.cfg";
const char kCheckTimerName[] = "ForceOrderTimer";
// A result text longer than this is cut to kCutResultLog characters in the log.
constexpr size_t kMaxResultLog = 14360;
constexpr size_t kCutResultLog = 1000;
constexpr int kSeqLength = 8;
constexpr int kSeqRadix = 16;

CVantorTimerMgrImp* TimerMgr()
{
    return CSingleton<CVantorTimerMgrImp>::Instance();
}

CLogger* Log()
{
    return CLogger::Instance();
}

// Pair text of the request, shaped so the logger's masking finds every field:
// it looks for "#name=" up to the next "#".
std::string MaskableBody(const std::string& body)
{
    if (body.empty()) {
        return body;
    }
    // A body "a=1#b=2" becomes "#a=1#b=2#", so the first and the last field have the same shape as
    // those in the middle.
    std::string text = body;
    if (text.front() != '#') {
        text.insert(text.begin(), '#');
    }
    if (text.back() != '#') {
        text.push_back('#');
    }
    return text;
}

}  // namespace

CBusiMgr::CBusiMgr(CGlobal& global, CComGlobal& comGlobal)
    : m_global(global),
      m_comGlobal(comGlobal),
      m_clearThread(this),
      m_checkTimer(this),
      m_cfg(new CConfigImpl())
{
    // The singletons the destructor uses are made first, so they outlive a
    // manager that is itself a static object.
    CLogger::Instance();
    TimerMgr();
    m_logSeq.Init(4, 10, true, "0000", 2);
}

CBusiMgr::~CBusiMgr()
{
    // A host that unloads the library without "0003" leaves the helpers
    // running; none of them may outlive the manager.
    if (m_checkTimerRegistered) {
        // The timer goes before the clearing thread, because its checks post expired sessions to
        // that thread.
        TimerMgr()->DestroyTimer(&m_checkTimer, kCheckTimerName);
    }
    if (m_timerMgrStarted) {
        StopTimerMgr();
    }
    m_clearThread.Stop();
    m_clearThread.Join();
}

// Waits for the timer thread: the manager is a process-wide object that is
// released at exit, and a thread still finishing its round would then run
// on freed memory.
void CBusiMgr::StopTimerMgr()
{
    TimerMgr()->Stop();
    TimerMgr()->Join();
}

CBusiMgr& CBusiMgr::Instance()
{
    static CBusiMgr mgr(CGlobal::Instance(), CComGlobal::Instance());
    // The library's manager makes network sessions (offline mode keeps its
    // offline session); managers made elsewhere choose their own.
    static const bool networkSessions = [] {
        // The lambda reads the offline flag at each creation, not here: "0001" may set the flag
        // long after this factory was installed.
        mgr.SetSessionFactory([]() -> std::unique_ptr<CApiCpMgrIf> {
            if (CGlobal::Instance().IsOffline())
                return std::unique_ptr<CApiCpMgrIf>(new COfflineCpMgr());
            return std::unique_ptr<CApiCpMgrIf>(new (std::nothrow) CApiCpMgr());
        });
        return true;
    }();
    (void)networkSessions;
    return mgr;
}

void CBusiMgr::SetSessionFactory(SessionFactory factory)
{
    CMutexGuard guard(&m_tableLock);
    m_factory = std::move(factory);
}

std::unique_ptr<CApiCpMgrIf> CBusiMgr::MakeSession()
{
    if (m_factory) {
        return m_factory();
    }
    // Without a factory, offline mode answers from the offline file and
    // otherwise no usable session exists.
    if (m_global.IsOffline()) {
        return std::unique_ptr<CApiCpMgrIf>(new COfflineCpMgr());
    }
    return nullptr;
}

// Makes and initialises a session but does not enter it in the table; that is left to the caller,
// as is answering the request when this returns null.
CBusiMgr::SessionPtr CBusiMgr::CreateSession(const std::string& node)
{
    std::unique_ptr<CApiCpMgrIf> made = MakeSession();
    if (!made) {
        Log()->Log("CBusiMgr::CreateSession", __LINE__, E_ERROR, 0, "分配内存失败");
        return nullptr;
    }
    Log()->Log("CBusiMgr::CreateSession", __LINE__, E_APPINFO, 0, "session[%s]开始初始化", node.c_str());
    SessionPtr session(made.release());
    // A session whose Init failed has no links; it is never entered.
    if (session->Init(m_proxy, this, m_cfg.get()) != 0) {
        Log()->Log("CBusiMgr::CreateSession", __LINE__, E_ERROR, 0, "session[%s]初始化失败", node.c_str());
        return nullptr;
    }
    return session;
}

// The caller holds m_tableLock. The result shares ownership, so the session stays alive for the
// caller even if another thread removes it from the table afterwards.
CBusiMgr::SessionPtr CBusiMgr::FindUnlock(const std::string& node)
{
    auto it = m_sessions.find(node);
    return it == m_sessions.end() ? nullptr : it->second;
}

// Lookup and creation happen under one hold of the lock, so two requests that arrive together for
// a new node end up with the same session: the second one finds what the first entered.
CBusiMgr::SessionPtr CBusiMgr::GetSessionPtr(const std::string& node, bool create)
{
    CMutexGuard guard(&m_tableLock);
    SessionPtr session = FindUnlock(node);
    if (session || !create) {
        return session;
    }
    session = CreateSession(node);
    if (session) {
        AddSessionUnlock(node, session);
    }
    return session;
}

// The caller holds m_tableLock. An entry already under this node is overwritten without being
// cleared, so a caller that replaces a different session must take care of the old one, as Login
// does.
void CBusiMgr::AddSessionUnlock(const std::string& node, const SessionPtr& session)
{
    m_sessions[node] = session;
    Log()->Log("CBusiMgr::AddSessionUnlock", __LINE__, E_APPINFO, 0, "将session[%s]放入列表", node.c_str());
}

// With a session given, the table entry is erased only if it is still that session, and the
// session is posted for clearing whether or not it was in the table. With a null session, whatever
// stands under the node is erased and nothing is posted.
int CBusiMgr::RemoveSession(const std::string& node, const SessionPtr& session)
{
    {
        CMutexGuard guard(&m_tableLock);
        auto it = m_sessions.find(node);
        if (it != m_sessions.end() && (!session || it->second == session)) {
            m_sessions.erase(it);
        }
    }
    if (session) {
        // Closing links and stopping threads can take time, so it is left to the clearing thread
        // and the request does not wait for it.
        m_clearThread.Post(session);
    }
    return 0;
}

// The entry is compared by identity as well as by name. If a login put session B in place of A
// under one node, A reaches this function later from the clearing thread and B must stay in the
// table.
void CBusiMgr::ForgetSession(const SessionPtr& session)
{
    CMutexGuard guard(&m_tableLock);
    auto it = m_sessions.find(session->GetNodeName());
    if (it != m_sessions.end() && it->second == session) {
        m_sessions.erase(it);
    }
}

// An exception from Clear is caught and logged here, so one failing session does not keep the
// clearing thread from the next. The table is not touched; ProcessItem has already taken the
// session out.
int CBusiMgr::HandleClearSession(const SessionPtr& session)
{
    if (!session) {
        return 0;
    }
    const std::string node = session->GetNodeName();
    try {
        Log()->Log("CBusiMgr::HandleClearSession", __LINE__, E_APPINFO, 0, "开始清理session[%s]", node.c_str());
        session->Clear();
        Log()->Log("CBusiMgr::HandleClearSession", __LINE__, E_APPINFO, 0, "结束清理session[%s]", node.c_str());
    } catch (...) {
        return Log()->Log("CBusiMgr::HandleClearSession", __LINE__, E_ERROR, -1, "清理session[%s]出现异常",
                          node.c_str());
    }
    return 0;
}

size_t CBusiMgr::SessionCount()
{
    CMutexGuard guard(&m_tableLock);
    return m_sessions.size();
}

CBusiMgr::ServerList CBusiMgr::AuthServers() const
{
    return m_authServers;
}

PROXY_INFO CBusiMgr::Proxy() const
{
    return m_proxy;
}

// The two sequences have locks of their own, so drawing a number does not wait for the table lock,
// which Authenticate and Logout hold for as long as the session takes to answer.
std::string CBusiMgr::NextSeqNo()
{
    CMutexGuard guard(&m_headSeqLock);
    return m_headSeq.Next();
}

std::string CBusiMgr::NextLogNo()
{
    CMutexGuard guard(&m_logSeqLock);
    return m_logSeq.Next();
}

// An empty node sets the manager's callback, and null switches it off there, since OnReceiveBrc
// returns on null. For a named node the session must exist, and a null cb leaves its callback
// unchanged.
int CBusiMgr::SetBroadcastCallBack(BroadcastCallbackFun cb, const std::string& node)
{
    if (node.empty()) {
        m_callback.store(cb);
        return 0;
    }
    SessionPtr session = GetSessionPtr(node, false);
    if (!session) {
        return Log()->Log("CBusiMgr::SetBroadcastCallBack", __LINE__, E_DEBUG, -1, "注册广播失败，未找到连接[%s]",
                          node.c_str());
    }
    if (cb != nullptr) {
        session->SetCallback(cb);
    }
    return 0;
}

void CBusiMgr::OnReceiveBrc(CBroadcastPacket& pkt, const std::string& node)
{
    // Loaded once into a local: a second load after the check could see a null set by another
    // thread in between.
    BroadcastCallbackFun cb = m_callback.load();
    if (cb == nullptr) {
        return;
    }
    // The packet owns its encoded text and outlives the call.
    int len = 0;
    const char* text = pkt.Encode(len);
    if (m_global.PrintBrcDebug()) {
        Log()->Log("CBusiMgr::OnReceiveBrc", __LINE__, E_PROINFO, 0, "往节点[%s]下发广播[%s]", node.c_str(), text);
    }
    // The host's function runs on the thread that delivered the broadcast, with no manager lock
    // held here, so it may call back into the library for a lookup.
    cb(text, len, node.c_str());
    if (m_global.IsDebugQtTimeDif()) {
        const std::string quoteTime = pkt.GetValue("quoteTime");
        if (!quoteTime.empty()) {
            CTimeValue now;
            CTimeValue quoted;
            quoted.Parse(quoteTime, ":");
            Log()->Log("CBusiMgr::OnReceiveBrc", __LINE__, E_PROINFO, 0, "qt_time_dif [%d]", now.DiffSeconds(quoted));
        }
    }
}

int CBusiMgr::ReLoginBrc(const std::string& node)
{
    // A re-login concerns an existing session, so none is created; an unknown node gives -1.
    SessionPtr session = GetSessionPtr(node, false);
    if (!session) {
        return -1;
    }
    return session->ReLoginBrc();
}

void CBusiMgr::LogRequest(const PACKET_INFO_REQ& req, const std::string& logNo, const char* function, int line)
{
    const std::string text = req.node + " " + req.trans_code + " " + std::to_string(req.link_id) + " " +
                             std::to_string(req.timeout_s) + " " + MaskableBody(req.body);
    // Init passes an empty number, so its line is written without one whatever the setting says.
    if (m_printReqSeq && !logNo.empty()) {
        Log()->LogPkt(function, line, E_PROINFO, 0, req.trans_code, "[%s] 接收请求 %s", logNo.c_str(),
                      text.c_str());
    } else {
        Log()->LogPkt(function, line, E_PROINFO, 0, req.trans_code, "接收请求 %s", text.c_str());
    }
}

void CBusiMgr::LogResult(const PACKET_INFO_REQ& req, const PACKET_INFO_RSP& rsp, const std::string& logNo)
{
    std::string text = req.trans_code + " " + rsp.code + " " + MaskableBody(rsp.body);
    // A text of 14360 characters is logged whole, while one of 14361 is cut down to the first
    // 1000.
    if (text.size() > kMaxResultLog) {
        text.resize(kCutResultLog);
    }
    if (m_printReqSeq) {
        Log()->LogPkt("CBusiMgr::HandleReq", __LINE__, E_PROINFO, 0, req.trans_code, "[%s] 处理结果 %s",
                      logNo.c_str(), text.c_str());
    } else {
        Log()->LogPkt("CBusiMgr::HandleReq", __LINE__, E_PROINFO, 0, req.trans_code, "处理结果 %s %s",
                      req.node.c_str(), text.c_str());
    }
}

// Wraps Dispatch so that the host gets a code for each non-null request. The result and the code
// are separate signals: some refusals, such as a repeated "0001", return 0 and are told apart by
// the code alone.
int CBusiMgr::HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr) {
        return -1;
    }
    const std::string logNo = NextLogNo();
    LogRequest(*req, logNo, "CBusiMgr::HandleReq", __LINE__);
    int result = -1;
    try {
        result = Dispatch(rsp, req);
    } catch (const std::exception& e) {
        Log()->Log("CBusiMgr::HandleReq", __LINE__, E_ERROR, 0, "处理请求[%s]出现异常: %s", req->trans_code.c_str(),
                   e.what());
        // The handler may have set a code before it threw. Clearing it makes the check below
        // replace the half-made answer with the time-out answer.
        rsp->code.clear();
        result = -1;
    } catch (...) {
        Log()->Log("CBusiMgr::HandleReq", __LINE__, E_ERROR, 0, "处理请求[%s]出现未知异常", req->trans_code.c_str());
        rsp->code.clear();
        result = -1;
    }
    // This also covers handlers that return -1 without writing an answer, such as Init when the
    // configuration does not load or Authenticate when no session could be made.
    if (rsp->code.empty()) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
    }
    LogResult(*req, *rsp, logNo);
    return result;
}

// The codes tested first are handled by the manager; the rest belong to the node's session. The
// order matters: these tests run before the lookup, so for instance "0001" and "0003" work without
// a session and do not create one.
int CBusiMgr::Dispatch(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    const std::string& code = req->trans_code;
    if (code == "0001") {
        return Init(rsp, req);
    }
    if (code == "0003") {
        Clear();
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kSuccess, ApiAnswer::kMsgSuccess);
        return 0;
    }
    if (code == "0005") {
        return Decode(rsp, req);
    }
    if (code == "8006") {
        return Authenticate(rsp, req);
    }
    if (code == "8002") {
        return Logout(rsp, req);
    }
    if (code == "8001") {
        CKVBase fields;
        fields.Parse(req->body);
        const std::string operFlag = fields.GetValue("oper_flag");
        // Only a missing flag or "1" makes "8001" a login through the manager. With another value
        // the request falls through to the session like an ordinary one.
        if (operFlag.empty() || operFlag == "1") {
            return Login(rsp, req);
        }
    }

    SessionPtr session = GetSessionPtr(req->node, false);
    if (session && code == "0002") {
        // With authentication in use, broadcasts need the logged-in state. Without it the session
        // decides for itself.
        if (m_global.UseAuth() && session->GetLoginState() != CApiCpMgrIf::kStateLoggedIn) {
            CAnswerWriter::SetRaw(*rsp, ApiAnswer::kNotAllowed, ApiAnswer::kMsgBrcBeforeLogin);
            return -1;
        }
        return session->HandleBrcLogin(rsp, req);
    }
    if (session) {
        return session->HandleReq(rsp, req);
    }
    Log()->Log("CBusiMgr::HandleReq", __LINE__, E_DEBUG, 0, "%s session为空创建Session", code.c_str());
    // Another thread may have entered a session since the lookup above; then this call returns
    // that one instead of making a second. A session made here is not put under the time-out
    // watch, unlike those from Authenticate and Login.
    session = GetSessionPtr(req->node, true);
    if (!session) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kNoMemory, ApiAnswer::kMsgNoMemory);
        return -1;
    }
    return session->HandleNewSessionReq(rsp, req);
}

int CBusiMgr::Init(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    // Held until the function ends, so requests that need the table wait until the set-up has
    // succeeded or failed. m_initialised is set near the end, which lets the host send "0001"
    // again after a failure.
    CMutexGuard guard(&m_tableLock);
    CKVBase fields;
    fields.Parse(req->body);
    if (m_initialised) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kAlreadyInit, ApiAnswer::kMsgAlreadyInit);
        return 0;
    }
    Log()->Log("CBusiMgr::Init", __LINE__, E_DEBUG, 0, "_SERVER_VER_NORMAL");

    // This must come before the configuration is loaded: kCfgFile is a relative name, so the
    // current directory decides which file is read. The outcome goes to standard output because
    // the logger is not set up yet.
    if (fields.GetValue("cur_dir") == "1") {
        const std::string dir = CPlatform::ProgramDir();
        if (chdir(dir.c_str()) != 0) {
            CStartupOutput::WriteStdout("切换当前目录失败: " + dir);
        } else {
            CStartupOutput::WriteStdout(dir);
        }
    }
    // Clear releases the configuration, so a "0001" that follows a failed one and a "0003" has to
    // make it anew.
    if (!m_cfg) {
        m_cfg.reset(new CConfigImpl());
    }
    if (m_cfg->Load(kCfgFile, false) != 0) {
        CStartupOutput::WriteStdout("Log Config File failure!");
        return -1;
    }
    m_global.Init(m_cfg.get());
    m_comGlobal.Init(m_cfg.get());
    TimerMgr()->Init(1);
    if (TimerMgr()->Start() != 0) {
        CStartupOutput::WriteStdout("启动定时器失败");
        return -1;
    }
    m_timerMgrStarted = true;

    // A "0001" sent again after a failure keeps the logger it already
    // started: configuring it twice would write every line twice.
    if (!CLogger::Instance()->IsStarted() && StartLogger(rsp) != 0) {
        return -1;
    }
    // HandleReq logged a first "0001" before the logger was started; it is logged again now that
    // the logger runs.
    LogRequest(*req, std::string(), "CBusiMgr::Init", __LINE__);

    // Only "0" turns authentication off; a missing field or another value leaves it on, and then
    // ip_info must yield at least one server.
    m_global.SetUseAuth(fields.GetValue("use_auth") != "0");
    if (m_global.UseAuth()) {
        ServerList servers;
        ParseColonPairs(fields.GetValue("ip_info"), servers);
        m_authServers = servers;
        if (m_authServers.empty()) {
            CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadServer, ApiAnswer::kMsgBadServerInfo);
            return -1;
        }
    }

    m_proxy.proxy_type = StrToInt(fields.GetValue("proxy_type"), 10);
    m_proxy.proxy_ip = fields.GetValue("proxy_ip");
    m_proxy.proxy_port = StrToInt(fields.GetValue("proxy_port"), 10);
    m_proxy.proxy_user = fields.GetValue("proxy_user");
    m_proxy.proxy_password = fields.GetValue("proxy_password");

    if (fields.GetValue("psw_enc") == "1") {
        m_hashPassword = false;
    }
    const std::string encryptMode = fields.GetValue("encrypt_mode");
    // A missing field keeps the mode that m_global already has.
    if (!encryptMode.empty()) {
        m_global.SetEncryptMode(encryptMode);
    }

    {
        CMutexGuard seqGuard(&m_headSeqLock);
        const std::string rootId = fields.GetValue("root_id");
        const std::string seqNo = fields.GetValue("seq_no");
        // root_id wins when both fields are given, and seq_no counts only without it. The last
        // argument differs between the three cases, so the calls cannot be merged into one with a
        // chosen text.
        if (!rootId.empty()) {
            m_headSeq.Init(kSeqLength, kSeqRadix, true, rootId, 2);
        } else if (!seqNo.empty()) {
            m_headSeq.Init(kSeqLength, kSeqRadix, true, seqNo, 1);
        } else {
            m_headSeq.Init(kSeqLength, kSeqRadix, true, "", 0);
        }
    }

    if (StartHelpers() != 0) {
        return -1;
    }

    std::string value;
    m_cfg->GetProperty("print_req_seq", value);
    m_printReqSeq = value == "1";
    if (fields.GetValue("return_com") == "1") {
        m_global.SetReturnCom(true);
    }
    if (fields.GetValue("is_offline") == "1") {
        m_global.SetOffline(true);
    }
    CConfig* brcMon = m_cfg->GetSubCfg("BRCMON");
    if (brcMon != nullptr && !brcMon->IsEmpty()) {
        // The monitor starts while the table lock is still held, so a re-login it asks for through
        // ReLoginBrc waits until this function has returned.
        CBrcMonitor::Instance()->Init(brcMon, this);
        CBrcMonitor::Instance()->Start();
    }

    m_initialised = true;
    CAnswerWriter::SetMsg(*rsp, ApiAnswer::kSuccess, ApiAnswer::kMsgInitSuccess);
    Log()->Log("CBusiMgr::Init", __LINE__, E_APPINFO, 0, "%s%s%s%s", "初始化成功，程序版本：", "通用版", " MA",
               " _SERVER_VER_NORMAL");
    Log()->Log("CBusiMgr::Init", __LINE__, E_APPINFO, 0, "当前运行业务版本：公共版");
    Log()->Log("CBusiMgr::Init", __LINE__, E_APPINFO, 0, "支持10档行情");
    return 0;
}

// Both ways of failing give the same answer, "API00004", and report to standard output, as there
// is no running log to write to.
int CBusiMgr::StartLogger(PACKET_INFO_RSP* rsp)
{
    if (CLogger::Instance()->Init(m_cfg->GetSubCfg("logger")) != 0) {
        CStartupOutput::WriteStdout("初始化日志失败");
    } else if (CLogger::Instance()->Start() != 0) {
        CStartupOutput::WriteStdout(ApiAnswer::kMsgLogStartFailed);
    } else {
        return 0;
    }
    CStartupOutput::WriteStdout(ApiAnswer::kMsgLogStartFailed);
    CAnswerWriter::SetMsg(*rsp, ApiAnswer::kLogStartFailed, ApiAnswer::kMsgLogStartFailed);
    return -1;
}

int CBusiMgr::StartHelpers()
{
    // Started before the timer is registered, because the timer's checks post to this thread.
    if (m_clearThread.Start() != 0) {
        return Log()->Log("CBusiMgr::Init", __LINE__, E_ERROR, -1, "启动清理线程失败");
    }
    std::string value;
    m_cfg->GetProperty("session_timeout", value);
    const int timeout = StrToInt(value, 10);
    // A negative setting means no time-out watch, 0 takes the default, and a positive one is used
    // as milliseconds: -1 registers no timer, 30000 lets a session wait 30 seconds for its login.
    if (timeout < 0) {
        Log()->Log("CBusiMgr::Init", __LINE__, E_APPINFO, 0, "不启动连接监控定时器");
        return 0;
    }
    m_checkTimer.SetTimeout(timeout == 0 ? kDefaultSessionTimeoutMs : static_cast<unsigned>(timeout));
    // A "0001" repeated after a later step failed finds the timer registered; it then changes the
    // time-out above but does not register a second timer.
    if (!m_checkTimerRegistered) {
        if (TimerMgr()->CreateTimer(&m_checkTimer, 1, kCheckTimerName) != 0) {
            return Log()->Log("CBusiMgr::Init", __LINE__, E_ERROR, -1, "启动连接监控定时器失败");
        }
        m_checkTimerRegistered = true;
    }
    Log()->Log("CBusiMgr::Init", __LINE__, E_APPINFO, 0, "启动连接监控定时器");
    return 0;
}

void CBusiMgr::Clear()
{
    // First the monitor: a re-login it still runs would reach the sessions
    // cleared below and could start the timer thread again.
    CBrcMonitor::Instance()->StopFor(this);
    Log()->Log("CBusiMgr::Clear", __LINE__, E_APPINFO, 0, "End %s begin", "TimerMgr");
    if (m_checkTimerRegistered) {
        TimerMgr()->DestroyTimer(&m_checkTimer, kCheckTimerName);
        m_checkTimerRegistered = false;
    }
    if (m_timerMgrStarted) {
        StopTimerMgr();
        m_timerMgrStarted = false;
    }
    Log()->Log("CBusiMgr::Clear", __LINE__, E_APPINFO, 0, "End %s finish", "TimerMgr");
    m_clearThread.Stop();
    // Joined before the table lock is taken below. ProcessItem takes that lock in ForgetSession,
    // so waiting for the thread while holding it would deadlock.
    m_clearThread.Join();

    std::map<std::string, SessionPtr> sessions;
    {
        CMutexGuard guard(&m_tableLock);
        // The table is emptied in one step under the lock and the sessions are cleared outside it,
        // so lookups in the meantime find no session instead of waiting for the links to close.
        sessions.swap(m_sessions);
        m_cfg.reset();
    }
    for (auto& entry : sessions) {
        m_checkTimer.RemoveSession(entry.second.get());
        entry.second->Clear();
    }
}

// An org_str of "a%23b" decodes to "a#b" and is refused with "API00010". A missing org_str returns
// 0, and the refusal shows in the code "API00024" alone.
int CBusiMgr::Decode(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CKVBase fields;
    fields.Parse(req->body);
    const std::string orgStr = fields.GetValue("org_str");
    if (orgStr.empty()) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kNoOrgStr, ApiAnswer::kMsgNoOrgStr);
        return 0;
    }
    CKVBase answer;
    // A decoded "#" would end the field early in the answer: the text is
    // refused rather than answered as a success without it.
    if (answer.SetField("plain_str", UrlDecode(orgStr)) != 0) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgPlainHasSeparator);
        return Log()->Log("CBusiMgr::Decode", __LINE__, E_ERROR, -1, "org_str解码后含有分隔符#");
    }
    CAnswerWriter::SetFields(*rsp, ApiAnswer::kSuccess, ApiAnswer::kMsgSuccess, answer);
    return 0;
}

// Reuses the node's session if there is one. The table lock is held through the whole exchange, so
// two authentications of one node cannot overlap, but lookups for other nodes wait as well.
int CBusiMgr::Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CMutexGuard guard(&m_tableLock);
    SessionPtr session = FindUnlock(req->node);
    if (!session) {
        session = CreateSession(req->node);
        if (!session) {
            return -1;
        }
    }
    const int result = session->Authenticate(rsp, req);
    // Success takes both a zero result and the success code; one without the other drops the
    // session.
    if (result != 0 || rsp->code != ApiAnswer::kSuccess) {
        // RemoveSession takes the table lock again on this thread, so the mutex has to be
        // re-entrant. A session just made is not in the table yet; for it the call merely posts
        // the clearing.
        RemoveSession(req->node, session);
        return Log()->Log("CBusiMgr::Authenticate", __LINE__, E_APPINFO, -1, "session[%s] 认证失败", req->node.c_str());
    }
    AddSessionUnlock(req->node, session);
    // From here the session has the configured time-out to reach the logged-in state before the
    // timer removes it.
    m_checkTimer.AddSession(session);
    Log()->Log("CBusiMgr::Authenticate", __LINE__, E_APPINFO, 0, "session[%s] 认证成功", req->node.c_str());
    return 0;
}

// Without authentication each login starts on a fresh session that takes the node's place in the
// table. With it, the session that Authenticate entered is looked up and used.
int CBusiMgr::Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (!m_global.UseAuth()) {
        // Made before the table lock is taken, so lookups do not wait for the session's Init.
        SessionPtr fresh = CreateSession(req->node);
        if (!fresh) {
            return -1;
        }
        SessionPtr replaced;
        {
            CMutexGuard guard(&m_tableLock);
            replaced = FindUnlock(req->node);
            AddSessionUnlock(req->node, fresh);
        }
        // The session this login replaces is cleared as a logout would.
        if (replaced) {
            m_checkTimer.RemoveSession(replaced.get());
            m_clearThread.Post(replaced);
        }
        m_checkTimer.AddSession(fresh);
    }
    SessionPtr session = GetSessionPtr(req->node, false);
    if (!session) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kNoSession, ApiAnswer::kMsgNoSessionLogin);
        return -1;
    }
    // A logged-in session answers a second login itself ("API00019" and it
    // stays logged in); only sessions short of authentication are refused here.
    const int state = session->GetLoginState();
    if (m_global.UseAuth() && state != CApiCpMgrIf::kStateAuthed && state != CApiCpMgrIf::kStateLoggedIn) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kNotAllowed, ApiAnswer::kMsgLoginBeforeAuth);
        return -1;
    }
    // Runs without the table lock, unlike Authenticate and Logout, so a slow login does not hold
    // up requests of other nodes.
    const int result = session->Login(rsp, req);
    if (result != 0 || rsp->code != ApiAnswer::kSuccess) {
        // "API00019" means the session was logged in before this request, so it must stay in the
        // table. After other failures it is removed and the host has to begin again.
        if (rsp->code != ApiAnswer::kAlreadyLoggedIn) {
            RemoveSession(req->node, session);
        }
        return Log()->Log("CBusiMgr::Login", __LINE__, E_APPINFO, -1, "session[%s]登录失败", req->node.c_str());
    }
    Log()->Log("CBusiMgr::Login", __LINE__, E_APPINFO, 0, "session[%s]登录成功", req->node.c_str());
    return 0;
}

// The lock covers the lookup, the exchange and the removal, so no other thread can replace the
// node's session in between. A failed logout leaves the session in the table, where the host can
// try again.
int CBusiMgr::Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CMutexGuard guard(&m_tableLock);
    SessionPtr session = FindUnlock(req->node);
    if (!session) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kNoSession, ApiAnswer::kMsgNoSessionLogout);
        return -1;
    }
    const int result = session->Logout(rsp, req);
    if (result == 0 && rsp->code == ApiAnswer::kSuccess) {
        RemoveSession(req->node, session);
        Log()->Log("CBusiMgr::Logout", __LINE__, E_APPINFO, 0, "session[%s]登出成功", req->node.c_str());
        return 0;
    }
    return -1;
}

// ---- session time-out ------------------------------------------------------

void CBusiMgr::CCheckTimer::AddSession(const SessionPtr& session)
{
    CMutexGuard guard(&m_lock);
    // The entry holds a weak reference, so the watch does not keep a session alive. The raw
    // pointer serves for comparison in RemoveSession, and the monotonic time keeps a change of the
    // system clock from expiring sessions.
    m_watch.push_back(Entry{session, session.get(), CPlatform::MonotonicMs()});
}

// Removes all entries of the session and returns how many there were; a session authenticated
// twice has two. An unknown session gives 0.
int CBusiMgr::CCheckTimer::RemoveSession(const CApiCpMgrIf* session)
{
    CMutexGuard guard(&m_lock);
    const size_t before = m_watch.size();
    m_watch.erase(std::remove_if(m_watch.begin(), m_watch.end(),
                                 [session](const Entry& e) { return e.key == session; }),
                  m_watch.end());
    return static_cast<int>(before - m_watch.size());
}

int CBusiMgr::CCheckTimer::TimeOut(const std::string& name, unsigned& interval)
{
    Check(CPlatform::MonotonicMs());
    return 0;
}

void CBusiMgr::CCheckTimer::Check(uint64_t nowMs)
{
    // Expired sessions go to the clearing thread, which takes them out of the
    // session table: this runs on the timer thread, and the table lock is held
    // by "0001" while it sets up timers, so taking it here could deadlock.
    std::vector<SessionPtr> expired;
    {
        CMutexGuard guard(&m_lock);
        auto it = m_watch.begin();
        while (it != m_watch.end()) {
            SessionPtr session = it->session.lock();
            // A released session needs no watching, and a logged-in one leaves the list for good:
            // the time-out limits the wait for a login, not idle time afterwards.
            if (!session || session->GetLoginState() == CApiCpMgrIf::kStateLoggedIn) {
                it = m_watch.erase(it);
                continue;
            }
            // The first test guards the unsigned subtraction, which would wrap to a huge value if
            // the entry were newer than nowMs. With a time-out of 30000 and an entry from 1000, a
            // check at 31000 keeps it and one at 31001 expires it.
            if (nowMs > it->addedMs && nowMs - it->addedMs > m_timeoutMs) {
                Log()->Log("CBusiMgr::CCheckTimer::TimeOut", __LINE__, E_APPINFO, 0,
                           "session[%s]超时，将执行清理 当前登录状态[%d]", session->GetNodeName().c_str(),
                           session->GetLoginState());
                expired.push_back(session);
                it = m_watch.erase(it);
                continue;
            }
            ++it;
        }
    }
    // Posted after m_lock is released, since the clearing thread takes that lock in RemoveSession.
    // The strong references in expired keep the sessions alive until then.
    for (const SessionPtr& session : expired) {
        m_owner->ClearThread().Post(session);
    }
}

// ---- clearing thread -------------------------------------------------------

CBusiMgr::CClearThread::~CClearThread()
{
    // The thread is ended here, while this class's ProcessItem and m_owner still exist for an item
    // in progress.
    Stop();
    Join();
}

void CBusiMgr::CClearThread::ProcessItem(SessionPtr& session)
{
    if (!session) {
        return;
    }
    // Taken out of the table first, so new requests no longer find the session while its links are
    // being closed; then out of the watch, so the timer does not post it again.
    m_owner->ForgetSession(session);
    m_owner->CheckTimer().RemoveSession(session.get());
    m_owner->HandleClearSession(session);
    // The last reference may be a request still running on the session; the
    // session is released when that request ends.
    session.reset();
}
