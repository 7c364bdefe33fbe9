#pragma once
// Internal to the client: the state of the long broadcast connection, 0 down
// (initially) or 1 up. Written on the broadcast receiver thread, read anywhere.

#include <atomic>
#include <cstdint>
#include <string>

class CConnectStateMgr
{
public:
    static CConnectStateMgr& Instance();

    int GetState() const { return m_state.load(); }
    // "1" is up, anything else down; a change is logged and published on bus 30.
    void HandleConnectStateChange(const std::string& conState);

private:
    std::atomic<int16_t> m_state{0};
};
