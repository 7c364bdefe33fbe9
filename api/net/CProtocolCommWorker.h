#pragma once
// Internal to VantorApi: the delayed-close worker of a connection. A close
// request is carried out at least kCloseDelaySeconds after it was queued, so
// that a selector worker still inside the socket's read or write has left it;
// on stop every queued close is carried out at once.

#include "framework/threads/CCondMutex.h"
#include "framework/threads/CWorkThread.h"

#include <cstdint>
#include <deque>

struct IO_KEY;
class CProtocolCommImp;

class CProtocolCommWorker : public CWorkThread
{
public:
    static constexpr int64_t kCloseDelaySeconds = 4;

    explicit CProtocolCommWorker(CProtocolCommImp* owner) : m_owner(owner) {}

    void Queue(IO_KEY* key);
    int ThreadEntry() override;
    int End() override;

private:
    struct CloseRequest
    {
        int64_t queued;
        IO_KEY* key;
    };
    void Carry(IO_KEY* key);

    CProtocolCommImp* m_owner;
    std::deque<CloseRequest> m_queue;
    CCondMutex m_cond;
};
