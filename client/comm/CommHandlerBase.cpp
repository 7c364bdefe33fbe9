/*
 * Routes a request to the simulation or to SendAndReceive and judges the outcome. The field check
 * comes first, so neither path gets a request that would corrupt the pair text. A result of 0
 * means only that an answer arrived; SendTypedRequest then has CheckResult judge its code and
 * passes the judgement to Notify.
 */
#include "client/comm/CommHandlerBase.h"

#include "client/comm/CCommHandler.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/StrUtil.h"

#include <atomic>

namespace {

std::atomic<CommHandlerBase*>& CurrentHandler()
{
    static std::atomic<CommHandlerBase*> handler{nullptr};
    return handler;
}

} // namespace

CommHandlerBase& CommHandlerBase::Current()
{
    // Loaded once, so the null test and the dereference use the same pointer even if SetCurrent
    // runs in between.
    CommHandlerBase* handler = CurrentHandler().load();
    return handler ? *handler : CCommHandler::Instance();
}

void CommHandlerBase::SetCurrent(CommHandlerBase* handler)
{
    // The handler is not owned and must outlive its installation; null brings back the global
    // CCommHandler.
    CurrentHandler() = handler;
}

int CommHandlerBase::HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx)
{
    std::string badKey;
    if (!req.CheckFields(badKey)) {
        // Never cut or pass on: a "#" or zero byte would end the value early and
        // let the rest of it become fields of its own.
        rsp.SetError(kBadField, "请求报文含非法字符，字段[" + StrUtil::ReplaceAll(badKey, std::string(1, '\0'), "") + "]");
        answer.rsp_code = rsp.GetRspCode();
        answer.rsp_msg = rsp.GetRspMsg();
        return CommLog::Log("CommHandlerBase::HandlePacketCommon", __LINE__, CommLog::kError, -1,
                            "请求[%s]含非法字符，拒绝发送", ctx.code.c_str());
    }
    int result = 0;
    const bool offline = CommSettings::IsOffline();
    if (offline || MatchesForceSim(req, ctx.code)) {
        // A forced simulation is easy to leave in config.ini by mistake: say so
        // every time it keeps a request from the server.
        if (!offline)
            CommLog::Log("CommHandlerBase::HandlePacketCommon", __LINE__, CommLog::kWarning, 0,
                         "请求[%s]按配置[ForceSim]走模拟应答，未发往服务器", ctx.code.c_str());
        CommLog::LogPacket("CommHandlerBase::HandlePacketCommon", __LINE__, CommLog::kProInfo, "req", ctx.code,
                           req.Encode());
        return Simulate(rsp, req, ctx);
    }
    result = SendAndReceive(rsp, req, ctx);
    if (result == 0)
        return 0;
    // Needed on failure only: after a 0 the caller copies the code and unpacks the fields itself.
    answer.rsp_code = rsp.GetRspCode();
    answer.rsp_msg = rsp.GetRspMsg();
    return result;
}

bool CommHandlerBase::MatchesForceSim(const CReqPacket& req, const std::string& code) const
{
    auto entry = m_forceSim.find(code);
    if (entry == m_forceSim.end())
        return false;
    // Every condition must hold, so an entry without conditions matches all requests of its code.
    // A field that cannot be read counts as a mismatch.
    for (const auto& [field, required] : entry->second) {
        std::string value;
        if (req.GetString(field, value) != 0 || value != required)
            return false;
    }
    return true;
}

int CommHandlerBase::Simulate(CRspPacket& rsp, CReqPacket& req, CallContext& ctx)
{
    return CSimulateMgr::Instance().GetPacket(rsp, req, ctx);
}

int CommHandlerBase::CheckResult(int callResult, const std::string& code)
{
    // Both parts count: an answer that arrived (0) with code "4061" still gives -1.
    return (callResult == 0 && (code == "00000000" || code == "000000")) ? 0 : -1;
}

bool CommHandlerBase::NeedNotify(int judgement, int mode)
{
    if (mode == kNotifyAlways)
        return true;
    // With judgement -1, mode 2 notifies and mode 1 does not; kNotifyNever (3) equals neither, so
    // it stays silent.
    return judgement == -1 ? mode == kNotifyFailure : mode == kNotifySuccess;
}

void CommHandlerBase::Notify(int judgement, int mode, const std::string& operation, const std::string& message) const
{
    if (!NeedNotify(judgement, mode))
        return;
    const std::string title = CommSettings::InfoText("提示信息：") + message;
    const std::string content = operation + CommSettings::InfoText(judgement == 0 ? "成功" : "失败");
    CommSettings::AddRequestResultMessage(title, content);
}
