#include "api/net/CSelectorWorker.h"

#include "api/net/CSelector.h"
#include "api/net/NetLog.h"

#include <exception>

CSelectorWorker::CSelectorWorker(int number, CSelector* selector)
    : m_number(number), m_selector(selector)
{
}

int CSelectorWorker::ThreadEntry()
{
    m_cond.Lock();
    try {
        while (!IsStopRequested()) {
            // Work that came before this thread first waited (its wake-up
            // found nobody waiting) is served without waiting.
            if (m_selector->WorkerQueueSize(m_number) == 0)
                m_cond.Wait();
            if (IsStopRequested())
                break;
            m_selector->Handle(m_number);
        }
    } catch (const std::exception& e) {
        m_cond.Unlock();
        return NET_LOG("CSelectorWorker::ThreadEntry", E_ERROR, -1, "exception:%s!Thread  no %d", e.what(), m_number);
    } catch (...) {
        m_cond.Unlock();
        return NET_LOG("CSelectorWorker::ThreadEntry", E_ERROR, -1, "Unknown exception!Thread  no %d", m_number);
    }
    m_cond.Unlock();
    NET_LOG("CSelectorWorker::ThreadEntry", E_SYSINFO, 0, "Selector worker thread exit no %d", m_number);
    return 0;
}

int CSelectorWorker::End()
{
    NET_LOG("CSelectorWorker::End", E_SYSINFO, 0, "Signal Selector worker thread %d to exit", m_number);
    m_cond.Lock();
    m_cond.Signal();
    m_cond.Unlock();
    NET_LOG("CSelectorWorker::End", E_SYSINFO, 0, "Selector worker thread %d wait end", m_number);
    Join();
    return 0;
}

void CSelectorWorker::Wake()
{
    m_cond.Lock();
    m_cond.Signal();
    m_cond.Unlock();
}
