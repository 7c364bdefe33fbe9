#include "client/session/CCustomInfoMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

CCustomInfoMgr& CCustomInfoMgr::Instance()
{
    static CCustomInfoMgr instance;
    return instance;
}

int CCustomInfoMgr::RefreshCustInfo(bool positions, bool storage, bool fund)
{
    if (!positions && !storage && !fund)
        return -1;
    UserInfoReq request;
    if (positions) {
        request.qry_defer = "1";
        request.qry_forward = "1";
    }
    if (storage)
        request.qry_storage = "1";
    if (fund)
        request.qry_fund = "1";
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyNever);
    return 0;
}

void CCustomInfoMgr::OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request)
{
    CMessageBus& bus = CMessageBus::Instance();
    if (request.qry_fund == "1")
        bus.Publish(BusMsgId::kFunds, 0, 0, 1);
    if (request.qry_defer == "1" || request.qry_forward == "1")
        bus.Publish(BusMsgId::kPositions, 0, 0, 1);
    if (request.qry_storage == "1")
        bus.Publish(BusMsgId::kStorage, 0, 0, 1);
}
