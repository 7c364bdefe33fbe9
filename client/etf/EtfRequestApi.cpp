/*
 * The six ETF transactions are sent from here. A call first overwrites the fields that the
 * request's table assigns to the facade or the session, then hands the request, its transaction
 * code and the operation's name to the current handler, whose result is returned as it is. The
 * record's static type selects the table, and with it the fields and the code. The fill works on
 * the caller's own request object, which therefore comes back changed.
 */
#include "client/etf/EtfRequestApi.h"

#include "client/comm/CommHandlerBase.h"
#include "client/etf/EtfRecordTable.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"

namespace {

// The value the facade or the session gives a field; the caller's own stays.
std::string FilledText(EtfFill fill, const std::string& callers)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    switch (fill) {
    case EtfFill::kBourse:
        return CGlobalMgr::NormalizeBourseId("01");
    case EtfFill::kMac:
        return session.GetMacAddress();
    case EtfFill::kIp:
        // The address the fixing-price declarations send too.
        return session.GetLocalIp();
    case EtfFill::kUserId:
    case EtfFill::kTradingCode:
        // The customer logs in with his gold trading code: the session keeps
        // it as the login user id.
        return session.CopyCustId();
    case EtfFill::kBranchId:
        return session.GetBranchId();
    case EtfFill::kZero:
        return std::string();
    case EtfFill::kCaller:
        break;
    }
    return callers;
}

template <typename R>
void FillOwnFields(R& request)
{
    // What the caller left empty in a kCaller field stays empty. The other fields are set anew on
    // each send, so a request used again after another login carries the new session's values.
    for (const EtfField<R>& field : R::Table().fields) {
        if (field.fill == EtfFill::kCaller)
            continue;
        if (field.number)
            request.*field.number = 0;  // kZero is the only integer the facade sets
        else if (field.text)
            request.*field.text = FilledText(field.fill, request.*field.text);
    }
}

template <typename Ans, typename Req>
int Send(Ans& answer, Req& request, const std::string& operation, int mode)
{
    // Must come before the send, which encodes the request: filled later, the session's values
    // would miss the packet.
    FillOwnFields(request);
    return CommHandlerBase::Current().SendTypedRequest(answer, request, Req::Table().code, operation,
                                                       mode, 0);
}

template <typename Req>
std::string Caption()
{
    // Only for requests whose table has a caption. The binding's is null, which is why Bind takes
    // the operation from its caller.
    return CTextMgr::Instance().GetText(Req::Table().caption, "Info");
}

} // namespace

int EtfRequestApi::QueryFundInfo(RspEtfFundInfo& answer, ReqEtfFundInfo& request, int mode)
{
    return Send(answer, request, Caption<ReqEtfFundInfo>(), mode);
}

int EtfRequestApi::Bind(RspEtfBind& answer, ReqEtfBind& request, const std::string& operation, int mode)
{
    return Send(answer, request, operation, mode);
}

int EtfRequestApi::Subscribe(RspEtfTrade& answer, ReqEtfSubscribe& request, int mode)
{
    return Send(answer, request, Caption<ReqEtfSubscribe>(), mode);
}

int EtfRequestApi::Purchase(RspEtfTrade& answer, ReqEtfTrade& request, int mode)
{
    return Send(answer, request, Caption<ReqEtfTrade>(), mode);
}

int EtfRequestApi::Redeem(RspEtfTrade& answer, ReqEtfRedeem& request, int mode)
{
    return Send(answer, request, Caption<ReqEtfRedeem>(), mode);
}

int EtfRequestApi::QueryTradeFlow(RspEtfTradeFlow& answer, ReqEtfTradeFlow& request, int mode)
{
    return Send(answer, request, Caption<ReqEtfTradeFlow>(), mode);
}
