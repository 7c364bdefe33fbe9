#pragma once
// Internal to the client: the single entry of every request. Decides between the
// library and the simulation, and carries the typed-request template through
// which every business request travels.

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommUtil.h"

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>

// Of a refused answer the request path keeps only the code and "rsp_msg". An
// answer record whose refusal names what it refused declares
// `static constexpr bool kKeepsRefusedAnswer = true`, and its refused answers
// are decoded whole.
template <typename Ans, typename = void>
struct KeepsRefusedAnswer : std::false_type
{
};
template <typename Ans>
struct KeepsRefusedAnswer<Ans, std::void_t<decltype(Ans::kKeepsRefusedAnswer)>>
    : std::bool_constant<Ans::kKeepsRefusedAnswer>
{
};

class CommHandlerBase
{
public:
    using ConditionMap = std::map<std::string, std::string>;

    // Client answer codes of the request path.
    static constexpr const char* kParseError = "Loca1003";   // "解析响应报文错误"
    static constexpr const char* kUnknownError = "Loca1004"; // "未知的错误"
    static constexpr const char* kBadField = "Loca1005";     // a field would corrupt the pair text
    static constexpr const char* kTooLong = "Loca1006";      // the request does not fit the record
    static constexpr int kDefaultTimeout = 30;

    // Notification modes of SendTypedRequest.
    enum NotifyMode { kNotifyAlways = 0, kNotifySuccess = 1, kNotifyFailure = 2, kNotifyNever = 3 };

    // Library or simulation; on failure the answer record's head gets the
    // answer's code and "rsp_msg". A request whose fields would change the meaning
    // of the pair text is refused here, before any path.
    virtual int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx);
    virtual int Init(StrRecord2& result, CallContext& params) = 0;
    virtual int Release() { return 0; }
    virtual int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) = 0;

    // 0 when the call succeeded and the code is "00000000" or "000000".
    static int CheckResult(int callResult, const std::string& code);
    static bool NeedNotify(int judgement, int mode);

    // Packs `request` (PackRequest(const Req&, CReqPacket&)), sends it under `code`,
    // unpacks the answer (UnpackAnswer(Ans&, const CRspPacket&)), judges it and
    // adds a system message as `mode` says. 0 success, -1 failure.
    template <typename Ans, typename Req>
    int SendTypedRequest(Ans& answer, const Req& request, const std::string& code, const std::string& operation,
                         int mode, int minTimeout);
    // Packs, sends and, when an answer came, unpacks it like SendTypedRequest,
    // but judges nothing and adds no system message: returns the call result
    // of HandlePacketCommon (0 an answer arrived, whatever its code). The
    // caller judges the answer code itself (CheckResult).
    template <typename Ans, typename Req>
    int SendUncheckedRequest(Ans& answer, const Req& request, const std::string& code, int minTimeout);

    int DefaultTimeout() const { return m_timeout; }
    const std::map<std::string, ConditionMap>& ForceSimTable() const { return m_forceSim; }

    // The handler every typed request goes through: the global CCommHandler
    // unless another one is installed (tests).
    static CommHandlerBase& Current();
    static void SetCurrent(CommHandlerBase* handler);

protected:
    CommHandlerBase() = default;
    ~CommHandlerBase() = default;

    // Simulation answer of the request (offline or a forced-simulation match).
    virtual int Simulate(CRspPacket& rsp, CReqPacket& req, CallContext& ctx);
    bool MatchesForceSim(const CReqPacket& req, const std::string& code) const;
    void Notify(int judgement, int mode, const std::string& operation, const std::string& message) const;

    int m_timeout = kDefaultTimeout;
    std::map<std::string, ConditionMap> m_forceSim;
};

template <typename Ans, typename Req>
int CommHandlerBase::SendTypedRequest(Ans& answer, const Req& request, const std::string& code,
                                      const std::string& operation, int mode, int minTimeout)
{
    const int result = SendUncheckedRequest(answer, request, code, minTimeout);
    const StrRecord2& head = answer;
    const int judgement = CheckResult(result, head.rsp_code);
    Notify(judgement, mode, operation, head.rsp_msg);
    return judgement;
}

template <typename Ans, typename Req>
int CommHandlerBase::SendUncheckedRequest(Ans& answer, const Req& request, const std::string& code, int minTimeout)
{
    CReqPacket req;
    CallContext ctx;
    ctx.timeout = std::max(minTimeout, m_timeout);
    ctx.keepRefusedAnswer = KeepsRefusedAnswer<Ans>::value;
    PackRequest(request, req);
    ctx.code = code;
    CRspPacket rsp;
    StrRecord2& head = answer;
    const int result = HandlePacketCommon(rsp, head, req, ctx);
    if (result == 0) {
        head.rsp_code = rsp.GetRspCode();
        UnpackAnswer(answer, rsp);
    }
    return result;
}
