// Internal framework header: a queue thread that hands posted items one by one
// to ProcessItem on its own thread, in posting order.
#pragma once

#include <deque>

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CThreadInferface.h"

// One consumer (the thread), any number of producers. Items posted before the
// first Start wait for it. After End (Stop) the queue refuses items until the
// next Start: they could never be processed. Items still queued when the thread
// ends are destroyed unprocessed.
template <typename T>
class CWorkThreadB : public CThreadInferface
{
public:
    // 0 when queued; -1 (item dropped) after End.
    virtual int Post(const T& item)
    {
        m_queue.Lock();
        if (m_stop.load()) {
            m_queue.Unlock();
            return -1;
        }
        m_items.push_back(item);
        m_queue.Signal();
        m_queue.Unlock();
        return 0;
    }

protected:
    // Called on the queue thread with the thread's own copy, without the queue lock.
    virtual void ProcessItem(T& item) = 0;

    int ThreadEntry() override
    {
        while (!m_stop.load()) {
            m_queue.Lock();
            while (m_items.empty() && !m_stop.load())
                m_queue.Wait();
            if (m_stop.load()) {
                m_items.clear();
                m_queue.Unlock();
                break;
            }
            if (m_items.empty()) {
                m_queue.Unlock();
                continue;
            }
            T item = m_items.front();
            m_items.pop_front();
            m_queue.Unlock();
            ProcessItem(item);
        }
        // A stop that came while an item was being handled leaves the loop
        // here: what is still queued belongs to the ended run and must not be
        // handled after the next Start.
        DiscardQueued();
        return 0;
    }

    void DiscardQueued()
    {
        std::deque<T> dropped;
        m_queue.Lock();
        dropped.swap(m_items);
        m_queue.Unlock();
    }

    int End() override
    {
        m_queue.Lock();
        m_stop = 1;
        m_queue.Signal();
        m_queue.Unlock();
        return 0;
    }

    void OnStart() override {}
    void OnExit() override {}

    std::deque<T> m_items;
    CCondMutex m_queue;
};
