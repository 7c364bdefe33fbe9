#include "client/session/COrderHandler.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/session/OrderCancelRtn.h"
#include "client/session/SessionOrderNoList.h"

#include "framework/threads/CMutexGuard.h"

namespace {

// Answer texts of three bytes or fewer (one Chinese character) carry nothing.
constexpr size_t kMinAnswerText = 3;

} // namespace

COrderHandler& COrderHandler::Instance()
{
    static COrderHandler instance;
    return instance;
}

void COrderHandler::OnOrder(const OrderInfo& order)
{
    {
        CMutexGuard guard(&m_orderMutex);
        OrderInfo* stored = nullptr;
        for (OrderInfo& o : m_orders)
            if (o.localOrderNo == order.localOrderNo) {
                stored = &o;
                break;
            }
        if (!stored) {
            m_orders.push_back(order);
        } else {
            stored->status = order.status;
            if (!order.orderNo.empty())
                stored->orderNo = order.orderNo;
            if (stored->remainAmount >= order.remainAmount) {
                stored->remainAmount = order.remainAmount;
                if (stored->applyTime.empty())
                    stored->applyTime = order.applyTime;
            }
            if (order.RspMsg.size() > kMinAnswerText)
                stored->RspMsg = order.RspMsg;
        }
    }
    SessionOrderNoList::Instance().Add(order);
    CMessageBus::Instance().Publish(BusMsgId::kOrder, reinterpret_cast<WPARAM>(&order), 0, 0);
}

void COrderHandler::UpdateOrderState(const OrderCancelRtn& cancel)
{
    bool known = false;
    {
        CMutexGuard guard(&m_orderMutex);
        for (OrderInfo& o : m_orders)
            if (o.localOrderNo == cancel.localOrderNo) {
                o.status = cancel.status;
                o.RspMsg = cancel.RspMsg;
                known = true;
                break;
            }
    }
    if (known)
        CMessageBus::Instance().Publish(BusMsgId::kOrderState, reinterpret_cast<WPARAM>(&cancel), 0, 0);
}

void COrderHandler::OnMatch(const MatchInfo& match)
{
    {
        CMutexGuard guard(&m_matchMutex);
        for (const MatchInfo& m : m_matches)
            if (m.matchKey == match.matchKey)
                return;
        m_matches.push_back(match);
    }
    CMessageBus::Instance().Publish(BusMsgId::kMatch, reinterpret_cast<WPARAM>(&match), 0, 0);
}

void COrderHandler::Clear()
{
    {
        CMutexGuard guard(&m_orderMutex);
        m_orders.clear();
    }
    CMutexGuard guard(&m_matchMutex);
    m_matches.clear();
}

bool COrderHandler::GetOrderByLocalNo(const std::string& localOrderNo, OrderInfo& out) const
{
    CMutexGuard guard(&m_orderMutex);
    for (const OrderInfo& o : m_orders)
        if (o.localOrderNo == localOrderNo) {
            out = o;
            return true;
        }
    return false;
}

bool COrderHandler::GetOrderByOrderNo(const std::string& orderNo, OrderInfo& out) const
{
    CMutexGuard guard(&m_orderMutex);
    for (const OrderInfo& o : m_orders)
        if (o.orderNo == orderNo) {
            out = o;
            return true;
        }
    return false;
}

bool COrderHandler::HasOrder(const std::string& localOrderNo) const
{
    OrderInfo ignored;
    return GetOrderByLocalNo(localOrderNo, ignored);
}

bool COrderHandler::HasMatch(const std::string& matchNo, const std::string& orderNo) const
{
    const std::string key = MatchHeadRecord::MakeKey(matchNo, orderNo);
    CMutexGuard guard(&m_matchMutex);
    for (const MatchInfo& m : m_matches)
        if (m.matchKey == key)
            return true;
    return false;
}

bool COrderHandler::CanUpdateOrderState(const std::string& localOrderNo, const std::string& status) const
{
    OrderInfo stored;
    if (!GetOrderByLocalNo(localOrderNo, stored))
        return true;
    const std::string& s = stored.status;
    if (s == "c" || s == "2" || s == "d" || s == "s")
        return false;
    if (s == "p" || s == "o" || s == "1")
        return status != "1";
    return true;
}

std::vector<OrderInfo> COrderHandler::GetOrders() const
{
    CMutexGuard guard(&m_orderMutex);
    return m_orders;
}

std::vector<MatchInfo> COrderHandler::GetMatches() const
{
    CMutexGuard guard(&m_matchMutex);
    return m_matches;
}
