/*
 * Runs a task on a thread of its own, counting each wait from the end of the last run, so a slow
 * task stretches the cycle.
 */
#include "tools/bankserver/CPeriodicThread.h"

#include <chrono>

void CPeriodicThread::Start(int periodMs, std::function<void()> task, bool finalRun)
{
    Stop();
    m_stop = false;  // the thread is gone: nothing else reads it now
    m_thread = std::thread([this, periodMs, task = std::move(task), finalRun] {
        for (;;) {
            task();
            // The task runs unlocked, so Stop can set the flag meanwhile; wait_for checks it
            // before sleeping, and no stop is lost.
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_wake.wait_for(lock, std::chrono::milliseconds(periodMs), [this] { return m_stop; }))
                break;
        }
        if (finalRun)
            task();
    });
}

void CPeriodicThread::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
