#pragma once
// Internal to the client: the stop-profit/stop-loss manager of deferred
// positions. It tracks the deferred orders that are still working; an opening
// match of a tracked order creates no stop orders, and there are no stored
// stop settings to read.

#include "framework/threads/CMutex.h"

#include <set>
#include <string>

struct MatchInfo;
struct OrderInfo;

class CStopPLMgr
{
public:
    static CStopPLMgr& Instance();

    // Keeps the order tracked while its status is "o" or "p", forgets it otherwise.
    void OnDeferOrder(const OrderInfo& order);
    // An opening match (kind 3) of a tracked order creates the stop orders of
    // the opened position.
    void OnDeferMatch(const MatchInfo& match);
    bool IsTracked(const std::string& localOrderNo) const;
    // Reads the stop-profit/stop-loss settings and the handled match numbers
    // of section "PreOrder" of config_user.ini (post-login initialisation).
    void Load();

private:
    mutable CMutex m_mutex;
    std::set<std::string> m_tracked;
};
