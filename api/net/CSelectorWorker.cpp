/*
 * Drives one worker thread of a selector: it calls Serve with its own number until the selector
 * closes or a stop is requested, and End joins it. An exception that escapes Serve is logged and
 * ends this thread alone.
 */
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
    try {
        // The body is empty because Serve both waits and handles.
        while (!IsStopRequested() && m_selector->Serve(m_number)) {
        }
    } catch (const std::exception& e) {
        return NET_LOG("CSelectorWorker::ThreadEntry", E_ERROR, -1, "exception:%s!Thread  no %d", e.what(), m_number);
    } catch (...) {
        return NET_LOG("CSelectorWorker::ThreadEntry", E_ERROR, -1, "Unknown exception!Thread  no %d", m_number);
    }
    NET_LOG("CSelectorWorker::ThreadEntry", E_SYSINFO, 0, "Selector worker thread exit no %d", m_number);
    return 0;
}

int CSelectorWorker::End()
{
    NET_LOG("CSelectorWorker::End", E_SYSINFO, 0, "Selector worker thread %d wait end", m_number);
    Join();
    return 0;
}
