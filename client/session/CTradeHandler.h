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
struct BulletinAnswer;
struct BulletinRequest;
struct RiskDegreeAnswer;
struct RiskDegreeRequest;
struct RiskNoticeAnswer;
struct RiskNoticeRequest;
struct ChangePwdRequest;
struct CustInfoAnswer;
struct CustInfoRequest;
struct FitnessResult;
struct LoginAnswer;
struct LoginRequest;
struct LogoutRequest;
struct FeeRateAnswer;
struct FeeRateReq;
struct OffsetVarietyAnswer;
struct OrderAnswer;
struct OrderKind;
struct OrderRequest;
struct PreOrderInfo;
struct ReqCancelOrder;
struct ReqOffsetVariety;
struct ReqOrder;
struct ReqSpecDate;
struct RspSpecDate;
struct ServerCondAnswer;
struct ServerCondOrder;
struct TableAnswer;
struct TableQueryReq;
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
    // "8001", never a message. On success keeps the answer and the request's
    // password forms in the session data; a refused login keeps nothing.
    int Login(LoginAnswer& answer, LoginRequest& request, const LoginValues& values, int mode);
    // "8002" ("退出"): a message on failure only.
    int Logout(StrRecord2& answer, LogoutRequest& request);
    // "1020" ("获取用户信息"): completes the request (account, "is_check_stat",
    // "bourse_id" "01", "qry_large" with "qry_defer") and hands a successful
    // answer to the customer-information store. 0 or -1.
    int QueryCustInfo(UserInfoRsp& answer, UserInfoReq& request, int mode);
    // "2012" ("客户信息查询"): a message on failure only.
    int QueryCustCode(CustInfoAnswer& answer, CustInfoRequest& request);
    // ---- post-login initialisation ---------------------------------------------
    // Brings every manager that depends on the logged-in customer into its
    // logged-in state (reference tables, texts, menus, module switches,
    // pre-orders, serial numbers, delivery quotas, delayed requests and the
    // first refresh). Called once by the login window after a successful
    // login; no step stops the others. The request is not read.
    void InitAfterLogin(const LoginAnswer& answer, const LoginRequest& request);

    // ---- account queries (the query message of the mode, titled by the label) ---
    // "3099" ("风险度查询"), always with oper_flag 0. 0 or -1.
    int QueryRiskDegree(RiskDegreeAnswer& answer, RiskDegreeRequest& request, int mode);
    // "3064" ("风险通知单查询"), only oper_flag; the answer "99999991" (no
    // notice) counts as success. 0 or -1.
    int QueryRiskNotices(RiskNoticeAnswer& answer, const RiskNoticeRequest& request, int mode);
    // "2119" with the caller's label: oper_flag 2 asks for the evaluation, 3
    // uploads the questionnaire result, 5 signs the commitment. 0 or -1.
    int QuerySuitability(FitnessResult& answer, const SuitabilityReq& request, const std::string& label, int mode);
    // "8031" ("获取公告信息"). 0 or -1.
    int GetBulletins(BulletinAnswer& answer, const BulletinRequest& request, int mode);
    // "8031" through the current handler's request template, named by the
    // caller (the template's message on notification). 0 or -1.
    static int SendBulletinRequest(BulletinAnswer& answer, const BulletinRequest& request, const std::string& name,
                                   int mode);
    // ---- reference queries (the managers of the tables decide what a failure
    // means; every present caller passes mode 2) ---------------------------------
    // "1002" ("获取合约信息"): the table "htm_prod_code".
    int QueryInstruments(TableAnswer& answer, TableQueryReq& request, int mode);
    // "1005" ("获取代替交割品种"), oper_flag 1: the table "htm_variety_info".
    int QuerySubstituteVarieties(TableAnswer& answer, TableQueryReq& request, int mode);
    // "2040" ("查询费率"), oper_flag 1 and the session's account.
    int QueryFeeRates(FeeRateAnswer& answer, FeeRateReq& request, int mode);
    // "9016" ("节假日信息查询"), the request as the caller fills it.
    int QueryHolidays(RspSpecDate& answer, ReqSpecDate& request, int mode);
    // "4611" ("获取充抵物品种信息"), oper_flag 0 and empty filters.
    int QueryOffsetVarieties(OffsetVarietyAnswer& answer, ReqOffsetVariety& request, int mode);

    // ---- orders ------------------------------------------------------------------
    // Sends the order under its trade type ("4011" ... "4112"), adds the order
    // message ("报单成功"/"报单失败") and plays the order sound. Mode 4 takes the
    // policy from TipSendOrderSus/TipSendOrderFail. Every call draws one serial
    // number. 0 accepted, -1 otherwise. An order of a pre-order that is being
    // sent already (same pre-order id) is refused without a request.
    int SendOrder(OrderAnswer& answer, const OrderRequest& order, int mode);
    // Sets bs, b_market_id, offset_flag, cov_type and deli_flag from the kind
    // and the record's bourse_id (set it first).
    static void FillOrderRequest(ReqOrder& record, const OrderKind& kind);
    // The send step of orders, without a message. 0 or -1.
    int SendOrderRequest(OrderAnswer& answer, const ReqOrder& record, const std::string& code);
    // "4061": the cancel message ("撤单成功！"/"撤单失败！") is always listed,
    // popped up as the mode says (4 never); then the cancel sound.
    int CancelOrder(StrRecord2& answer, ReqCancelOrder& request, int mode);
    // "4074" ("发送服务器预埋单") completed from the pre-order and the session;
    // a message on failure only; bus 160 on success.
    int SendServerPreOrder(ServerCondAnswer& answer, ServerCondOrder& request, const PreOrderInfo& preOrder);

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
    // SendOrder without its guard against a pre-order sent twice at once.
    int SendOrderOnce(OrderAnswer& answer, const OrderRequest& order, int mode);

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
