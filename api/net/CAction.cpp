/*
 * Guards the life cycle of an active object by allowing only certain state changes, each made
 * under the state lock. Steps 1 to 3 are plain checked moves, while step 4 may have to call Stop
 * first and therefore manages the lock itself.
 */
#include "api/net/CAction.h"
#include "framework/threads/CMutexGuard.h"

bool CAction::Transit(int step)
{
    if (step == 4)
        return TransitToFinished();
    CMutexGuard guard(&m_stateLock);
    switch (step) {
    case 1:
        if (m_state != kConstructed && m_state != kFinished)
            return false;
        m_state = kInitialised;
        return true;
    case 2:
        // A stopped object may start again without a new Init.
        if (m_state != kInitialised && m_state != kStopped)
            return false;
        m_state = kStarted;
        return true;
    case 3:
        if (m_state != kStarted)
            return false;
        m_state = kStopped;
        return true;
    default:
        return false;
    }
}

bool CAction::TransitToFinished()
{
    {
        CMutexGuard guard(&m_stateLock);
        if (m_state == kFinished)
            return false;
        if (m_state == kStopped) {
            m_state = kFinished;
            return true;
        }
    }
    // Stop runs without the state lock: it joins threads (the delayed-close
    // worker, the connector) that read the state while they finish their work.
    Stop();
    CMutexGuard guard(&m_stateLock);
    // The state is checked again because another thread may have finished the object while the
    // lock was released for Stop.
    if (m_state == kFinished)
        return false;
    m_state = kFinished;
    return true;
}

void CAction::Revert()
{
    CMutexGuard guard(&m_stateLock);
    if (m_state > kConstructed)
        --m_state;
}

int CAction::GetState()
{
    CMutexGuard guard(&m_stateLock);
    return m_state;
}
