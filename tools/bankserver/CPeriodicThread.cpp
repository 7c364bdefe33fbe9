#include "tools/bankserver/CPeriodicThread.h"

#include <chrono>

void CPeriodicThread::Start(int periodMs, std::function<void()> task, bool finalRun)
{
    Stop();
    m_stop = false;
    m_thread = std::thread([this, periodMs, task = std::move(task), finalRun] {
        while (!m_stop.load()) {
            task();
            std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
        }
        if (finalRun)
            task();
    });
}

void CPeriodicThread::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}
