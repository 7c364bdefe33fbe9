#include "client/session/SessionOrderNoList.h"

#include "client/session/OrderInfo.h"

#include "framework/threads/CMutexGuard.h"

#include <algorithm>

SessionOrderNoList& SessionOrderNoList::Instance()
{
    static SessionOrderNoList instance;
    return instance;
}

void SessionOrderNoList::Add(const OrderInfo& order)
{
    CMutexGuard guard(&m_mutex);
    if (std::find(m_numbers.begin(), m_numbers.end(), order.localOrderNo) == m_numbers.end())
        m_numbers.push_back(order.localOrderNo);
}

bool SessionOrderNoList::Contains(const std::string& localOrderNo, bool remove)
{
    CMutexGuard guard(&m_mutex);
    auto it = std::find(m_numbers.begin(), m_numbers.end(), localOrderNo);
    if (it == m_numbers.end())
        return false;
    if (remove)
        m_numbers.erase(it);
    return true;
}
