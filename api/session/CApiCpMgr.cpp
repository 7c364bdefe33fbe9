/*
 * Runs one session with the trading servers: authentication, login, requests, logout and the
 * delivery of broadcasts to the host. Init builds the link manager, Authenticate stores the
 * session it gets, and Login uses that to open the remaining links; m_loginState records how far
 * this has come. Requests to a server meet in HandlePacketCommon, which stamps the shared head and
 * sends. Broadcasts enter through OnReceive and reach HandleReceivePkt directly or through the
 * queue thread. Requests hold m_useLock shared, while Init and Clear take it exclusively to
 * replace m_linkMgr; where m_sessionLock is needed as well, it is taken first.
 */
#include "api/session/CApiCpMgr.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <shared_mutex>

#include "api/busi/ApiAnswer.h"
#include "api/busi/CAnswerWriter.h"
#include "api/busi/CBusiMgr.h"
#include "api/links/CCommHandler.h"
#include "api/settings/CGlobal.h"
#include "api/settings/CPswDigest.h"
#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/CQtPreHandler.h"
#include "framework/packet/CReqPacket.h"
#include "framework/packet/CRspPacket.h"
#include "api/settings/ProxyInfo.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/util/TextUtil.h"

// The result value is fixed at 0, so callers log first and return their own code in a separate
// statement.
#define SESSION_LOG(func, level, ...) CLogger::Instance()->Log(func, __LINE__, level, 0, __VA_ARGS__)

namespace {

const char* const kApiVersion = "4.0.2";
const char* const kLoginServerCode = "M006";

// Fields of the login answer that only a host asking for complete answers gets.
const char* const kLoginAnswerExtras[] = {
    "oper_flag", "check_code", "member_id", "member_name", "sys_date", "exch_time", "version", "m_sys_stat",
    "b_sys_stat", "first_login", "need_change_pwd", "last_www_ip", "exist_login", "comp_stat",
    "auto_entry_menu_id", "more_login_msg", "alm_menu_info", "alm_cust_type_id", "alm_take_man_list",
    "alm_role_list", "alm_code_table_list", "alm_prod_code_list", "alm_variety_list", "alm_city_code_list",
    "alm_fare_type_list", "alm_query_list", "alm_report_list", "alm_noread_bulletin_list", "five_login_info",
    "flow_control", "grade_id", "branch_name"};

// Texts of this file are kept in UTF-8; on the wire they are GBK.
std::string Gbk(const char* utf8)
{
    return CAnswerWriter::Gbk(utf8);
}

// Resolves the machine's own host name and returns the first IPv4 address found, or an empty
// string when either step fails. Where the hosts file maps the name to loopback, that is the
// address returned.
std::string LocalIpv4()
{
    char host[256] = {0};
    // One byte is held back so that a truncated host name still ends in a zero.
    if (gethostname(host, sizeof host - 1) != 0)
        return std::string();
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr)
        return std::string();
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(res);
    return text;
}

} // namespace

CApiCpMgr::CApiCpMgr() : m_config(new CConfigImpl())
{
    // Cleared bytewise here and in Init, so TRADE_HEAD has to remain a plain structure without
    // members that need a constructor.
    std::memset(&m_head, 0, sizeof m_head);
}

CApiCpMgr::~CApiCpMgr()
{
    // Joins the queue thread while the members it works on still exist.
    Clear();
}

// ---------------------------------------------------------------------------
// Set-up and small helpers

int CApiCpMgr::Init(const PROXY_INFO& proxy, CBusiMgr* mgr, CConfig* busiCfg)
{
    // May be null: password hashing then counts as on, the sequence number is fixed at "00000001"
    // and there are no authentication servers to try.
    m_pMain = mgr;
    // The session's own tree holds the library's settings: a copy of what the
    // business manager loaded, so that no second read of the file (from a
    // current directory that may have changed) can fail.
    if (busiCfg != nullptr && !busiCfg->IsEmpty()) {
        m_config->CopyFrom("", busiCfg);
    } else if (m_config->Load("Api.cfg", false) != 0) {
        std::printf("Log Config File failure!\n");
        return -1;
    }
    CCommHandler* linkMgr = new (std::nothrow) CCommHandler();
    if (linkMgr == nullptr) {
        SESSION_LOG("CApiCpMgr::Init", E_CRITICAL, "%s", "分配内存失败");
        return -1;
    }
    linkMgr->SetLinkConfig(m_config.get());
    linkMgr->SetProxy(proxy);
    {
        // Fields that the login does not fill are set to blanks of their full width, as with the
        // 12 of the branch id, rather than left as zero bytes.
        CMutexGuard g(&m_headLock);
        std::memset(&m_head, 0, sizeof m_head);
        m_head.SetMsgFlag("1");
        m_head.SetMsgType("1");
        m_head.SetTermType("03");
        m_head.SetUserType("2 ");
        m_head.SetReserved1("    ");
        m_head.SetBranchId(std::string(12, ' '));
        m_head.SetReserved2(std::string(10, ' '));
        m_head.SetReserved3(std::string(10, ' '));
    }
    linkMgr->AddReceiver(this);
    {
        // Taken only once the manager is fully set up. The exclusive lock waits for running
        // requests, and a manager from an earlier Init is destroyed here, when no request can
        // still be using it.
        std::unique_lock<std::shared_timed_mutex> use(m_useLock);
        m_linkMgr.reset(linkMgr);
    }
    // Set last, because Authenticate accepts a session in this state and needs the link manager to
    // be there.
    m_loginState = kStateInit;
    return 0;
}

std::string CApiCpMgr::GetNodeName() const
{
    // Returns a copy, since a request on another thread may change the name at any time.
    CMutexGuard g(&m_nameLock);
    return m_nodeName;
}

void CApiCpMgr::SetNodeName(const std::string& node)
{
    CMutexGuard g(&m_nameLock);
    m_nodeName = node;
}

TRADE_HEAD CApiCpMgr::GetHead()
{
    CMutexGuard g(&m_headLock);
    return m_head;
}

CConfig* CApiCpMgr::GetConfig()
{
    // The tree is created in the constructor and filled in place by Init, so the pointer holds
    // until the session is destroyed. The session keeps ownership.
    return m_config.get();
}

std::string CApiCpMgr::GetStored(const std::string& key)
{
    // Authenticate, Login and Logout hold this lock during their exchange with the server, so a
    // call here can wait as long as they do.
    CMutexGuard g(&m_sessionLock);
    return m_loginStore.GetValue(key);
}

int CApiCpMgr::SetCallback(BroadcastCallbackFun cb)
{
    // Null is refused and leaves the earlier callback in place, so a callback can be replaced but
    // not removed.
    if (cb == nullptr)
        return -1;
    m_callback = cb;
    return 0;
}

bool CApiCpMgr::IsHashPassword() const
{
    return m_pMain == nullptr || m_pMain->IsHashPassword();
}

bool CApiCpMgr::IsSm3Mode()
{
    return CGlobal::Instance().EncryptMode() == "C";
}

PACKET_ROUTE_INFO CApiCpMgr::RouteOf(const PACKET_INFO_REQ* req)
{
    PACKET_ROUTE_INFO route;
    route.trans_code = req->trans_code;
    route.link_id = req->link_id;
    route.timeout_s = req->timeout_s;
    // The deadline is fixed once per request and travels with the route. Several servers tried in
    // turn share it: of 30 seconds, a first attempt that takes 20 leaves 10 for the others.
    route.deadline = CDeadline(req->timeout_s);
    route.has_deadline = true;
    return route;
}

void CApiCpMgr::WriteAnswer(PACKET_INFO_RSP* rsp, const CRspPacket& answer, bool fromFields)
{
    // With fromFields false the body is handed over as text, which is what HandleCommonReq needs
    // for an answer that was not split into fields.
    answer.ToRspInfo(*rsp, fromFields);
}

// ---------------------------------------------------------------------------
// Login protocol

int CApiCpMgr::PrepareLoginFields(CRspPacket& answer, CTradePkt& request)
{
    // All checks come before the first write, so a return of -2 leaves the head and m_loginStore
    // as they were and the reason in answer.
    const std::string userId = request.GetValue("user_id");
    const std::string userPwd = request.GetValue("user_pwd");
    if (userId.empty() || userPwd.empty()) {
        answer.SetResult(ApiAnswer::kBadField, Gbk(ApiAnswer::kMsgNoUserIdOrPwd));
        return -2;
    }
    const std::string userType = request.GetValue("user_type");
    if (userType != "1" && userType != "2") {
        answer.SetResult(ApiAnswer::kBadField, Gbk(ApiAnswer::kMsgBadUserType));
        return -2;
    }
    const std::string termType = request.GetValue("term_type");
    if (termType.size() != 1 && termType.size() != 2) {
        answer.SetResult(ApiAnswer::kBadField, Gbk(ApiAnswer::kMsgBadTermType));
        return -2;
    }
    {
        // These values go out with every later request, because HandlePacketCommon copies m_head
        // into each one.
        CMutexGuard g(&m_headLock);
        m_head.SetUserType(userType);
        m_head.SetTermType(termType);
        m_head.SetUserId(userId);
        m_head.SetMsgFlag("1");
        m_head.SetMsgType("1");
    }
    // Puts the password forms to be sent into m_loginStore. Authenticate and Login read them from
    // there and do not send the text the host passed in.
    CPswDigest(CGlobal::Instance(), IsHashPassword())
        .PrepareLogin(m_loginStore, userPwd, request.GetValue("random_num"));
    // Kept for Login, which may come in a separate call with a body of its own. Values from an
    // earlier attempt are overwritten.
    for (const char* key : {"user_id", "user_type", "user_id_type", "isSign", "bank_no", "login_ip"})
        m_loginStore.SetField(key, request.GetValue(key));
    return 0;
}

void CApiCpMgr::AddSm3Forms(CTradePkt& request)
{
    // Both conditions are needed; otherwise the request keeps whatever the host put in these two
    // fields.
    if (IsSm3Mode() && IsHashPassword()) {
        request.SetField("ch_user_pwd", m_loginStore.GetValue("ch_user_pwd"));
        request.SetField("random_num", m_loginStore.GetValue("random_num"));
    }
}

// Tries the authentication servers in order until one exchange succeeds, and leaves the last
// attempt's result and answer. With no business manager or an empty list it returns 0 and does not
// touch answer, so the caller has to check the answer code too.
int CApiCpMgr::SendOnAuthServers(CRspPacket& answer, CReqPacket& request, PACKET_ROUTE_INFO& route)
{
    int rc = 0;
    if (m_pMain == nullptr)
        return rc;
    for (const auto& server : m_pMain->AuthServers()) {
        m_linkMgr->OpenInterfaceB1C(server.first, StrToInt(server.second, 10));
        // A fresh packet for each attempt, so that nothing of a failed server's answer mixes with
        // the next one's.
        CRspPacket attempt;
        rc = HandlePacketCommon(attempt, request, route);
        answer = attempt;
        // 0 means that the exchange worked, not that the login was accepted: a server that refuses
        // the user also ends the search.
        if (rc == 0)
            break;
        // A time-out of 0 seconds switches this check off, and the whole list is then tried.
        const CDeadline deadline = route.Deadline();
        if (deadline.TimeoutSeconds() != 0 && deadline.Passed())
            break; // the request's time is used up: no further server
    }
    return rc;
}

// Checks the login data, sends it to the authentication servers and stores the session they grant.
// A failed attempt leaves the state at kStateInit, so the host can try again; after a success a
// second call is refused until Init has run again.
int CApiCpMgr::Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    CMutexGuard g(&m_sessionLock);
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    SetNodeName(req->node);
    if (m_loginState.load() != kStateInit || !m_linkMgr) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kTimeout, ApiAnswer::kMsgAuthBeforeInit);
        return -1;
    }
    CReqPacket request;
    request.Parse(req->body);
    const std::string userId = request.GetValue("user_id");
    if (userId.empty()) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgNoUserId);
        return -1;
    }
    // The user id is checked separately above because the links are given it here, before
    // PrepareLoginFields checks the rest.
    m_linkMgr->SetUserId(userId);
    CRspPacket answer;
    int rc = PrepareLoginFields(answer, request);
    if (rc != 0) {
        WriteAnswer(rsp, answer);
        return rc;
    }
    // Without the links' secrets no session can work: say which are missing
    // now rather than after a time-out.
    const std::vector<std::string> missing = CGlobal::Instance().MissingSecrets();
    if (!missing.empty()) {
        std::string names;
        for (const std::string& key : missing)
            names += (names.empty() ? "" : ",") + key;
        SESSION_LOG("CApiCpMgr::Authenticate", E_ERROR, "Api.cfg lacks %s", names.c_str());
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadServer, std::string(ApiAnswer::kMsgMissingSecrets) + names);
        return -1;
    }
    AddSm3Forms(request);
    // Replaces the password from the host's body with the prepared form.
    request.SetField("user_pwd", m_loginStore.GetValue("user_pwd"));
    request.SetField("oper_flag", "1");
    request.SetField("user_type", GetHead().GetUserType());
    // Applies to this request alone: m_loginStore already holds the login_ip that the host gave,
    // and Login sends that one.
    request.SetField("login_ip", LocalIpv4());
    request.SetField("api_ver", kApiVersion);
    request.SetField("is_api", "api");

    PACKET_ROUTE_INFO route = RouteOf(req);
    rc = SendOnAuthServers(answer, request, route);
    // Both parts count: rc tells whether an exchange took place, the answer code whether the
    // server accepted the user.
    if (rc == 0 && answer.GetRspCode() == ApiAnswer::kSuccess) {
        // The links get the server list and the session before the state changes, since a Login
        // that follows opens the trading link from them.
        CAlmTable servers;
        answer.GetTable("htm_server_list", servers);
        m_linkMgr->SetServerList(servers);
        const std::string sessionId = answer.GetValue("session_id");
        m_linkMgr->SetSession(sessionId, answer.GetValue("session_key"));
        // Login and Logout send this id to identify the session.
        m_loginStore.SetField("session_id", sessionId);
        // A host that asked for complete answers also gets the password form that was sent; others
        // get the message part and none of the session data.
        if (CGlobal::Instance().ReturnCom())
            answer.SetField("user_pwd", request.GetValue("user_pwd"));
        else
            answer.KeepOnlyMsg();
        WriteAnswer(rsp, answer);
        m_loginState = kStateAuthed;
    } else {
        // rc can still be 0 here, when the server answered but refused, so the host has to look at
        // the answer code.
        answer.KeepOnlyMsg();
        WriteAnswer(rsp, answer);
    }
    return rc;
}

// Logs in on the trading link and starts the broadcast side. With UseAuth, Authenticate must have
// succeeded before; without it, this method checks the login fields itself and can take the
// servers from server_info. A failed exchange or a refusal by the server does not advance the
// state, so the call can be repeated.
int CApiCpMgr::Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    CMutexGuard g(&m_sessionLock);
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    if (!m_linkMgr) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
        return -1;
    }
    CReqPacket request;
    request.Parse(req->body);
    CRspPacket answer;
    const CGlobal& settings = CGlobal::Instance();
    const bool useAuth = settings.UseAuth();
    if (!useAuth) {
        const std::string serverInfo = request.GetValue("server_info");
        if (!serverInfo.empty()) {
            CAlmTable servers;
            servers.Parse(serverInfo);
            // A list without rows ends the login before any link is opened; rsp is left as the
            // caller passed it.
            if (servers.RowCount() == 0) {
                SESSION_LOG("CApiCpMgr::Login", E_ERROR, "解析直连信息失败：%s", serverInfo.c_str());
                return -1;
            }
            m_linkMgr->SetServerList(servers);
            m_loginState = kStateAuthed;
        }
        if (PrepareLoginFields(answer, request) != 0) {
            WriteAnswer(rsp, answer);
            return -1;
        }
        SetNodeName(req->node);
    }
    // Read after the direct branch, which may just have set it. Without UseAuth a session that is
    // merely initialised may go on; one that is logged in is refused.
    const int state = m_loginState.load();
    if (state != kStateAuthed) {
        if (state == kStateLoggedIn) {
            CAnswerWriter::SetMsg(*rsp, ApiAnswer::kAlreadyLoggedIn, ApiAnswer::kMsgAlreadyLoggedIn);
            return -1;
        }
        if (useAuth) {
            CAnswerWriter::SetMsgState(*rsp, ApiAnswer::kNotAllowed, ApiAnswer::kFmtLoginBeforeAuthState, state);
            return -1;
        }
    }
    // Opened here, although HandlePacketCommon would open it too, because that road ignores the
    // result and this one can report a bad address at once.
    if (EnsureTradingLink() != 0) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadServer, ApiAnswer::kMsgBadTradeAddress);
        return -1;
    }
    // Here and for ver_num the host's own value wins and the default fills a gap; the other fields
    // are overwritten.
    if (request.GetValue("oper_flag").empty())
        request.SetField("oper_flag", "1");
    request.SetField("user_type", GetHead().GetUserType());
    request.SetField("is_down_para", "0");
    request.SetField("isSign", "0");
    // Taken from the store and not from this call's body, so the login uses the same user,
    // password form and session that were prepared before.
    for (const char* key : {"user_id", "user_pwd", "bank_no", "user_id_type", "login_ip", "session_id"})
        request.SetField(key, m_loginStore.GetValue(key));
    request.SetField("login_server_code", kLoginServerCode);
    AddSm3Forms(request);
    if (request.GetValue("ver_num").empty())
        request.SetField("ver_num", kApiVersion);
    request.SetField("api_ver", kApiVersion);

    PACKET_ROUTE_INFO route = RouteOf(req);
    const int rc = HandlePacketCommon(answer, request, route);
    if (rc != 0) {
        WriteAnswer(rsp, answer);
        return rc;
    }
    // The exchange worked but the server refused: rc is 0, and the answer code carries the
    // refusal.
    if (answer.GetRspCode() != ApiAnswer::kSuccess) {
        WriteAnswer(rsp, answer);
        return rc;
    }
    // Decides in MayDeliver whether packets of the public stream reach the host; other broadcasts
    // do not depend on it.
    m_wantQuote = request.GetValue("rec_qt") == "1";
    // The server's form of the user id replaces the one typed in. The broadcast settings below and
    // Logout use it.
    m_loginStore.SetField("user_id", answer.GetValue("user_id"));
    {
        CMutexGuard h(&m_headLock);
        m_head.SetBranchId(answer.GetValue("branch_id"));
    }
    m_linkMgr->OpenInterfaceB3C();
    m_linkMgr->OpenInterfaceB4C();
    // The thread is started before the state changes, because OnReceive begins to queue packets as
    // soon as the session counts as logged in.
    if (settings.IsBrcUseThread()) {
        m_pktReciver.SetOwner(this);
        m_pktReciver.Start();
    }
    // The broadcast link is opened with this tree, so the values have to be in place first. The
    // property "user_type" takes the stored user_id_type, not the user type of the head.
    m_config->SetProperty("user_type", m_loginStore.GetValue("user_id_type"));
    m_config->SetProperty("user_id", m_loginStore.GetValue("user_id"));
    m_config->SetProperty("user_pwd", m_loginStore.GetValue("user_pwd"));
    m_config->SetProperty("term_type", GetHead().GetTermType());
    m_config->SetProperty("write_quote", request.GetValue("write_quote"));
    m_config->SetProperty("local_session_id", GetNodeName());
    // Logged in before the broadcast link opens, so that its first "ConState"
    // reaches the host; no broadcast can arrive before this point.
    m_loginState = kStateLoggedIn;
    // Without the field the broadcast link is opened. With a value other than "1" it stays closed
    // until HandleBrcLogin opens it.
    std::string loginBrc = request.GetValue("login_brc");
    if (loginBrc.empty())
        loginBrc = "1";
    if (loginBrc == "1")
        OpenBroadcastLink();
    if (!settings.ReturnCom())
        for (const char* key : kLoginAnswerExtras)
            answer.RemoveField(key);
    WriteAnswer(rsp, answer);
    m_linkMgr->NotifyServerChange();
    return rc;
}

// Ends the session at the server. On success the state goes to kStateNew, from where broadcasts
// are dropped and Authenticate needs a new Init; the links themselves stay until Clear. On failure
// the session remains logged in.
int CApiCpMgr::Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    CMutexGuard g(&m_sessionLock);
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    const int state = m_loginState.load();
    if (state != kStateLoggedIn || !m_linkMgr) {
        CAnswerWriter::SetMsgState(*rsp, ApiAnswer::kNotLoggedIn, ApiAnswer::kFmtNotLoggedIn, state);
        return -1;
    }
    // Built from stored values alone: of the host's request only the routing data is used, and its
    // body is ignored.
    CReqPacket request;
    request.SetField("oper_flag", "1");
    request.SetField("user_type", "1");
    request.SetField("user_id", m_loginStore.GetValue("user_id"));
    request.SetField("session_id", m_loginStore.GetValue("session_id"));
    PACKET_ROUTE_INFO route = RouteOf(req);
    CRspPacket answer;
    const int rc = HandlePacketCommon(answer, request, route);
    if (rc == 0 && answer.GetRspCode() == ApiAnswer::kSuccess) {
        m_loginState = kStateNew;
        WriteAnswer(rsp, answer);
    } else {
        // A failed logout reports the code without a body.
        rsp->code = answer.GetRspCode();
        rsp->body.clear();
    }
    return rc;
}

// ---------------------------------------------------------------------------
// The send road

int CApiCpMgr::EnsureTradingLink()
{
    // Check and opening form one step under this lock, so that two requests arriving together do
    // not both open the link. Returns 0 when it is already there.
    CMutexGuard g(&m_linkOpenLock);
    if (m_linkMgr->GetConnectPoint(2) != nullptr)
        return 0;
    return m_linkMgr->OpenInterfaceB2C();
}

void CApiCpMgr::SetLocalResult(CRspPacket& answer, const char* code, const char* message)
{
    // Fields of an answer decoded earlier must not remain beside a result made here.
    answer.ClearFields();
    answer.SetResult(code, Gbk(message));
    // Readable both as fields and as a raw answer (the common road).
    answer.BuildBody();
}

// Changes the head for later requests and answers locally; nothing is sent. Fields absent from the
// request leave their head values unchanged.
int CApiCpMgr::HandleSetHead(CRspPacket& answer, CReqPacket& request)
{
    {
        CMutexGuard g(&m_headLock);
        std::string value;
        if (request.GetField("term_type", value) == 0)
            m_head.SetTermType(value);
        if (request.GetField("user_type", value) == 0)
            m_head.SetUserType(value);
        if (request.GetField("user_id", value) == 0) {
            m_head.SetUserId(value);
            // The settings tree is kept in step, because the broadcast link is opened with it.
            m_config->SetProperty("user_id", value);
        }
        if (request.GetField("msg_flag", value) == 0)
            m_head.SetMsgFlag(value);
        if (request.GetField("msg_type", value) == 0)
            m_head.SetMsgType(value);
    }
    SetLocalResult(answer, ApiAnswer::kSuccess, "设置参数成功");
    return 0;
}

// The one road to the servers; callers hold m_useLock shared. Returns 0 with a decoded answer, -1
// when the result was made here, or the link manager's own code, as HandleNewSessionReq needs to
// tell failures apart. In that last case answer is left as it came in.
int CApiCpMgr::HandlePacketCommon(CRspPacket& answer, CReqPacket& request, PACKET_ROUTE_INFO& route)
{
    if (route.trans_code == "0004") {
        // A common request arrives as raw text and has to be split before the command can be
        // looked up. The command is handled ahead of the link check because it needs no link.
        if (!request.UsesFields())
            request.ParseRawBody();
        if (request.GetValue("api_innner_cmd") == "set_head")
            return HandleSetHead(answer, request);
    }
    if (!m_linkMgr) {
        answer.SetRspCode(ApiAnswer::kTimeout);
        answer.SetText(Gbk(ApiAnswer::kTimeoutBody));
        return -1;
    }
    {
        // Code and sequence number are set and the head is copied under one lock, so that parallel
        // requests cannot send each other's values.
        CMutexGuard g(&m_headLock);
        m_head.SetTransCode(route.trans_code);
        m_head.SetSeqNo(m_pMain != nullptr ? m_pMain->NextSeqNo() : std::string("00000001"));
        request.SetHead(m_head);
    }
    if (route.link_id == 2)
        EnsureTradingLink(); // a failure surfaces in the send
    // Built after SetHead, as the text includes the head.
    const std::string text = request.BuildText();
    std::string answerText;
    const int rc = m_linkMgr->HandlePacketCommon(answerText, text, route);
    // No link serves this route. The host gets a readable answer, and the special code becomes -1.
    if (rc == -3) {
        SetLocalResult(answer, ApiAnswer::kNoInterface, ApiAnswer::kMsgNoInterface);
        return -1;
    }
    if (rc != 0)
        return rc;
    // With parse_body false the answer stays a raw body for the host.
    if (answer.Decode(answerText, route.parse_body) != 0) {
        SESSION_LOG("CApiCpMgr::HandlePacketCommon", E_ERROR, "%s", "报文解析错误");
        SetLocalResult(answer, ApiAnswer::kBadAnswer, ApiAnswer::kMsgBadAnswer);
        return -1;
    }
    return 0;
}

// Ends delivery and releases the links. A second call finds no link manager, logs that and still
// returns 0. The login state is not changed; requests are stopped by the absent m_linkMgr.
int CApiCpMgr::Clear()
{
    CMutexGuard g(&m_sessionLock);
    // No delivery after this: the queue thread is joined before the links go.
    m_pktReciver.StopAndJoin();
    // Taken after the join: a callback on the queue thread may send a request, which needs this
    // lock shared, and a join under the exclusive lock would then never end. It also waits for
    // requests that are still running.
    std::unique_lock<std::shared_timed_mutex> use(m_useLock);
    if (m_linkMgr) {
        m_linkMgr->Clear();
        m_linkMgr.reset();
    } else {
        SESSION_LOG("CApiCpMgr::Clear", E_DEBUG, "%s", "session has been cleaned up or not initialized");
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Broadcast delivery

bool CApiCpMgr::MayDeliver(int loginState, bool wantQuote, bool publicStream)
{
    // For a logged-in session, packets outside the public stream pass whatever wantQuote says;
    // public ones pass when it is set.
    return loginState == kStateLoggedIn && (wantQuote || !publicStream);
}

int CApiCpMgr::OnReceive(const CBroadcastPacket& packet)
{
    // A packet that arrives before the login succeeded is not queued but
    // handled at once, where it is dropped: it must not reach the host once
    // the login has come through.
    if (m_loginState.load() == kStateLoggedIn && CGlobal::Instance().IsBrcUseThread()) {
        m_pktReciver.Post(packet);
        return 0;
    }
    // The caller's packet is const, while HandleReceivePkt may change what it gets, so it works on
    // a copy.
    CBroadcastPacket copy(packet);
    HandleReceivePkt(copy);
    return 0;
}

// Passes one broadcast to the host, or drops it. Runs on the queue thread or on the thread that
// received the packet, depending on the settings and the login state.
void CApiCpMgr::HandleReceivePkt(CBroadcastPacket& packet)
{
    const CGlobal& settings = CGlobal::Instance();
    const bool debug = settings.PrintBrcDebug();
    // Checked again although OnReceive looked at it: a logout may have come while the packet was
    // waiting in the queue.
    const int state = m_loginState.load();
    const std::string node = GetNodeName();
    if (debug)
        SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_PROINFO, "rec %s", packet.JoinFields().c_str());
    if (state != kStateLoggedIn) {
        if (debug)
            SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_DEBUG, "节点[%s]未登录成功[%d]，不下发广播[%s]", node.c_str(),
                        state, packet.JoinFields().c_str());
        return;
    }
    if (!MayDeliver(state, m_wantQuote.load(), packet.IsPublicStream())) {
        if (debug)
            SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_DEBUG, "节点[%s]不下发共有流[%s]", node.c_str(),
                        packet.JoinFields().c_str());
        return;
    }
    // Done before Encode, so that the text for the host contains the prepared values.
    if (packet.IsQuotation())
        CQtPreHandler::PreHandle(packet);
    // Loaded once, so that the pointer tested is the one called, even if SetCallback runs in
    // between. A callback takes precedence over the business manager.
    BroadcastCallbackFun cb = m_callback.load();
    if (debug)
        SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_PROINFO, "call back fun[%p] m_pMain[%p]",
                    reinterpret_cast<void*>(cb), static_cast<void*>(m_pMain));
    if (cb != nullptr) {
        // The packet owns its encoded text and outlives the call.
        int len = 0;
        const char* text = packet.Encode(len);
        if (text == nullptr)
            return;
        if (debug)
            SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_PROINFO, "往节点[%s]下发广播[%s]", node.c_str(), text);
        cb(text, len, node.c_str());
    } else if (m_pMain != nullptr) {
        m_pMain->OnReceiveBrc(packet, node);
    } else if (debug) {
        SESSION_LOG("CApiCpMgr::HandleReceivePkt", E_DEBUG, "节点[%s]m_pMain指针为空[%s]", node.c_str(),
                    packet.JoinFields().c_str());
    }
}

// Without an owner the packet is passed over, though ThreadEntry still counts it as handled.
void CApiCpMgr::CPktReciver::ProcessItem(CBroadcastPacket& packet)
{
    CApiCpMgr* owner = m_owner.load();
    if (owner != nullptr)
        owner->HandleReceivePkt(packet);
}

int CApiCpMgr::OnReceive(CBroadcastPacket&& packet)
{
    // As the borrowing form, but the packet travels on by move.
    if (m_loginState.load() == kStateLoggedIn && CGlobal::Instance().IsBrcUseThread()) {
        // On the direct road below the packet is used in place, without the copy that the const
        // form needs.
        m_pktReciver.Post(std::move(packet));
        return 0;
    }
    HandleReceivePkt(packet);
    return 0;
}

int CApiCpMgr::CPktReciver::Post(const CBroadcastPacket& packet)
{
    return Post(CBroadcastPacket(packet));
}

// Queues one packet and, in return, takes back the packets the thread has finished with. Returns
// -1 after a stop, leaving the packet with the caller.
int CApiCpMgr::CPktReciver::Post(CBroadcastPacket&& packet)
{
    // Emptied under the lock in exchange for m_done, with the room it has
    // kept, so that neither list grows afresh for every batch.
    thread_local std::vector<CBroadcastPacket> done;
    m_queue.Lock();
    if (m_stop.load()) {
        m_queue.Unlock();
        return -1; // stopped: it could never be delivered
    }
    m_pending.push_back(std::move(packet));
    // Only a thread waiting on the empty queue needs a signal; it takes the
    // whole queue under this lock, so a packet added meanwhile is seen
    // without one.
    const bool wake = m_waiting;
    // Cleared with the signal decision, so that further posts do not signal again before the
    // thread next waits.
    m_waiting = false;
    done.swap(m_done);
    m_queue.Unlock();
    // Signalled after the lock is released: woken while the lock is still
    // held, the thread would only wait again for it.
    if (wake)
        m_queue.Signal();
    // Recycled outside the lock and on the posting thread, so the queue thread is not held up by
    // it.
    for (CBroadcastPacket& handled : done)
        CBroadcastPacket::Recycle(std::move(handled));
    done.clear();
    return 0;
}

// Takes the whole queue at once and delivers it in order without holding the lock, so posting goes
// on during slow callbacks. After a stop, packets not yet delivered are discarded.
int CApiCpMgr::CPktReciver::ThreadEntry()
{
    std::vector<CBroadcastPacket> batch;
    while (!m_stop.load()) {
        m_queue.Lock();
        // Tested again after each wake-up, because a wait can end without a packet, and because a
        // stop also has to end it.
        while (m_pending.empty() && !m_stop.load()) {
            m_waiting = true;
            m_queue.Wait();
        }
        // The wait may have ended without a post, in which case the flag would still be set.
        m_waiting = false;
        if (m_stop.load()) {
            m_queue.Unlock();
            break;
        }
        // The batch's list, emptied last round, becomes the queue: the two
        // lists take turns without growing again.
        batch.swap(m_pending);
        m_queue.Unlock();
        size_t handled = 0;
        for (CBroadcastPacket& packet : batch) {
            // Looked at between packets, so a stop waits for at most the delivery in progress.
            if (m_stop.load())
                break;
            ProcessItem(packet);
            ++handled;
        }
        // Every delivered packet goes back, however many: released here,
        // memory the posting thread allocated would meet that thread's
        // allocations on the allocator's lock.
        m_queue.Lock();
        if (m_done.empty() && handled == batch.size()) {
            // The usual case in a busy stream (each post takes m_done):
            // handed back whole, without moving packets under the lock.
            m_done.swap(batch);
        } else {
            // m_done still holds earlier packets, or a stop cut the batch short. Just the handled
            // ones are added: with 2 waiting and 3 of 5 handled, m_done ends with 5.
            for (size_t i = 0; i < handled; ++i)
                m_done.push_back(std::move(batch[i]));
        }
        m_queue.Unlock();
        // After a stop this also discards the packets that were not delivered.
        batch.clear();
    }
    // A stop during a batch leaves the loop here: packets still queued belong
    // to the ended session and must not reach the next one.
    std::vector<CBroadcastPacket> dropped, done;
    // Swapped into locals that are destroyed on return, so the packets are freed after the lock
    // has been released.
    m_queue.Lock();
    dropped.swap(m_pending);
    done.swap(m_done);
    m_queue.Unlock();
    return 0;
}

void CApiCpMgr::CPktReciver::StopAndJoin()
{
    // The stop has to come first, since the thread's loop ends on it and the join would wait
    // forever otherwise.
    Stop();
    Join();
}

// ---------------------------------------------------------------------------
// Session requests

void CApiCpMgr::OpenBroadcastLink()
{
    // Opening and closing exclude each other through this lock, as the monitor, the login and the
    // host may ask for them at the same time.
    CMutexGuard b(&m_brcLock);
    m_linkMgr->OpenInterfaceYC(m_config.get());
}

void CApiCpMgr::CloseBroadcastLink()
{
    CMutexGuard b(&m_brcLock);
    m_linkMgr->CloseInterfaceYC();
}

// Entry for requests of a running session. The shared lock is held until the answer is there, so
// Clear cannot remove the links under a request, while requests still run beside each other.
int CApiCpMgr::HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    int rc = -1;
    {
        std::shared_lock<std::shared_timed_mutex> use(m_useLock);
        if (m_linkMgr)
            rc = DispatchReq(rsp, req);
    }
    // An empty code means that nothing has answered, for instance because the links are gone, and
    // the host then gets the time-out text. This relies on rsp coming in with an empty code.
    if (rsp->code.empty()) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
    }
    return rc;
}

// Sends codes that need preparation or a local answer to their handlers and the rest on as they
// are. HandleReq already holds m_useLock here, so no handler may lock it again on the same thread.
int CApiCpMgr::DispatchReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (req->trans_code == "2022")
        return HandlePwdChange(rsp, req);
    if (req->trans_code == "3101")
        return HandleFundPwdReq(rsp, req);
    if (req->trans_code == "4001")
        return HandleExchReq(rsp, req);
    if (req->trans_code == "0006")
        return QueryCurServer(rsp, req);
    return HandleCommonReq(rsp, req);
}

int CApiCpMgr::SendFields(PACKET_INFO_RSP* rsp, CReqPacket& request, PACKET_ROUTE_INFO& route)
{
    CRspPacket answer;
    const int rc = HandlePacketCommon(answer, request, route);
    // Written on failure as well, because HandlePacketCommon may have put a local error into the
    // answer.
    WriteAnswer(rsp, answer);
    return rc;
}

int CApiCpMgr::HandlePwdChange(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CReqPacket request;
    request.Parse(req->body);
    // The password fields are converted in the request before it is sent, according to the
    // encryption settings.
    CPswDigest(CGlobal::Instance(), IsHashPassword()).PrepareExchPwdChange(request);
    PACKET_ROUTE_INFO route = RouteOf(req);
    return SendFields(rsp, request, route);
}

int CApiCpMgr::HandleFundPwdReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CReqPacket request;
    request.Parse(req->body);
    // Unlike "2022", the SM3 form here is taken of the MD5 hex form.
    CPswDigest(CGlobal::Instance(), IsHashPassword()).PrepareFundPwd(request);
    PACKET_ROUTE_INFO route = RouteOf(req);
    return SendFields(rsp, request, route);
}

int CApiCpMgr::HandleExchReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CReqPacket request;
    request.Parse(req->body);
    std::string exchCode;
    request.TakeField("exch_code", exchCode);
    PACKET_ROUTE_INFO route = RouteOf(req);
    // The code inside the body replaces "4001" and ends up in the head: a body with exch_code 1234
    // is sent as request 1234.
    route.trans_code = exchCode;
    return SendFields(rsp, request, route);
}

int CApiCpMgr::QueryCurServer(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* /*req*/)
{
    // Answered from the link manager's own knowledge, without a request to a server.
    CRspPacket answer;
    for (const auto& kv : m_linkMgr->GetCurServerInfo(true))
        answer.SetField(kv.first, kv.second);
    answer.SetRspCode(ApiAnswer::kSuccess);
    WriteAnswer(rsp, answer);
    return 0;
}

// Passes the host's body on unparsed and returns the server's body the same way. Results made
// locally fit in too, since SetLocalResult builds a raw body beside the fields.
int CApiCpMgr::HandleCommonReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CReqPacket request(0);
    request.SetRawBody(req->body);
    PACKET_ROUTE_INFO route = RouteOf(req);
    route.parse_body = false;
    CRspPacket answer;
    const int rc = HandlePacketCommon(answer, request, route);
    WriteAnswer(rsp, answer, false);
    return rc;
}

int CApiCpMgr::HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    if (!m_linkMgr) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
        return -1;
    }
    CReqPacket request;
    request.Parse(req->body);
    rsp->code = ApiAnswer::kSuccess;
    // "0" closes the link; any other value, or none, opens it. The answer is the same whatever
    // comes of the opening, so it confirms the request and not a working link.
    if (request.GetValue("is_login") == "0") {
        CloseBroadcastLink();
        rsp->body = Gbk("rsp_msg=断开广播成功#");
    } else {
        OpenBroadcastLink();
        rsp->body = Gbk("rsp_msg=登录广播成功#");
    }
    return 0;
}

int CApiCpMgr::ReLoginBrc()
{
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    if (!m_linkMgr)
        return -1; // cleared: the monitor stops watching the node
    // Held over both steps so that no other open or close gets in between. The link manager is
    // called directly because OpenBroadcastLink and CloseBroadcastLink take this lock themselves.
    CMutexGuard b(&m_brcLock);
    m_linkMgr->CloseInterfaceYC();
    m_linkMgr->OpenInterfaceYC(m_config.get());
    return 0;
}

// Sends a request to the authentication servers in turn until one exchange succeeds. If none does,
// -1 is returned and rsp stays as the caller passed it.
int CApiCpMgr::HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr)
        return -1;
    std::shared_lock<std::shared_timed_mutex> use(m_useLock);
    SetNodeName(req->node);
    if (!m_linkMgr || m_pMain == nullptr)
        return -1;
    CReqPacket request;
    request.Parse(req->body);
    // One route for all servers, so they share the deadline set here.
    PACKET_ROUTE_INFO route = RouteOf(req);
    for (const auto& server : m_pMain->AuthServers()) {
        m_linkMgr->OpenInterfaceB1C(server.first, StrToInt(server.second, 10));
        CRspPacket answer;
        const int rc = HandlePacketCommon(answer, request, route);
        if (rc == 0) {
            WriteAnswer(rsp, answer);
            return 0;
        }
        // The server may have carried the request out before the exchange
        // broke: sending it to the next server could do it twice.
        if (rc == CConnectPointSync::kFailedAfterSend) {
            SESSION_LOG("CApiCpMgr::HandleNewSessionReq", E_ERROR,
                        "[%s] failed after it was sent; not sent to another server", route.trans_code.c_str());
            break;
        }
    }
    return -1;
}
