/*
 * Plays a node session without a network: a request is built as for a server, its answer is looked
 * up in the offline file, and the text is decoded like a received one. Authenticate, Login and
 * Logout move m_state from kStateInit through kStateAuthed and kStateLoggedIn to kStateNew, and
 * pass user data and session id along in m_loginStore under m_lock. Other requests enter through
 * HandleReq or HandleNewSessionReq, which do not look at the state. These paths meet in
 * HandlePacketCommon, where m_headLock guards the shared header; where both locks are needed,
 * m_lock is taken first.
 */
#include "api/simulate/COfflineCpMgr.h"

#include "api/busi/ApiAnswer.h"
#include "api/busi/CAnswerWriter.h"
#include "api/busi/CBusiMgr.h"
#include "api/settings/CGlobal.h"
#include "api/settings/CPswDigest.h"
#include "api/simulate/OfflineSim.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CReqPacket.h"
#include "framework/packet/CRspPacket.h"
#include "framework/threads/CMutexGuard.h"

namespace {

// Short links a session has: authentication, trading, query, risk.
constexpr int kFirstLink = 1;
constexpr int kLastLink = 4;

// fromFields must fit the way the answer was filled: false is meant for an answer whose body was
// decoded without being parsed into fields.
void WriteAnswer(PACKET_INFO_RSP* rsp, const CRspPacket& answer, bool fromFields)
{
    answer.ToRspInfo(*rsp, fromFields);
}

}  // namespace

COfflineCpMgr::COfflineCpMgr()
{
    m_head.Clear();
}

// The manager is kept as a plain pointer that this class does not delete. It must outlive the
// session and be set before any request, since the request methods use it without a null test. The
// user and terminal types set here are placeholders until PrepareLoginFields writes the real ones.
int COfflineCpMgr::Init(const PROXY_INFO& proxy, CBusiMgr* mgr, CConfig* busiCfg)
{
    m_mgr = mgr;
    m_head.Clear();
    m_head.SetMsgFlag("1");
    m_head.SetMsgType("1");
    m_head.SetTermType("03");
    m_head.SetUserType("2 ");
    m_head.SetReserved1("    ");
    m_head.SetBranchId("            ");
    m_head.SetReserved2("          ");
    m_head.SetReserved3("          ");
    // Authenticate runs only from this state, so Init has to come first, and again after a logout.
    m_state = kStateInit;
    return 0;
}

std::string COfflineCpMgr::GetNodeName() const
{
    // The name is read under the lock because other threads can replace it. The call therefore
    // waits while an authentication, login or logout is running.
    CMutexGuard guard(&m_lock);
    return m_node;
}

int COfflineCpMgr::SetCallback(BroadcastCallbackFun cb)
{
    // A null callback is refused and the one set before stays in place.
    if (cb == nullptr) {
        return -1;
    }
    m_callback.store(cb);
    return 0;
}

int COfflineCpMgr::HandlePacketCommon(CRspPacket& answer, CReqPacket& request, const std::string& transCode,
                                      int linkId, bool parseBody)
{
    // Links 1 to 4 pass. For 0 or 5 the answer is filled here, before a sequence number is used
    // up.
    if (linkId < kFirstLink || linkId > kLastLink) {
        answer.SetResult(ApiAnswer::kNoInterface, CAnswerWriter::Gbk(ApiAnswer::kMsgNoInterface));
        return -1;
    }
    {
        // Requests on different threads share one header. Code, sequence number and SetHead stay
        // under one lock so that no other request can change the header between the stamping and
        // its use.
        CMutexGuard guard(&m_headLock);
        m_head.SetTransCode(transCode);
        m_head.SetSeqNo(m_mgr->NextSeqNo());
        request.SetHead(m_head);
    }
    const std::string text = request.BuildText();
    CLogger::Instance()->LogPkt("CCommHandler::HandlePacketCommon", __LINE__, E_PROINFO, 0, transCode,
                                "req [%s] %s", transCode.c_str(), text.c_str());
    std::string answerText;
    // The return value is not looked at because it is 0 in every case. A missing file or section
    // shows up as an empty text, which is left to Decode to judge.
    GetOfflineAnswer(answerText, text, transCode, m_mgr->Global().OfflineFile());
    // The result of this method says only whether an answer could be read. Whether that answer
    // reports success is in its response code, which callers test separately.
    if (answer.Decode(answerText, parseBody) != 0) {
        CLogger::Instance()->Log("CApiCpMgr::HandlePacketCommon", __LINE__, E_ERROR, 0, "报文解析错误");
        answer.SetResult(ApiAnswer::kBadAnswer, CAnswerWriter::Gbk(ApiAnswer::kMsgBadAnswer));
        return -1;
    }
    return 0;
}

// All checks come before the first write, so a rejected request leaves the header and the login
// store as they were.
int COfflineCpMgr::PrepareLoginFields(PACKET_INFO_RSP* rsp, const CKVBase& req)
{
    const std::string userId = req.GetValue("user_id");
    const std::string userPwd = req.GetValue("user_pwd");
    if (userId.empty() || userPwd.empty()) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgNoUserIdOrPwd);
        return -2;
    }
    const std::string userType = req.GetValue("user_type");
    if (userType != "1" && userType != "2") {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgBadUserType);
        return -2;
    }
    const std::string termType = req.GetValue("term_type");
    // One or two characters are accepted: "3" and "03" pass, "003" does not.
    if (termType.empty() || termType.size() > 2) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgBadTermType);
        return -2;
    }
    {
        CMutexGuard guard(&m_headLock);
        m_head.SetUserType(userType);
        m_head.SetTermType(termType);
        m_head.SetUserId(userId);
        m_head.SetMsgFlag("1");
        m_head.SetMsgType("1");
    }
    // While hashing is on, the store receives the digest and not the plain password.
    CPswDigest(m_mgr->Global(), m_mgr->IsHashPassword())
        .PrepareLogin(m_loginStore, userPwd, req.GetValue("random_num"));
    // Login later takes the user id, bank number, id type and address from the store, whatever its
    // own body says.
    for (const char* key : {"user_id", "user_type", "user_id_type", "isSign", "bank_no", "login_ip"}) {
        m_loginStore.SetField(key, req.GetValue(key));
    }
    return 0;
}

int COfflineCpMgr::Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CMutexGuard guard(&m_lock);
    m_node = req->node;
    // A second authentication after a successful one is refused here too, with the same answer as
    // one that comes before Init.
    if (m_state != kStateInit) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kTimeout, ApiAnswer::kMsgAuthBeforeInit);
        return -1;
    }
    CReqPacket request;
    request.Parse(req->body);
    // Tested apart from PrepareLoginFields, so that a missing user id alone gets its own message
    // and -1. A missing password is reported there with -2.
    if (request.GetValue("user_id").empty()) {
        CAnswerWriter::SetMsg(*rsp, ApiAnswer::kBadField, ApiAnswer::kMsgNoUserId);
        return -1;
    }
    const int prepared = PrepareLoginFields(rsp, request);
    if (prepared != 0) {
        return prepared;
    }
    // The stored form replaces the plain password of the body. Empty values are skipped, so
    // "ch_user_pwd" and "random_num" are not added when the store has none.
    for (const char* key : {"user_pwd", "ch_user_pwd", "random_num"}) {
        if (!m_loginStore.GetValue(key).empty()) {
            request.SetField(key, m_loginStore.GetValue(key));
        }
    }
    request.SetField("oper_flag", "1");
    request.SetField("api_ver", "4.0.2");
    request.SetField("is_api", "api");

    CRspPacket answer;
    const int result = HandlePacketCommon(answer, request, req->trans_code, req->link_id, true);
    if (result == 0 && answer.GetRspCode() == ApiAnswer::kSuccess) {
        // Login and Logout send this session id. It has to be read before KeepOnlyMsg cuts the
        // answer down. On failure the state stays kStateInit and the caller may try again.
        m_loginStore.SetField("session_id", answer.GetValue("session_id"));
        if (!m_mgr->Global().ReturnCom()) {
            answer.KeepOnlyMsg();
        }
        m_state = kStateAuthed;
    } else {
        answer.KeepOnlyMsg();
    }
    WriteAnswer(rsp, answer, true);
    return result;
}

int COfflineCpMgr::Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CMutexGuard guard(&m_lock);
    CReqPacket request;
    request.Parse(req->body);
    // Without authentication nobody has filled the login store yet, so Login does it here. Its
    // failure is returned as -1, where Authenticate hands on the -2.
    if (!m_mgr->Global().UseAuth()) {
        if (PrepareLoginFields(rsp, request) != 0) {
            return -1;
        }
        m_node = req->node;
    }
    const int state = m_state;
    // With authentication on, only kStateAuthed gets past this block. With it off, every state but
    // kStateLoggedIn does, also kStateNew after a logout.
    if (state != kStateAuthed) {
        if (state == kStateLoggedIn) {
            CAnswerWriter::SetMsg(*rsp, ApiAnswer::kAlreadyLoggedIn, ApiAnswer::kMsgAlreadyLoggedIn);
            return -1;
        }
        if (m_mgr->Global().UseAuth()) {
            CAnswerWriter::SetMsgState(*rsp, ApiAnswer::kNotAllowed, ApiAnswer::kFmtLoginBeforeAuthState, state);
            return -1;
        }
    }
    // The flag also selects the offline answer: with "1" the section looked up first is the
    // transaction code followed by "_1". A flag given by the caller is kept.
    if (request.GetValue("oper_flag").empty()) {
        request.SetField("oper_flag", "1");
    }
    // Stored values overwrite those of the body, so the login goes out with the same user and
    // password form that were prepared earlier.
    for (const char* key : {"user_id", "user_pwd", "bank_no", "user_id_type", "login_ip", "session_id"}) {
        request.SetField(key, m_loginStore.GetValue(key));
    }
    if (m_mgr->IsHashPassword() && m_mgr->Global().EncryptMode() == "C") {
        request.SetField("ch_user_pwd", m_loginStore.GetValue("ch_user_pwd"));
        request.SetField("random_num", m_loginStore.GetValue("random_num"));
    }
    request.SetField("is_down_para", "0");
    request.SetField("isSign", "0");
    request.SetField("api_ver", "4.0.2");

    CRspPacket answer;
    const int result = HandlePacketCommon(answer, request, req->trans_code, req->link_id, true);
    if (result == 0 && answer.GetRspCode() == ApiAnswer::kSuccess) {
        // Logout sends the user id that the answer names, not the one typed at login.
        m_loginStore.SetField("user_id", answer.GetValue("user_id"));
        m_state = kStateLoggedIn;
    }
    WriteAnswer(rsp, answer, true);
    return result;
}

int COfflineCpMgr::Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CMutexGuard guard(&m_lock);
    const int state = m_state;
    // Only a logged-in session can log out. The request is built from the login store alone; the
    // caller's body is not read.
    if (state != kStateLoggedIn) {
        CAnswerWriter::SetMsgState(*rsp, ApiAnswer::kNotLoggedIn, ApiAnswer::kFmtNotLoggedIn, state);
        return -1;
    }
    CReqPacket request;
    request.SetField("oper_flag", "1");
    request.SetField("user_type", "1");
    request.SetField("user_id", m_loginStore.GetValue("user_id"));
    request.SetField("session_id", m_loginStore.GetValue("session_id"));
    CRspPacket answer;
    const int result = HandlePacketCommon(answer, request, req->trans_code, req->link_id, true);
    if (result == 0 && answer.GetRspCode() == ApiAnswer::kSuccess) {
        // The state becomes kStateNew and not kStateInit, so Authenticate is refused until Init
        // runs again. After a failed logout the session stays logged in and only the response code
        // is passed on.
        m_state = kStateNew;
        WriteAnswer(rsp, answer, true);
    } else {
        rsp->code = answer.GetRspCode();
    }
    return result;
}

// Works without m_lock, so ordinary requests do not wait for each other or for a running login.
int COfflineCpMgr::SendFields(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req, CKVBase& fields,
                              const std::string& transCode)
{
    CReqPacket request;
    for (const auto& field : fields.Fields()) {
        request.SetField(field.first, field.second);
    }
    CRspPacket answer;
    const int result = HandlePacketCommon(answer, request, transCode, req->link_id, true);
    WriteAnswer(rsp, answer, true);
    return result;
}

int COfflineCpMgr::HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr) {
        return -1;
    }
    int result = 0;
    const std::string& code = req->trans_code;
    CKVBase fields;
    fields.Parse(req->body);
    // The digest object is built for each request and so follows the hash switch as it stands at
    // that moment.
    const CPswDigest digest(m_mgr->Global(), m_mgr->IsHashPassword());
    if (code == "2022") {
        digest.PrepareExchPwdChange(fields);
        result = SendFields(rsp, req, fields, code);
    } else if (code == "3101") {
        digest.PrepareFundPwd(fields);
        result = SendFields(rsp, req, fields, code);
    } else if (code == "4001") {
        std::string exchCode;
        // "4001" is a wrapper: the code in "exch_code" takes its place as the transaction code,
        // and so also names the section of the offline file.
        fields.TakeField("exch_code", exchCode);
        result = SendFields(rsp, req, fields, exchCode);
    } else {
        // The common road: the body leaves as given and the answer body comes
        // back as received.
        CReqPacket request(0);
        request.SetRawBody(req->body);
        CRspPacket answer;
        result = HandlePacketCommon(answer, request, code, req->link_id, false);
        // On success the body was not parsed, so it is passed on raw. On failure
        // HandlePacketCommon has set a result of its own, which has to be written from the fields.
        WriteAnswer(rsp, answer, result != 0);
    }
    // The caller always gets a code: an answer that brought none is reported as a timeout.
    if (rsp->code.empty()) {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
    }
    return result;
}

int COfflineCpMgr::HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    {
        // The lock covers only the node name; holding it during the request would block
        // GetNodeName and logins for no gain.
        CMutexGuard guard(&m_lock);
        m_node = req->node;
    }
    CKVBase fields;
    fields.Parse(req->body);
    return SendFields(rsp, req, fields, req->trans_code);
}

int COfflineCpMgr::HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    CKVBase fields;
    fields.Parse(req->body);
    // No broadcast link offline: both directions simply succeed.
    if (fields.GetValue("is_login") == "0") {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kSuccess, "rsp_msg=断开广播成功#");
    } else {
        CAnswerWriter::SetRaw(*rsp, ApiAnswer::kSuccess, "rsp_msg=登录广播成功#");
    }
    return 0;
}
