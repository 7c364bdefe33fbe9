#pragma once
// Internal to the client: records the subscriptions of a window and removes them
// all. Call Clear first thing in the owner's destructor.

#include <utility>
#include <vector>

class CSubscriberBase;

class CSubscriptionList
{
public:
    CSubscriptionList() = default;
    ~CSubscriptionList();
    CSubscriptionList(const CSubscriptionList&) = delete;
    CSubscriptionList& operator=(const CSubscriptionList&) = delete;

    // Records the pair (also when recorded already) and subscribes it.
    void Add(int msgId, CSubscriberBase* subscriber);
    // Unsubscribes every recorded pair in the order of recording.
    void Clear();

private:
    std::vector<std::pair<int, CSubscriberBase*>> m_pairs;
};
