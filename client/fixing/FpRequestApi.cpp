/*
 * Turns each fixing-price call into one typed send with a transaction code, a display name and the
 * caller's notification mode. Five of the calls pass the caller's record on unchanged; the
 * reference price, buy, sell and cancel calls send a local copy in which session values replace
 * the caller's. All of them end in the Send template, whose result is returned as it is.
 */
#include "client/fixing/FpRequestApi.h"

#include "client/comm/CommHandlerBase.h"
#include "client/fixing/FpSession.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/settings/CTextMgr.h"

namespace {

// The Chinese caption is itself the lookup key, so editing a literal below also changes which text
// is looked up.
std::string DisplayName(const char* key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

// Both record types are deduced, so a ReqF402 reaches the send template as a ReqF402 and not as
// its base ReqF401.
template <typename Ans, typename Req>
int Send(Ans& answer, const Req& request, const char* code, const std::string& name, int mode)
{
    return CommHandlerBase::Current().SendTypedRequest(answer, request, code, name, mode, 0);
}

// Overwrites whatever the caller put in these fields. Each call takes a new serial number, so
// repeating a Buy sends a declaration with a different one. bourse_id and sys_trade_no are left
// alone because the packer writes them.
template <typename Req>
void FillDeclaration(Req& req)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    req.oper_flag = 1;
    req.client_serial_no = CTradeHandler::Instance().GetNextSerialNo();
    req.acct_no = FpSession::CustCode();
    req.market_id = FpRequestApi::kMarketId;
    req.order_send_type = "1";
    req.ip = session.GetLocalIp();
    req.mac = session.GetMacAddress();
}

} // namespace

int FpRequestApi::GetServerTime(RspF000& answer, const ReqF000& request, int mode)
{
    return Send(answer, request, "F000", DisplayName("获取服务器时间"), mode);
}

int FpRequestApi::GetGameInfo(RspF003& answer, const ReqF003& request, int mode)
{
    return Send(answer, request, "F003", DisplayName("获取定价场次信息"), mode);
}

int FpRequestApi::OrderKeep(RspF406& answer, const ReqF406& request, int mode)
{
    return Send(answer, request, "F406", DisplayName("订单持续"), mode);
}

int FpRequestApi::QueryOrderFlow(RspF407& answer, const ReqF407& request, int mode)
{
    return Send(answer, request, "F407", DisplayName("查询报单流水"), mode);
}

int FpRequestApi::ReportRefPrice(RspF301& answer, const ReqF301& request, int mode)
{
    // oper_flag, acct_no and report_price stay the caller's, so this one path serves both the
    // query (1) and the report (2).
    ReqF301 req = request;
    req.member_id = CGlobalMgr::Instance().GetCustMemberId();
    req.report_teller_id = FpSession::TellerId();
    return Send(answer, req, "F301", DisplayName("参考价报入"), mode);
}

int FpRequestApi::QueryFixingPrice(RspF302& answer, const ReqF302& request, int mode)
{
    return Send(answer, request, "F302", DisplayName("定盘价信息查询"), mode);
}

int FpRequestApi::Buy(RspF401& answer, const ReqF401& request, const std::string& name, int mode)
{
    // The serial number goes into this copy only; the caller's own record never shows it.
    ReqF401 req = request;
    FillDeclaration(req);
    return Send(answer, req, "F401", name, mode);
}

int FpRequestApi::Sell(RspF401& answer, const ReqF402& request, const std::string& name, int mode)
{
    ReqF402 req = request;
    FillDeclaration(req);
    return Send(answer, req, "F402", name, mode);
}

int FpRequestApi::CancelAll(RspF405& answer, const ReqF405& request, const std::string& name, int mode)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqF405 req = request;
    // prod_code and bs stay as the caller set them.
    req.oper_flag = 1;
    req.acct_no = FpSession::CustCode();
    req.ip = session.GetLocalIp();
    req.mac = session.GetMacAddress();
    // The caller's caption is a key of the text table.
    return Send(answer, req, "F405", CTextMgr::Instance().GetText(name, "Info"), mode);
}
