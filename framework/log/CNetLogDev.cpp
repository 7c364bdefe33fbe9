/*
 * Formats each enabled log call into one line and hands it to the subscribers in the order they
 * were added; the list is read and changed only between Lock and Unlock.
 */
#include "framework/log/CNetLogDev.h"

#include <algorithm>
#include <string>

#include "framework/log/CLogSubscriber.h"

void CNetLogDev::Write(const char* function, int line, int level, const char* text)
{
    if (!IsEnabled(level))
        return;
    std::string out = TimeStamp();
    out += ' ';
    out += LevelName(level);
    out += ':';
    out += text;
    // The line is complete before the lock is taken, so only the callbacks run under it.
    Lock();
    for (CLogSubscriber* s : m_subscribers) {
        if (s != nullptr)
            s->OnLogLine(out);
    }
    Unlock();
}

void CNetLogDev::Subscribe(CLogSubscriber* subscriber)
{
    Lock();
    if (std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) == m_subscribers.end())
        m_subscribers.push_back(subscriber);
    Unlock();
}

void CNetLogDev::Unsubscribe(CLogSubscriber* subscriber)
{
    Lock();
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    if (it != m_subscribers.end())
        m_subscribers.erase(it);
    Unlock();
}
