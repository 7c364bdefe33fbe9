#pragma once
// Internal to the client: copies of bus payloads for queued calls. A payload
// lives only during its delivery, often on the broadcast receiver thread; a
// subscriber that handles it on the GUI thread queues a copy. The queued call
// owns the copy: it hands it over to the handler when it runs, and frees it
// with the call when the receiver dies before the call ran.
//
// Usage: capture `CopyPayload<T>(wparam)` by move in the queued lambda and
// pass `HandOverPayload(copy)` to a handler that takes `AdoptPayload<T>`.

#include "client/comm/BusTypes.h"

#include <memory>

namespace queuedcopy {
// Counts the copies made and freed (LiveQueuedCopies).
void Count(int delta);
} // namespace queuedcopy

struct QueuedCopyDeleter
{
    template <class T>
    void operator()(T* record) const
    {
        delete record;
        queuedcopy::Count(-1);
    }
};

template <class T>
using QueuedCopy = std::unique_ptr<T, QueuedCopyDeleter>;

// A copy of the record that wparam points to; empty for 0.
template <class T>
QueuedCopy<T> CopyPayload(WPARAM wparam)
{
    if (!wparam)
        return QueuedCopy<T>();
    QueuedCopy<T> copy(new T(*reinterpret_cast<const T*>(wparam)));
    queuedcopy::Count(1);
    return copy;
}

// The handler's side: takes over a copy that HandOverPayload gave as wparam.
template <class T>
QueuedCopy<T> AdoptPayload(WPARAM wparam)
{
    return QueuedCopy<T>(reinterpret_cast<T*>(wparam));
}

// Gives the copy up as a wparam; the handler must adopt it.
template <class T>
WPARAM HandOverPayload(QueuedCopy<T>& copy)
{
    return reinterpret_cast<WPARAM>(copy.release());
}

// The copies made by CopyPayload and not yet freed, in the whole program.
int LiveQueuedCopies();
