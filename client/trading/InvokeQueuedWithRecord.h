#pragma once
// Internal to the client: hands a bus record over to the thread of the
// panel that follows it. Bus records live only while the publisher's call
// lasts; from another thread the panel gets a heap copy and a member call on
// its own thread, handed over as PostQueuedCall does.

#include "client/comm/QueuedCall.h"

#include <QThread>

#include <memory>

// Calls (target->*member)(record, lparam) at once when the caller runs on the
// target's thread; else makes a heap copy of `record` on the caller's thread
// and queues the call with the copy to the target's event loop. The copy is
// freed after the call, and also when the call never runs (the call cannot
// be posted, or the target is destroyed first and its posted call is dropped
// with it). The caller keeps its record. Returns whether the call was run or
// posted.
template <class Target, class Record>
bool InvokeQueuedWithRecord(Target* target, void (Target::*member)(const Record*, int), const Record* record,
                            int lparam)
{
    if (!target || !record)
        return false;
    if (QThread::currentThread() == target->thread()) {
        (target->*member)(record, lparam);
        return true;
    }
    return PostQueuedCall(target, [target, member, copy = std::make_unique<const Record>(*record), lparam] {
        (target->*member)(copy.get(), lparam);
    });
}
