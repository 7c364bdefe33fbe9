#pragma once
// Internal to the client: hands a bus record over to the thread of the
// panel that follows it. Bus records live only while the publisher's call
// lasts; the panel gets a heap copy and a member call on its own thread.

#include <QMetaObject>

#include <memory>

// Makes a heap copy of `record` and calls (target->*member)(copy, lparam) on
// the target's thread: at once when the caller runs there, else queued to
// the target's event loop. The copy is freed after the call, and also when
// the call never runs (the call cannot be posted, or the target is destroyed
// first and its posted call is dropped with it). The caller keeps its record.
// Returns whether the call was run or posted.
template <class Target, class Record>
bool InvokeQueuedWithRecord(Target* target, void (Target::*member)(const Record*, int), const Record* record,
                            int lparam)
{
    if (!target || !record)
        return false;
    // Shared, not unique: the call object Qt keeps must be copyable, and the
    // last owner frees the copy whatever happens to the call.
    auto copy = std::make_shared<const Record>(*record);
    return QMetaObject::invokeMethod(
        target, [target, member, copy, lparam] { (target->*member)(copy.get(), lparam); }, Qt::AutoConnection);
}
