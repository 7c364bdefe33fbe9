#include "client/orders/CStopPLMgr.h"

#include "client/session/MatchInfo.h"
#include "client/session/OrderInfo.h"

#include "framework/threads/CMutexGuard.h"

namespace {

constexpr int kOpenKind = 3;

} // namespace

CStopPLMgr& CStopPLMgr::Instance()
{
    static CStopPLMgr instance;
    return instance;
}

void CStopPLMgr::OnDeferOrder(const OrderInfo& order)
{
    CMutexGuard guard(&m_mutex);
    if (order.status == "o" || order.status == "p")
        m_tracked.insert(order.localOrderNo);
    else
        m_tracked.erase(order.localOrderNo);
}

void CStopPLMgr::OnDeferMatch(const MatchInfo& match)
{
    if (match.req.tradeType.kind != kOpenKind || !IsTracked(match.localOrderNo))
        return;
    // The stop orders of the opened position come with the pre-order manager.
}

bool CStopPLMgr::IsTracked(const std::string& localOrderNo) const
{
    CMutexGuard guard(&m_mutex);
    return m_tracked.count(localOrderNo) != 0;
}

void CStopPLMgr::Load()
{
    // The stop-profit/stop-loss settings are not kept yet: nothing to read.
}
