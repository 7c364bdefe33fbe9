/*
 * Gives the client one place to read the customer data held by CusInfoSge. Reads that need a
 * calculator check the bourse and then use the one selected for it. RefreshCustInfo sends the
 * query through CTradeHandler, and OnCustInfoAnswer hands an answer to the calculator that the
 * reads of that bourse use. The class has no data of its own.
 */
#include "client/session/CCustomInfoMgr.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/NumberCast.h"
#include "client/comm/OrderRequest.h"
#include "client/comm/PktControlImpl.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CusInfoSge.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

#include "framework/log/CLogger.h"

CCustomInfoMgr& CCustomInfoMgr::Instance()
{
    static CCustomInfoMgr instance;
    return instance;
}

FundSummary CCustomInfoMgr::GetFund(const std::string& bourseId) const
{
    FundSummary fund;
    if (Business::IsSgeBourse(bourseId))
        CusInfoSge::Instance().Select(bourseId).GetFund(fund);
    return fund;
}

// The map getters make no bourse check of their own and pass the id straight to CusInfoSge.
CusInfoSgeBase::PosiMap CCustomInfoMgr::GetDeferPositions(const std::string& bourseId) const
{
    return CusInfoSge::Instance().GetDeferPositions(bourseId);
}

CusInfoSgeBase::PosiMap CCustomInfoMgr::GetForwardPositions(const std::string& bourseId) const
{
    return CusInfoSge::Instance().GetForwardPositions(bourseId);
}

CusInfoSgeBase::StorMap CCustomInfoMgr::GetStorage(const std::string& bourseId) const
{
    return CusInfoSge::Instance().GetStorage(bourseId);
}

// On false, lots is left untouched, so the caller must test the result before using it;
// GetCanUseStorage treats amount the same way.
bool CCustomInfoMgr::GetCanCloseAmount(int& lots, const InsInfo& key, bool longSide) const
{
    if (!Business::IsSgeBourse(key.bourseId))
        return false;
    lots = CusInfoSge::Instance().Select(key.bourseId).GetCanCloseAmount(key, longSide);
    return true;
}

bool CCustomInfoMgr::GetCanUseStorage(double& amount, const InsInfo& key) const
{
    if (!Business::IsSgeBourse(key.bourseId))
        return false;
    amount = CusInfoSge::Instance().Select(key.bourseId).GetCanUseStorage(key);
    return true;
}

int CCustomInfoMgr::GetHandsFromStorage(const InsInfo& key) const
{
    if (!Business::IsSgeBourse(key.bourseId))
        return 0;
    // Storage is kept by variety name: read under the instrument's variety.
    const double amount = CusInfoSge::Instance().Select(key.bourseId).GetCanUseStorageOfInst(key);
    // The weight is cut to a whole number before it is turned into lots, so a fraction never
    // counts: 999.7 goes on as 999.
    return CInstMgr::Instance().GetHandsFromWeight(NumberCast::TruncToInt(amount), key);
}

int CCustomInfoMgr::GetMaxAmount(const OrderRequest& order) const
{
    int lots = 0;
    if (Business::IsSgeBourse(order.ins.bourseId)) {
        OrderRequest working = order;
        lots = CusInfoSge::Instance().GetMaxAmount(working);
    }
    // A negative result means no lots to the caller: -3 becomes 0.
    if (lots < 0)
        lots = 0;
    if (PktControlImpl::Instance().NeedLog("cal_max_hand"))
        CLogger::Instance()->Log("CCustomInfoMgr::GetMaxAmount", __LINE__, E_DEBUG, 0, "GetMaxAmount: %s, %d",
                                 order.ins.prodCode.c_str(), lots);
    return lots;
}

int CCustomInfoMgr::RefreshCustInfo(bool positions, bool storage, bool fund)
{
    if (!positions && !storage && !fund)
        return -1;
    UserInfoReq request;
    // One flag covers two parts of the query. RefreshCustInfo(true, false, true) asks for
    // deferred, forward and fund, and leaves qry_storage at its default.
    if (positions) {
        request.qry_defer = "1";
        request.qry_forward = "1";
    }
    if (storage)
        request.qry_storage = "1";
    if (fund)
        request.qry_fund = "1";
    UserInfoRsp answer;
    // The answer is local and is dropped on return; the calculators get their data through
    // OnCustInfoAnswer.
    CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyNever);
    return 0;
}

void CCustomInfoMgr::OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request)
{
    // The bourse is taken from the request, so an answer must be passed together with the request
    // that asked for it.
    if (!Business::IsSgeBourse(request.bourse_id))
        return;
    CusInfoSge::Instance().Select(request.bourse_id).OnCustInfoAnswer(answer, request);
}
