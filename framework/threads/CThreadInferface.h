// Internal framework header: the thread object every thread of the system derives from.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>

// Start creates the platform thread, which runs OnStart, ThreadEntry and OnExit.
// Stop asks the thread to end (stop flag, then End) without waiting; Join waits.
// The destructor neither stops nor joins: owners call Stop and Join first.
class CThreadInferface
{
public:
    CThreadInferface();
    virtual ~CThreadInferface();
    CThreadInferface(const CThreadInferface&) = delete;
    CThreadInferface& operator=(const CThreadInferface&) = delete;

    // 0 when the thread was created or already runs, else the error code of
    // thread creation (the object then stays idle and a later Start tries again).
    virtual int Start();
    virtual void Stop();

    // Waits until the thread has ended; does nothing on the thread itself or
    // when no thread was created.
    void Join();

    bool IsRunning() const { return m_running.load() != 0; }
    bool IsStopRequested() const { return m_stop.load() != 0; }
    // Stack size for threads created later; 0 (the default) uses the platform's.
    void SetStackSize(std::size_t bytes) { m_stackSize = bytes; }

protected:
    virtual int ThreadEntry() = 0;
    // Called by Stop to make ThreadEntry return.
    virtual int End() = 0;
    virtual void OnStart() = 0;
    virtual void OnExit() = 0;

    pthread_t m_thread;
    std::atomic<int> m_stop;
    std::atomic<int> m_running;

private:
    static void* ThreadProc(void* arg);

    bool m_joinable = false;
    std::size_t m_stackSize = 0;
};
