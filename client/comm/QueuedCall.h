#pragma once
// Internal to the client: runs a function object on the thread of a QObject,
// through that thread's event queue, e.g. the GUI-thread half of a bus
// subscriber that copied its record on the publisher's thread.
//
// Qt orders what the posting thread did before it posted and the call when
// it runs, but under its own locks, which a data-race checker cannot see in
// an uninstrumented Qt. The function object is also handed over through an
// atomic flag, released once the object (and every copy it captured) is
// built and acquired before it runs: an order such a checker does see.

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

namespace queuedcall {
template <class Work>
struct HandOver
{
    explicit HandOver(Work&& w) : work(std::move(w)) { built.store(true, std::memory_order_release); }
    void Run()
    {
        if (built.load(std::memory_order_acquire))
            work();
    }

    Work work;
    // Left without an initialiser: its one write is the release above.
    std::atomic<bool> built;
};
} // namespace queuedcall

// Queues `work` for the thread of `target`; it is dropped with the call when
// the target dies first. Returns whether the call was posted.
template <class F>
bool PostQueuedCall(QObject* target, F&& work)
{
    using Work = std::decay_t<F>;
    auto handOver = std::make_shared<queuedcall::HandOver<Work>>(Work(std::forward<F>(work)));
    return QMetaObject::invokeMethod(
        target, [handOver] { handOver->Run(); }, Qt::QueuedConnection);
}
