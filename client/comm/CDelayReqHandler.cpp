/*
 * Collects the refresh requests that follow trading events and runs them in batches on one
 * background thread. The posting functions build an ActionPara whose "qry_" parameters set to "1"
 * name what to query. The queue of the base class then asks CanQueue whether the item merges into
 * a waiting one, and after the delay ProcessItem passes the batch on to the session or RFQ
 * services. Merging happens under the queue lock but the queries run without it, so a slow query
 * does not hold up posting.
 */
#include "client/comm/CDelayReqHandler.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/RfqServices.h"
#include "client/comm/SessionServices.h"

#include <algorithm>
#include <exception>

namespace {

const char* const kCustInfo = "ReqCustomInfo";
const char* const kRfqPosi = "ReqRfqPosi";

} // namespace

CDelayReqHandler::CDelayReqHandler()
    : CDelayReqBase<ActionPara>(kInitialDelayMs)
{
}

CDelayReqHandler::~CDelayReqHandler()
{
    // The join has to happen here: once this destructor is done, the thread could call ProcessItem
    // or CanQueue on a part already destroyed.
    StopAndJoin();
}

CDelayReqHandler& CDelayReqHandler::Instance()
{
    static CDelayReqHandler instance;
    return instance;
}

int CDelayReqHandler::Start()
{
    const int delay = CommSettings::RefreshDelayMs();
    if (delay < 0)
        return -1;
    // A setting of 200 becomes 700, while 1500 stays 1500. It is stored before the start so that
    // the first batch already waits this long.
    m_delayMs = std::max(delay, kMinDelayMs);
    return CThreadInferface::Start() == 0 ? 0 : -1;
}

void CDelayReqHandler::StopAndJoin()
{
    Stop();
    Join();
}

void CDelayReqHandler::PostCustInfoRefresh(const std::string& bourseId)
{
    ActionPara item(kCustInfo);
    for (const char* key : {"qry_fund", "qry_defer", "qry_forward", "qry_storage", "qry_cust_info"})
        item.SetParam(key, "1");
    item.SetParam("bourse_id", bourseId);
    Post(item);
}

void CDelayReqHandler::PostRefreshForTrade(int orderKind, const std::string& bourseId)
{
    if (orderKind == 0)
        return;
    ActionPara item(kCustInfo);
    item.SetParam("bourse_id", bourseId);
    item.SetParam("qry_fund", "1");
    if (orderKind == 1) {
        item.SetParam("qry_storage", "1");
    } else if (orderKind == 2) {
        item.SetParam("qry_forward", "1");
    } else if (orderKind >= 3 && orderKind <= 7) {
        item.SetParam("qry_defer", "1");
    } else {
        // Reached by negative kinds and by those above 7, which refresh both deferred positions
        // and storage.
        item.SetParam("qry_defer", "1");
        item.SetParam("qry_storage", "1");
    }
    Post(item);
}

void CDelayReqHandler::PostRefreshForOrder(const OrderRequest& order)
{
    PostRefreshForTrade(order.tradeType.kind, order.ins.bourseId);
}

void CDelayReqHandler::PostRefreshForMatch(const OrderCancelRtn& cancel)
{
    // A cancel return may carry the local order number only: the book matched
    // it by that number, so the refresh looks it up the same way first.
    const SessionServices& session = SessionServices::Get();
    OrderInfo stored;
    if ((!cancel.localOrderNo.empty() && session.FindOrderByLocalNo(cancel.localOrderNo, stored))
        || (!cancel.orderNo.empty() && session.FindOrderByOrderNo(cancel.orderNo, stored)))
        PostRefreshForOrder(stored.req);
}

// Runs under the queue lock for a waiting item with the same action; false drops the new item. If
// funds and storage are waiting for an exchange and funds and deferred positions arrive for it,
// the waiting item ends up with all three flags.
bool CDelayReqHandler::CanQueue(ActionPara& queued, const ActionPara& item)
{
    // Of any other action at most one waits at a time.
    if (item.action != kCustInfo)
        return false;
    if (queued.GetParam("bourse_id") != item.GetParam("bourse_id"))
        return true;
    // Same exchange: the waiting refresh takes over the new one's wishes.
    for (const auto& [key, value] : item.params)
        if (value == "1")
            queued.SetParam(key, "1");
    return false;
}

void CDelayReqHandler::ProcessItem(std::deque<ActionPara>& batch)
{
    for (const ActionPara& item : batch) {
        // Caught per item, so a failing query neither skips the rest of the batch nor ends the
        // thread.
        try {
            if (item.action == kCustInfo)
                RunCustInfo(item);
            else if (item.action == kRfqPosi)
                RunRfqPosi();
        } catch (const std::exception& e) {
            CommLog::Log("CDelayReqHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理延迟请求[%s]异常：%s",
                         item.action.c_str(), e.what());
        } catch (...) {
            CommLog::Log("CDelayReqHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理延迟请求[%s]异常",
                         item.action.c_str());
        }
    }
}

void CDelayReqHandler::RunCustInfo(const ActionPara& item)
{
    SessionServices::Get().QueryCustInfo(item);
}

void CDelayReqHandler::RunRfqPosi()
{
    RfqServices::Get().QueryPosi(CommHandlerBase::kNotifyFailure);
}
