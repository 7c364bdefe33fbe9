#pragma once
// Internal to the client: the matches already notified on the trade day. Its
// switch in the settings starts off and nothing turns it on, so it keeps
// nothing: every match of an order seen in this process is notified.

struct MatchInfo;

class CHisMatchNo
{
public:
    static CHisMatchNo& GetInstance();

    bool IsHisMatchFlow(const MatchInfo&) const { return false; }
    void Clear() {}
};
