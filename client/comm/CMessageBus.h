#pragma once
// Internal to the client: the in-process publish/subscribe bus keyed by message
// id. Delivery is synchronous on the publishing thread.
//
// Locks: the bus mutex guards only the id table and is never held while an
// entry's mutex is taken; delivery and changes of one id's subscribers hold only
// that id's (recursive) mutex. Publications of different ids never wait for each
// other's subscribers; a subscriber may publish, subscribe or unsubscribe inside
// OnMessage.

#include "client/comm/BusTypes.h"

#include "framework/threads/CMutex.h"

#include <map>
#include <memory>
#include <vector>

class CSubscriberBase;

class CMessageBus
{
public:
    static CMessageBus& Instance();

    // An id without subscribers is a no-op and creates nothing. Returns 0.
    int Publish(int msgId, WPARAM wparam, LPARAM lparam, int flag);
    // A subscriber already present is not added again. Returns 0.
    int Subscribe(int msgId, CSubscriberBase* subscriber);
    // Removes the subscriber from the id; waits for a delivery in progress on
    // another thread. Unknown ids and subscribers are ignored. Returns 0.
    int Unsubscribe(int msgId, CSubscriberBase* subscriber);
    // Removes the subscriber from every id.
    void UnsubscribeAll(CSubscriberBase* subscriber);

    // For tests and diagnostics: whether an entry exists for the id.
    bool HasEntry(int msgId);
    size_t SubscriberCount(int msgId);

    CMessageBus();
    ~CMessageBus();

private:
    struct Entry
    {
        CMutex mutex;
        std::vector<CSubscriberBase*> subscribers;
        // Deliveries in progress on this entry (nested ones included). While it
        // is not zero, removals only clear their slot so positions stay valid.
        int delivering = 0;
    };

    Entry* FindEntry(int msgId, bool create);
    static void RemoveFrom(Entry& entry, CSubscriberBase* subscriber);
    static void Compact(Entry& entry);

    CMutex m_mutex;
    std::map<int, std::unique_ptr<Entry>> m_entries;
};
