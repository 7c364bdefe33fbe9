#pragma once
// Internal to the client: the trade request facade, one method per transaction.
// Methods run on the calling thread and block for the whole exchange; every
// one goes through SendRequest (one procedure, three message forms).
//
// Its only state is the local serial-number generator, guarded by its own
// mutex (orders and OTC requests draw numbers from the GUI and work threads).

#include "client/comm/CommHandlerBase.h"

#include "framework/threads/CMutex.h"
#include "framework/util/CSeqNumHander.h"

#include <map>
#include <string>

struct AuthAnswer;
struct AuthRequest;
struct ChangePwdRequest;
struct CustInfoAnswer;
struct CustInfoRequest;
struct FitnessResult;
struct LoginAnswer;
struct LoginRequest;
struct LogoutRequest;
struct SuitabilityReq;
struct UserInfoReq;
struct UserInfoRsp;

class CTradeHandler
{
public:
    using LoginValues = std::map<std::string, std::string>;

    // The system message a request method adds after its answer.
    enum MsgForm {
        kQueryMsg = 0,    // kind 0, "提示信息：" + rsp_msg + "\r\n", when the mode allows
        kTemplateMsg = 1, // kind 10, the send template's message, when the mode allows
        kOrderMsg = 2,    // kind 1, always; pops up only when the mode allows
        kCancelMsg = 3,   // kind 3, always; pops up only when the mode allows
        kNoMsg = 4,
    };

    // The encryption module's two entries; tests replace them.
    struct KwKernel
    {
        int (*genRandom)(char* out);
        int (*softEncrypt)(const char* password, const char* random, char* out);
    };

    static CTradeHandler& Instance();
    CTradeHandler();

    // ---- session requests ----------------------------------------------------
    // "8006" ("认证"): on success keeps the session and the MD5 password form.
    int Authenticate(AuthAnswer& answer, AuthRequest& request, int mode);
    // "8001", never a message. On success keeps the answer in the session data.
    int Login(LoginAnswer& answer, LoginRequest& request, const LoginValues& values, int mode);
    // "8002" ("退出"): a message on failure only.
    int Logout(StrRecord2& answer, LogoutRequest& request);
    // "1020" ("获取用户信息"): completes the request (account, "is_check_stat",
    // "bourse_id" "01", "qry_large" with "qry_defer") and hands a successful
    // answer to the customer-information store. 0 or -1.
    int QueryCustInfo(UserInfoRsp& answer, UserInfoReq& request, int mode);
    // "2012" ("客户信息查询"): a message on failure only.
    int QueryCustCode(CustInfoAnswer& answer, CustInfoRequest& request);
    // "2119" with the caller's label. 0 or -1.
    int QuerySuitability(FitnessResult& answer, const SuitabilityReq& request, const std::string& label, int mode);
    // Fields of "1014"; the caller sends it.
    static void EncodeChangePwd(const ChangePwdRequest& request, CReqPacket& packet);

    // The common procedure of every request method: pack, send through the
    // current communication handler, decode on an answer, judge, add the
    // message of `form`. 0 success, -1 failure.
    template <typename Ans, typename Req>
    int SendRequest(Ans& answer, const Req& request, const std::string& code, const std::string& label, int mode,
                    MsgForm form);
    // Adds the message of `form` for a judged answer (see MsgForm).
    static void AddRequestMsg(MsgForm form, int judgement, int mode, const std::string& label,
                              const std::string& rspMsg);
    // The query form.
    static void AddResultMsg(int judgement, const std::string& label, const std::string& rspMsg);

    // ---- serial numbers ------------------------------------------------------
    // Length 18, radix 16, starting at the login user id followed by the local
    // day, hour, minute and second (two digits each).
    void InitSerialNo();
    // As InitSerialNo with a given start value (tests and a known clock).
    void InitSerialNoFrom(const std::string& start);
    std::string GetNextSerialNo();

    // ---- password forms ------------------------------------------------------
    std::string GenRandom() const;
    // Empty for an empty password (the module is not called) or a module error.
    std::string GetSM3EncryptPSW(const std::string& password, const std::string& random) const;
    int EncryptPasswordWithNewRandom(const std::string& password, std::string& sm3, std::string& random) const;
    // Whole MD5 hex digest, or its sixteen middle characters when mode is "s".
    static std::string GetMD5Password(const std::string& password, const std::string& mode);
    std::string GetMD5PasswordUnlessSM3(const std::string& password, bool middle, bool skipWhenSm3) const;

    void SetKwKernel(const KwKernel& kernel) { m_kernel = kernel; }
    static KwKernel DefaultKwKernel();

    CTradeHandler(const CTradeHandler&) = delete;
    CTradeHandler& operator=(const CTradeHandler&) = delete;

private:
    CMutex m_serialMutex;
    CSeqNumHander m_serialNo;
    KwKernel m_kernel;
};

template <typename Ans, typename Req>
int CTradeHandler::SendRequest(Ans& answer, const Req& request, const std::string& code, const std::string& label,
                               int mode, MsgForm form)
{
    CommHandlerBase& comm = CommHandlerBase::Current();
    CReqPacket req;
    CallContext ctx;
    ctx.code = code;
    ctx.timeout = std::max(0, comm.DefaultTimeout());
    PackRequest(request, req);
    CRspPacket rsp;
    StrRecord2& head = answer;
    const int result = comm.HandlePacketCommon(rsp, head, req, ctx);
    if (result == 0) {
        head.rsp_code = rsp.GetRspCode();
        UnpackAnswer(answer, rsp);
    }
    const int judgement = CommHandlerBase::CheckResult(result, head.rsp_code);
    AddRequestMsg(form, judgement, mode, label, head.rsp_msg);
    return judgement;
}
