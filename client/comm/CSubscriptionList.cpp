/*
 * Pairs each bus subscription with a record, so that clearing undoes exactly what was added here.
 */
#include "client/comm/CSubscriptionList.h"

#include "client/comm/CMessageBus.h"

CSubscriptionList::~CSubscriptionList()
{
    Clear();
}

void CSubscriptionList::Add(int msgId, CSubscriberBase* subscriber)
{
    m_pairs.emplace_back(msgId, subscriber);
    CMessageBus::Instance().Subscribe(msgId, subscriber);
}

void CSubscriptionList::Clear()
{
    for (const auto& [msgId, subscriber] : m_pairs)
        CMessageBus::Instance().Unsubscribe(msgId, subscriber);
    // Emptied so that the destructor's Clear does not unsubscribe the same pairs again.
    m_pairs.clear();
}
