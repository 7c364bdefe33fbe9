#pragma once
// Helpers of the broadcast tests: building packets and recording bus messages.

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CSubscriberBase.h"

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using BrcFields = std::vector<std::pair<std::string, std::string>>;

inline CBroadcastPacket MakeBrc(const BrcFields& fields)
{
    CBroadcastPacket packet;
    for (const auto& [key, value] : fields)
        packet.SetString(key, value);
    return packet;
}

inline CReqPacket MakeReq(const BrcFields& fields)
{
    CReqPacket req;
    for (const auto& [key, value] : fields)
        req.SetString(key, value);
    return req;
}

inline std::string MakeBrcText(const BrcFields& fields)
{
    return MakeBrc(fields).Encode();
}

// Records the bus messages of the given ids. The hook runs inside the
// publication, while pointer arguments are still valid.
class BusRecorder : public CSubscriberBase
{
public:
    struct Call
    {
        int id;
        WPARAM w;
        LPARAM l;
        int flag;
    };

    explicit BusRecorder(std::initializer_list<int> ids)
    {
        for (int id : ids)
            CMessageBus::Instance().Subscribe(id, this);
    }
    ~BusRecorder() { CMessageBus::Instance().UnsubscribeAll(this); }

    void OnMessage(int msgId, WPARAM w, LPARAM l, int flag) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.push_back({msgId, w, l, flag});
        if (hook)
            hook(msgId, w, l, flag);
    }

    int Count(int id) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const Call& c : calls)
            n += c.id == id;
        return n;
    }

    // A copy of the calls so far, taken under the lock: the publishing thread
    // may be appending while a test reads.
    std::vector<Call> Snapshot() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return calls;
    }

    std::vector<Call> calls;
    std::function<void(int, WPARAM, LPARAM, int)> hook;

private:
    mutable std::mutex m_mutex;
};
