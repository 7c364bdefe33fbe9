/*
 * Keeps system messages in one vector in the order they were added and reports changes through a
 * callback. Add and MarkRead alter the vector under m_mutex, leave that scope and only then call
 * Publish, which hands the id and the kind of change to the connected publisher. The query methods
 * return copies or plain values, so a caller's result does not change when the list does.
 */
#include "client/settings/CSysMsgList.h"

#include <algorithm>

CSysMsgList& CSysMsgList::Instance()
{
    static CSysMsgList list;
    return list;
}

void CSysMsgList::SetPublisher(Publisher publisher)
{
    std::lock_guard<std::mutex> lock(m_publisherMutex);
    m_publisher = std::move(publisher);
}

void CSysMsgList::Publish(std::intptr_t wparam, std::intptr_t lparam)
{
    // The callback is copied under the lock and run outside it, so it may itself call SetPublisher
    // without deadlocking on this non-recursive mutex. A publisher that has just been replaced can
    // still receive a call that had already copied it.
    Publisher publisher;
    {
        std::lock_guard<std::mutex> lock(m_publisherMutex);
        publisher = m_publisher;
    }
    if (publisher)
        publisher(kBusMessageId, wparam, lparam, kBusFlag);
}

void CSysMsgList::Add(SysMsgInfo& msg)
{
    // Kept outside the locked block because the announcement needs the id after the mutex is
    // released. With two threads adding, id 5 may therefore be announced before id 4, although the
    // list holds them in id order.
    int id;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        id = m_nextId++;
        // Must precede push_back, so that the stored copy carries the id as well as the caller's
        // object.
        msg.id = id;
        m_messages.push_back(msg);
    }
    Publish(id, kAnnounceAdded);
}

std::vector<SysMsgInfo> CSysMsgList::GetAll() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_messages;
}

std::vector<SysMsgInfo> CSysMsgList::GetByReadState(int which) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (which == 0)
        return m_messages;
    const bool wantRead = which == 1;
    std::vector<SysMsgInfo> result;
    std::copy_if(m_messages.begin(), m_messages.end(), std::back_inserter(result),
                 [wantRead](const SysMsgInfo& m) { return m.read == wantRead; });
    return result;
}

bool CSysMsgList::GetById(int id, SysMsgInfo& msg) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const SysMsgInfo& m : m_messages) {
        if (m.id == id) {
            msg = m;
            return true;
        }
    }
    return false;
}

int CSysMsgList::CountUnread() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [](const SysMsgInfo& m) { return !m.read; }));
}

int CSysMsgList::Size() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_messages.size());
}

void CSysMsgList::MarkRead(int id)
{
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (SysMsgInfo& m : m_messages) {
            // Testing and setting the flag under one lock lets just one of several threads marking
            // the same id announce it.
            if (m.id == id && !m.read) {
                m.read = true;
                changed = true;
            }
        }
    }
    if (changed)
        Publish(id, kAnnounceRead);
}

std::intptr_t CSysMsgList::GetPopupMark(int id) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const SysMsgInfo& m : m_messages) {
        if (m.id == id)
            return m.popupMark;
    }
    return 0;
}

// Stores the mark without publishing anything; an unknown id leaves the list as it was.
void CSysMsgList::SetPopupMark(int id, std::intptr_t value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (SysMsgInfo& m : m_messages) {
        if (m.id == id) {
            m.popupMark = value;
            return;
        }
    }
}
