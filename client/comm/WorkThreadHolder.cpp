#include "client/comm/WorkThreadHolder.h"

#include "client/comm/WorkThreadHandler.h"

#include "framework/threads/CMutex.h"
#include "framework/threads/CMutexGuard.h"

#include <memory>

namespace {

// The pointer is guarded so that a post from the broadcast receiver never meets
// a thread being deleted by the shutdown.
CMutex& HolderMutex()
{
    static CMutex m;
    return m;
}

std::unique_ptr<WorkThreadHandler>& Holder()
{
    static std::unique_ptr<WorkThreadHandler> thread;
    return thread;
}

} // namespace

void WorkThreadHolder::Create()
{
    CMutexGuard guard(&HolderMutex());
    if (Holder())
        return;
    Holder() = std::make_unique<WorkThreadHandler>();
    Holder()->Start();
}

void WorkThreadHolder::Post(const ActionPara& item)
{
    CMutexGuard guard(&HolderMutex());
    if (Holder())
        Holder()->Post(item);
}

void WorkThreadHolder::Stop()
{
    std::unique_ptr<WorkThreadHandler> thread;
    {
        CMutexGuard guard(&HolderMutex());
        thread = std::move(Holder());
    }
    if (!thread)
        return;
    // Joined outside the lock: the item being processed may post to the work thread.
    thread->Stop();
    thread->Join();
}

bool WorkThreadHolder::Exists()
{
    CMutexGuard guard(&HolderMutex());
    return Holder() != nullptr;
}
