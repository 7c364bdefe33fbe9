// The account queries of the trade handler: risk degree, risk notices, the
// suitability record and member bulletins.

#include "client/session/CTradeHandler.h"

#include "client/session/AccountQueryRecords.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"

int CTradeHandler::QueryRiskDegree(RiskDegreeAnswer& answer, RiskDegreeRequest& request, int mode)
{
    request.oper_flag = 0;
    return SendRequest(answer, request, "3099", "风险度查询", mode, kQueryMsg);
}

int CTradeHandler::QueryRiskNotices(RiskNoticeAnswer& answer, const RiskNoticeRequest& request, int mode)
{
    return SendRequest(answer, request, "3064", "风险通知单查询", mode, kQueryMsg);
}

int CTradeHandler::QuerySuitability(FitnessResult& answer, const SuitabilityReq& request, const std::string& label,
                                    int mode)
{
    const int result = SendRequest(answer, request, "2119", label, mode, kNoMsg);
    // Also with an empty label: the title is then the bare result text.
    if (CommHandlerBase::NeedNotify(result, mode))
        AddResultMsg(result, label, answer.rsp_msg);
    return result;
}

int CTradeHandler::GetBulletins(BulletinAnswer& answer, const BulletinRequest& request, int mode)
{
    return SendRequest(answer, request, "8031", "获取公告信息", mode, kQueryMsg);
}
