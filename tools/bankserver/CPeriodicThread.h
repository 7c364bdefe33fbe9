// Internal header of the bank-server stand-in: a thread that runs one task at
// a fixed period until stopped (the pollers of the program use it).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CPeriodicThread
{
public:
    CPeriodicThread() = default;
    ~CPeriodicThread() { Stop(); }
    CPeriodicThread(const CPeriodicThread&) = delete;
    CPeriodicThread& operator=(const CPeriodicThread&) = delete;

    // Runs task now and every periodMs until Stop; a running thread is
    // stopped first. With finalRun the task runs once more after the stop,
    // so that nothing that came before the stop is missed.
    void Start(int periodMs, std::function<void()> task, bool finalRun = false);
    // Returns when the thread has ended: at once, or when the task that runs
    // has returned; the wait between two runs ends with the stop.
    void Stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
