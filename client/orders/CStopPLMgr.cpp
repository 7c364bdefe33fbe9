#include "client/orders/CStopPLMgr.h"

#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"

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
    // Stop orders of the opened position are not created.
}

bool CStopPLMgr::IsTracked(const std::string& localOrderNo) const
{
    CMutexGuard guard(&m_mutex);
    return m_tracked.count(localOrderNo) != 0;
}

void CStopPLMgr::Load()
{
    // No stop-profit/stop-loss settings are kept: nothing to read.
}
