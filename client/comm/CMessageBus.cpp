/*
 * Hands a published message to the subscribers of its id, one after another, before Publish
 * returns. Subscribe creates the entry of an id on first use, and the other operations merely look
 * it up. Publish counts the deliveries running on an entry, RemoveFrom uses that count to choose
 * between clearing a slot and erasing it, and Compact later drops the cleared slots. The bus does
 * not own its subscribers, so they must unsubscribe before they are destroyed.
 */
#include "client/comm/CMessageBus.h"

#include "client/comm/CSubscriberBase.h"

#include "framework/threads/CMutexGuard.h"

#include <algorithm>

CMessageBus::CMessageBus() = default;
CMessageBus::~CMessageBus() = default;

CMessageBus& CMessageBus::Instance()
{
    static CMessageBus bus;
    return bus;
}

CMessageBus::Entry* CMessageBus::FindEntry(int msgId, bool create)
{
    CMutexGuard guard(&m_mutex);
    auto it = m_entries.find(msgId);
    if (it != m_entries.end())
        return it->second.get();
    if (!create)
        return nullptr;
    // Entries are never removed, so the pointer stays valid without the bus lock.
    Entry* entry = new Entry;
    m_entries.emplace(msgId, std::unique_ptr<Entry>(entry));
    return entry;
}

int CMessageBus::Publish(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    Entry* entry = FindEntry(msgId, false);
    if (!entry)
        return 0;
    CMutexGuard guard(&entry->mutex);
    ++entry->delivering;
    // The size is read again after every call: subscribers added meanwhile are
    // reached too; removed ones left a null slot and are skipped.
    for (size_t i = 0; i < entry->subscribers.size(); ++i) {
        CSubscriberBase* subscriber = entry->subscribers[i];
        if (subscriber)
            subscriber->OnMessage(msgId, wparam, lparam, flag);
    }
    // A subscriber may publish the same id again from OnMessage. Only the outermost delivery
    // compacts, because an outer loop still relies on its index.
    if (--entry->delivering == 0)
        Compact(*entry);
    return 0;
}

int CMessageBus::Subscribe(int msgId, CSubscriberBase* subscriber)
{
    if (!subscriber)
        return 0;
    Entry* entry = FindEntry(msgId, true);
    CMutexGuard guard(&entry->mutex);
    auto& subs = entry->subscribers;
    // A subscriber that leaves and returns during a delivery finds its old slot cleared, is
    // appended at the end and is reached again by that delivery.
    if (std::find(subs.begin(), subs.end(), subscriber) == subs.end())
        subs.push_back(subscriber);
    return 0;
}

int CMessageBus::Unsubscribe(int msgId, CSubscriberBase* subscriber)
{
    Entry* entry = FindEntry(msgId, false);
    if (!entry)
        return 0;
    CMutexGuard guard(&entry->mutex);
    RemoveFrom(*entry, subscriber);
    return 0;
}

void CMessageBus::UnsubscribeAll(CSubscriberBase* subscriber)
{
    // Pointers are copied first so that the bus lock is released before an entry lock is taken. An
    // id created after the copy is not visited.
    std::vector<Entry*> entries;
    {
        CMutexGuard guard(&m_mutex);
        for (auto& e : m_entries)
            entries.push_back(e.second.get());
    }
    for (Entry* entry : entries) {
        CMutexGuard guard(&entry->mutex);
        RemoveFrom(*entry, subscriber);
    }
}

void CMessageBus::RemoveFrom(Entry& entry, CSubscriberBase* subscriber)
{
    auto& subs = entry.subscribers;
    auto it = std::find(subs.begin(), subs.end(), subscriber);
    if (it == subs.end())
        return;
    // The caller holds the entry's mutex. If B leaves A, B, C during its own call, C keeps index 2
    // and comes next; erasing would move it to index 1 and the loop would miss it.
    if (entry.delivering > 0)
        *it = nullptr;
    else
        subs.erase(it);
}

void CMessageBus::Compact(Entry& entry)
{
    auto& subs = entry.subscribers;
    subs.erase(std::remove(subs.begin(), subs.end(), nullptr), subs.end());
}

bool CMessageBus::HasEntry(int msgId)
{
    return FindEntry(msgId, false) != nullptr;
}

size_t CMessageBus::SubscriberCount(int msgId)
{
    Entry* entry = FindEntry(msgId, false);
    if (!entry)
        return 0;
    CMutexGuard guard(&entry->mutex);
    return static_cast<size_t>(std::count_if(entry->subscribers.begin(), entry->subscribers.end(),
                                             [](CSubscriberBase* s) { return s != nullptr; }));
}
