#include "client/session/CTradeHandler.h"

#include "client/comm/CommHandlerBase.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

CTradeHandler& CTradeHandler::Instance()
{
    static CTradeHandler instance;
    return instance;
}

int CTradeHandler::QueryCustInfo(UserInfoRsp& answer, UserInfoReq& request, int mode)
{
    request.oper_flag = 1;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.is_check_stat = "1";
    request.bourse_id = "01";
    if (request.qry_defer == "1")
        request.qry_large = "1";
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, "1020", "获取用户信息", mode, 0);
    if (result == 0)
        CCustomInfoMgr::Instance().OnCustInfoAnswer(answer, request);
    return result;
}

int CTradeHandler::QuerySuitability(FitnessResult& answer, const SuitabilityReq& request, const std::string& label,
                                    int mode)
{
    return CommHandlerBase::Current().SendTypedRequest(answer, request, "2119", label, mode, 0);
}
