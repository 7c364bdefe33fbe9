/*
 * Carries out queued socket closes on one thread, in the order in which they were queued. Queue
 * appends a stamped request under the condition's lock; the loop takes the front one, waits until
 * it is old enough and hands its key to the owner with the lock released. A stop request cuts the
 * waiting short and has the rest of the queue carried out before the thread ends.
 */
#include "api/net/CProtocolCommWorker.h"

#include "api/net/CProtocolCommImp.h"
#include "api/net/NetLog.h"
#include "framework/util/CPlatform.h"

#include <ctime>
#include <exception>

void CProtocolCommWorker::Queue(IO_KEY* key)
{
    m_cond.Lock();
    m_queue.push_back(CloseRequest{CPlatform::MonotonicSeconds(), key});
    m_cond.Signal();
    m_cond.Unlock();
}

// Called without the queue lock. An exception from one close ends here, so that the loop goes on
// to the next request.
void CProtocolCommWorker::Carry(IO_KEY* key)
{
    try {
        m_owner->Handle(key);
    } catch (...) {
        NET_LOG("CProtocolCommWorker::ThreadEntry", E_ERROR, 0, "Unknown exception!");
    }
}

int CProtocolCommWorker::ThreadEntry()
{
    try {
        m_cond.Lock();
        for (;;) {
            while (m_queue.empty() && !IsStopRequested())
                m_cond.Wait();
            if (IsStopRequested()) {
                // Closes carried without the queue lock: a receiving thread
                // that holds the I/O lock may be queueing one more close.
                while (!m_queue.empty()) {
                    IO_KEY* key = m_queue.front().key;
                    m_queue.pop_front();
                    m_cond.Unlock();
                    Carry(key);
                    m_cond.Lock();
                }
                break;
            }
            CloseRequest req = m_queue.front();
            // Wait out the delay on the condition, so that a stop cuts it short.
            while (!IsStopRequested() && CPlatform::MonotonicSeconds() - req.queued < kCloseDelaySeconds) {
                timespec deadline;
                clock_gettime(CLOCK_REALTIME, &deadline);
                // The age is measured on the monotonic clock but the wait takes a wall-clock
                // deadline: a request 1 second old waits until now + 3. The loop checks the age
                // again after each wake-up, so an early one is harmless.
                deadline.tv_sec += kCloseDelaySeconds - (CPlatform::MonotonicSeconds() - req.queued);
                m_cond.TimedWait(deadline);
            }
            // Still the request copied above: Queue appends at the back and only this thread
            // removes.
            m_queue.pop_front();
            m_cond.Unlock();
            Carry(req.key);
            m_cond.Lock();
        }
        m_cond.Unlock();
    } catch (const std::exception& e) {
        return NET_LOG("CProtocolCommWorker::ThreadEntry", E_ERROR, -1, "exception:%s!", e.what());
    } catch (...) {
        return NET_LOG("CProtocolCommWorker::ThreadEntry", E_ERROR, -1, "Unknown exception!");
    }
    NET_LOG("CProtocolCommWorker::ThreadEntry", E_SYSINFO, 0, "ProtocolThread exit!");
    return 0;
}

int CProtocolCommWorker::End()
{
    m_cond.Lock();
    m_cond.Signal();
    m_cond.Unlock();
    Join();
    return 0;
}
