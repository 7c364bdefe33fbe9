/*
 * Reduces the received connection text to 0 or 1 and tells the bus subscribers when that state has
 * changed.
 */
#include "client/comm/CConnectStateMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"

CConnectStateMgr& CConnectStateMgr::Instance()
{
    static CConnectStateMgr instance;
    return instance;
}

void CConnectStateMgr::HandleConnectStateChange(const std::string& conState)
{
    const int16_t state = (conState == "1") ? 1 : 0;
    // The exchange stores the new state and returns the old one in a single step, so a repeated
    // "1" publishes nothing.
    const int16_t old = m_state.exchange(state);
    if (old == state)
        return;
    CommLog::Log("CConnectStateMgr::HandleConnectStateChange", __LINE__, CommLog::kAppInfo, 0,
                 "长连接状态变更：当前状态ID：%d，上一次状态ID：%d", state, old);
    CMessageBus::Instance().Publish(BusMsgId::kConnectState, static_cast<WPARAM>(state), 0, 1);
}
