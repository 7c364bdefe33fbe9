/*
 * Keeps local order numbers twice under one mutex, in a set for fast lookup and a vector for
 * arrival order; both must change together.
 */
#include "client/session/SessionOrderNoList.h"

#include "client/comm/OrderInfo.h"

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
    // A number already in the set is not appended again, so one erase in Contains removes it
    // completely.
    if (m_index.insert(order.localOrderNo).second)
        m_numbers.push_back(order.localOrderNo);
}

bool SessionOrderNoList::Contains(const std::string& localOrderNo, bool remove)
{
    CMutexGuard guard(&m_mutex);
    if (m_index.count(localOrderNo) == 0)
        return false;
    if (remove) {
        m_index.erase(localOrderNo);
        m_numbers.erase(std::find(m_numbers.begin(), m_numbers.end(), localOrderNo));
    }
    return true;
}
