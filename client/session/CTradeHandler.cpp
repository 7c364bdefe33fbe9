/*
 * Prepares the session requests, sends them through SendRequest and passes what the answers bring
 * to CGlobalMgr and CCustomInfoMgr. Authenticate comes before Login, which sends the session id
 * that it stored. Login in turn supplies the user id used by the customer query and the serial
 * number start. The remaining methods turn a request's result into a message, hand out serial
 * numbers under their own mutex, and make the password forms through the two kernel functions held
 * in m_kernel. A result of 0 means success throughout, and the session data is left alone on
 * failure except for the certificate fields.
 */
#include "client/session/CTradeHandler.h"

#include "client/comm/CommSettings.h"
#include "client/session/AuthAnswer.h"
#include "client/session/AuthRequest.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/ChangePwdRequest.h"
#include "client/session/CustInfoAnswer.h"
#include "client/session/CustInfoRequest.h"
#include "client/session/FitnessResult.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/LogoutRequest.h"
#include "client/session/SuitabilityReq.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"

#include "framework/log/CLogger.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/util/Md5.h"
#include "tools/kwkernel/kwkernel.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int kSerialNoLength = 18;
constexpr int kSerialNoRadix = 16;
constexpr size_t kMd5MiddleStart = 8;
constexpr size_t kMd5MiddleLength = 16;

// The Chinese wording serves as the key into the "Info" section of the text table.
std::string InfoText(const std::string& key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

void AddMessage(const std::string& title, const std::string& content, int kind, int popupMark)
{
    SysMsgInfo msg;
    msg.id = -1;
    msg.read = false;
    msg.title = title;
    msg.content = content;
    msg.kind = kind;
    msg.popupMark = popupMark;
    CSysMsgList::Instance().Add(msg);
}

} // namespace

CTradeHandler& CTradeHandler::Instance()
{
    static CTradeHandler instance;
    return instance;
}

// The kernel is reached through function pointers in m_kernel, so GenRandom and GetSM3EncryptPSW
// do not name the library functions themselves.
CTradeHandler::CTradeHandler() : m_kernel(DefaultKwKernel()) {}

CTradeHandler::KwKernel CTradeHandler::DefaultKwKernel()
{
    return KwKernel{&KWKERNEL_GenRandom, &KWKERNEL_SoftEncrypt};
}

// ---- messages -----------------------------------------------------------------

void CTradeHandler::AddResultMsg(int judgement, const std::string& label, const std::string& rspMsg)
{
    // This "提示信息：" is fixed, not taken from the text table.
    AddMessage(label + InfoText(judgement == 0 ? "成功" : "失败"), "提示信息：" + rspMsg + "\r\n", 0, 1);
}

// Each form has its own idea of when a message appears. A query needs both a notification and a
// label, the template form needs the notification alone, and orders and cancels are listed in any
// case. A cancel that fails while NeedNotify says no is therefore still added, with kind 3 and
// pop-up mark 2.
void CTradeHandler::AddRequestMsg(MsgForm form, int judgement, int mode, const std::string& label,
                                  const std::string& rspMsg)
{
    const bool notify = CommHandlerBase::NeedNotify(judgement, mode);
    switch (form) {
    case kQueryMsg:
        // A query without a label stays silent, since its title would be the bare word for success
        // or failure.
        if (notify && !label.empty())
            AddResultMsg(judgement, label, rspMsg);
        break;
    case kTemplateMsg:
        // Exactly the message of the communication core's send template.
        if (notify)
            CommSettings::AddRequestResultMessage(InfoText("提示信息：") + rspMsg,
                                                  label + InfoText(judgement == 0 ? "成功" : "失败"));
        break;
    case kOrderMsg:
    case kCancelMsg:
        // Always listed; popped up only when the mode asks for it.
        AddMessage(label + InfoText(judgement == 0 ? "成功" : "失败"), InfoText("提示信息：") + rspMsg,
                   form == kOrderMsg ? 1 : 3, notify ? 1 : 2);
        break;
    case kNoMsg:
        break;
    }
}

// ---- session requests -------------------------------------------------------------

int CTradeHandler::Authenticate(AuthAnswer& answer, AuthRequest& request, int mode)
{
    // These three fields are set here whatever the caller put in them; the rest of the request is
    // sent as given.
    request.oper_flag = 1;
    request.user_type = "2";
    request.is_ch_vesion = "1";
    const int result = SendRequest(answer, request, "8006", "认证", mode, kQueryMsg);
    if (result == 0) {
        CGlobalMgr& session = CGlobalMgr::Instance();
        // Login reads this id back through GetSessionId, so it has to be stored before the login
        // is sent. After a failure, the previous session and password stay.
        session.SetSession(answer.session_id, answer.session_key);
        session.SetUserPwd(request.user_pwd);
    }
    return result;
}

int CTradeHandler::Login(LoginAnswer& answer, LoginRequest& request, const LoginValues& values, int)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    request.user_type = "2";
    // The optional values are copied before oper_flag is looked at, so that the clearing below has
    // the last word. With oper_flag 2, a ver_num from the map is emptied again, while bank_no is
    // kept.
    auto bank = values.find("bank_no");
    if (bank != values.end())
        request.bank_no = bank->second;
    auto ver = values.find("ver_num");
    if (ver != values.end())
        request.ver_num = ver->second;
    if (request.oper_flag == 2) {
        // The preliminary login carries no password and no address.
        request.login_ip.clear();
        request.login_server_code.clear();
        request.session_id.clear();
        request.user_pwd.clear();
        request.ver_num.clear();
    }
    if (request.oper_flag == 1 || request.oper_flag == 2)
        request.is_ch_vesion = "1";
    request.session_id = session.GetSessionId();
    // The login window reports a failure itself: never a message here.
    const int result = SendRequest(answer, request, "8001", std::string(), CommHandlerBase::kNotifyNever, kNoMsg);
    // The session keeps a login's password forms only once the server has
    // accepted them: a refused attempt leaves the lock screen and a password
    // reset what was there before.
    if (result == 0) {
        session.SetLoginPasswords(request.ch_user_pwd, request.random_num);
        auto enc = values.find("user_pwd_enc");
        // Replaces the password that Authenticate stored. Without "user_pwd_enc" in the map, the
        // kept password becomes empty.
        session.SetUserPwd(enc != values.end() ? enc->second : std::string());
        session.StoreLoginAnswer(request, answer);
    }
    return result;
}

int CTradeHandler::Logout(StrRecord2& answer, LogoutRequest& request)
{
    request.oper_flag = 1;
    request.session_id = CGlobalMgr::Instance().CopyCustId();
    return SendRequest(answer, request, "8002", "退出", CommHandlerBase::kNotifyFailure, kTemplateMsg);
}

int CTradeHandler::QueryCustInfo(UserInfoRsp& answer, UserInfoReq& request, int mode)
{
    request.oper_flag = 1;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.is_check_stat = "1";
    request.bourse_id = "01";
    // A query with qry_defer "1" always asks for qry_large as well; otherwise the caller's
    // qry_large is left alone.
    if (request.qry_defer == "1")
        request.qry_large = "1";
    const int result = SendRequest(answer, request, "1020", "获取用户信息", mode, kQueryMsg);
    // An answer with an error code may still name the certificate.
    CGlobalMgr::Instance().SetCertIfEmpty(answer.c_cert_num, answer.c_cert_type);
    if (result == 0)
        CCustomInfoMgr::Instance().OnCustInfoAnswer(answer, request);
    return result;
}

// Sends the caller's request unchanged and stores nothing, whereas CGlobalMgr sets the account
// number itself and keeps the codes.
int CTradeHandler::QueryCustCode(CustInfoAnswer& answer, CustInfoRequest& request)
{
    return SendRequest(answer, request, "2012", "客户信息查询", CommHandlerBase::kNotifyFailure, kTemplateMsg);
}

void CTradeHandler::EncodeChangePwd(const ChangePwdRequest& request, CReqPacket& packet)
{
    PackRequest(request, packet);
}

// ---- serial numbers -----------------------------------------------------------------

void CTradeHandler::InitSerialNo()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct, so a call on another thread cannot overwrite the result
    // as it could with the shared buffer of localtime.
    localtime_r(&now, &local);
    char stamp[16];
    // Day, hour, minute and second take two digits each: the 5th at 09:03:07 gives "05090307". The
    // eight digits and the terminator fit the buffer.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d", local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec);
    InitSerialNoFrom(CGlobalMgr::Instance().CopyCustId() + stamp);
}

void CTradeHandler::InitSerialNoFrom(const std::string& start)
{
    // The user id is read before this lock is taken, so the serial mutex and the session mutex are
    // never held together.
    CMutexGuard guard(&m_serialMutex);
    m_serialNo.Init(kSerialNoLength, kSerialNoRadix, false, start);
}

std::string CTradeHandler::GetNextSerialNo()
{
    // Shares the mutex with InitSerialNoFrom, so two threads cannot step the counter at once or
    // draw from it during a restart.
    CMutexGuard guard(&m_serialMutex);
    return m_serialNo.Next();
}

// ---- password forms -----------------------------------------------------------------

std::string CTradeHandler::GenRandom() const
{
    char buffer[kKwRandomBufSize] = {0};
    m_kernel.genRandom(buffer);
    // The last byte is forced to zero, so the conversion to std::string stops inside the buffer
    // even when the kernel has filled it completely.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string CTradeHandler::GetSM3EncryptPSW(const std::string& password, const std::string& random) const
{
    // An empty password never reaches the kernel. The result is empty both here and after a kernel
    // error, and the log entry is what tells the two apart.
    if (password.empty())
        return std::string();
    char buffer[kKwDigestBufSize] = {0};
    if (m_kernel.softEncrypt(password.c_str(), random.c_str(), buffer) != 0) {
        CLogger::Instance()->Log("CTradeHandler::GetSM3EncryptPSW", __LINE__, E_ERROR, 0, "GetSM3EncryptPSW error");
        return std::string();
    }
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

int CTradeHandler::EncryptPasswordWithNewRandom(const std::string& password, std::string& sm3,
                                                std::string& random) const
{
    // The number must exist before the digest is made with it. Both go back to the caller, because
    // the digest cannot be made again without the same number.
    random = GenRandom();
    sm3 = GetSM3EncryptPSW(password, random);
    return 0;
}

std::string CTradeHandler::GetMD5Password(const std::string& password, const std::string& mode)
{
    if (password.empty())
        return std::string();
    const std::string digest = Md5Hex(password);
    // Mode "s" takes characters 8 to 23 of the 32 hex digits; any other mode returns all of them.
    // For "abc", the digest 900150983cd24fb0d6963f7d28e17f72 gives 3cd24fb0d6963f7d.
    return mode == "s" ? digest.substr(kMd5MiddleStart, kMd5MiddleLength) : digest;
}

std::string CTradeHandler::GetMD5PasswordUnlessSM3(const std::string& password, bool middle,
                                                   bool skipWhenSm3) const
{
    // An empty result here means that the MD5 form is not wanted, since the settings choose SM3.
    // Callers that need the MD5 form in either case pass false for skipWhenSm3.
    if (skipWhenSm3 && CSysConfig::Instance().UseSm3Password())
        return std::string();
    const std::string digest = Md5Hex(password);
    return middle ? digest.substr(kMd5MiddleStart, kMd5MiddleLength) : digest;
}
