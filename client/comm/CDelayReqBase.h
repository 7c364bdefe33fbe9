#pragma once
// Internal to the client: a queue thread that waits a delay after the first item
// arrives and then hands the whole batch to ProcessItem, so a burst of requests
// costs one round. CanQueue decides per queued item of the same name whether a
// new item is queued as well; an item declined by any of them is dropped (the
// derived class may merge its wishes into the queued one first).

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/threads/CThreadInferface.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <deque>

template <typename T>
class CDelayReqBase : public CThreadInferface
{
public:
    explicit CDelayReqBase(int delayMs) : m_delayMs(delayMs) {}

    void Post(const T& item)
    {
        CMutexGuard guard(&m_cond);
        for (T& queued : m_queue)
            if (queued.action == item.action && !CanQueue(queued, item))
                return;
        m_queue.push_back(item);
        m_cond.Signal();
    }

    int DelayMs() const { return m_delayMs.load(); }

    // A copy of the waiting items in queue order (tests and diagnostics).
    std::deque<T> Queued()
    {
        CMutexGuard guard(&m_cond);
        return m_queue;
    }

    // Forgets every waiting item (tests: nothing queued by one test reaches the next).
    void DropQueued()
    {
        CMutexGuard guard(&m_cond);
        m_queue.clear();
    }

protected:
    virtual bool CanQueue(T& queued, const T& item) { return true; }
    // The batch in queue order, on the thread, without the queue lock.
    virtual void ProcessItem(std::deque<T>& batch) = 0;

    int ThreadEntry() override
    {
        while (!m_stop.load()) {
            {
                CMutexGuard guard(&m_cond);
                while (m_queue.empty() && !m_stop.load())
                    m_cond.Wait();
                if (m_stop.load()) {
                    m_queue.clear();
                    return 0;
                }
            }
            // Items posted during the delay are merged or appended meanwhile.
            if (!SleepUnlessStopped()) {
                CMutexGuard guard(&m_cond);
                m_queue.clear();
                return 0;
            }
            std::deque<T> batch;
            {
                CMutexGuard guard(&m_cond);
                batch.swap(m_queue);
            }
            ProcessItem(batch);
        }
        return 0;
    }

    int End() override
    {
        CMutexGuard guard(&m_cond);
        m_stop = 1;
        m_cond.Signal();
        return 0;
    }

    void OnStart() override {}
    void OnExit() override {}

    std::deque<T> m_queue;
    CCondMutex m_cond;
    // Set again by a later Start while the thread runs (a second login): the
    // next wait takes the new delay.
    std::atomic<int> m_delayMs;

private:
    // Sleeps the delay; returns false as soon as a stop is requested, so shutdown
    // never waits for the delay nor runs a batch after it.
    bool SleepUnlessStopped()
    {
        const int delayMs = m_delayMs.load();
        struct timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += delayMs / 1000;
        deadline.tv_nsec += static_cast<long>(delayMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        CMutexGuard guard(&m_cond);
        while (!m_stop.load()) {
            if (m_cond.TimedWait(deadline) == ETIMEDOUT)
                return !m_stop.load();
        }
        return false;
    }
};
