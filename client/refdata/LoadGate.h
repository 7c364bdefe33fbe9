#pragma once
// Internal to the client: one load of a reference table at a time. A caller
// that finds a load running waits for it and takes that load's outcome
// instead of asking the server again.

#include <mutex>

class LoadGate
{
public:
    // Runs `load` (bool()) unless a load finished while this caller waited
    // (then that load's outcome) or `current` (bool(), asked once no load
    // runs) says the table needs none (then true).
    template <typename Current, typename Load>
    bool Run(Current current, Load load)
    {
        const unsigned long seen = Finished();
        std::lock_guard<std::mutex> running(m_running);
        {
            std::lock_guard<std::mutex> lock(m_state);
            if (m_finished != seen)
                return m_lastOk;
        }
        if (current())
            return true;
        const bool ok = load();
        std::lock_guard<std::mutex> lock(m_state);
        ++m_finished;
        m_lastOk = ok;
        return ok;
    }

private:
    unsigned long Finished()
    {
        std::lock_guard<std::mutex> lock(m_state);
        return m_finished;
    }

    std::mutex m_running;
    std::mutex m_state;
    unsigned long m_finished = 0;
    bool m_lastOk = false;
};
