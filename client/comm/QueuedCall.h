#pragma once
// Internal to the client: runs a function object on the thread of a QObject,
// through that thread's event queue, e.g. the GUI-thread half of a bus
// subscriber that copied its record on the publisher's thread.
//
// Qt orders what the posting thread did before it posted and the call when
// it runs, but under its own locks, which a data-race checker cannot see in
// an uninstrumented Qt. So the function object that Qt keeps in its call
// object also hands itself over through an atomic flag: every construction
// of it (the last one builds it inside Qt's call object) ends with a release
// of the flag, its call begins with an acquire and ends with a release, and
// its destruction begins with an acquire. What the work captured, and the
// call object around it, are then ordered for such a checker too: built
// before the work runs, and used before the call object is freed, on
// whichever thread Qt frees it (the posting thread does when the call has
// run before the post returned) and whether the call ran or was dropped
// with its target.

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <type_traits>
#include <utility>

namespace queuedcall {
template <class Work>
class HandOver
{
public:
    explicit HandOver(Work&& work) : m_work(std::move(work)) { Release(); }
    HandOver(HandOver&& other) : m_work(std::move(other.m_work)) { Release(); }
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
    HandOver& operator=(HandOver&&) = delete;
    ~HandOver() { Acquire(); }

    void operator()()
    {
        Acquire();
        m_work();
        Release();
    }

private:
    void Release() { m_handedOver.store(true, std::memory_order_release); }
    void Acquire() const { (void)m_handedOver.load(std::memory_order_acquire); }

    Work m_work;
    // Left without an initialiser: it is only ever written by a release.
    std::atomic<bool> m_handedOver;
};
} // namespace queuedcall

// Queues `work` for the thread of `target`; it is dropped with the call when
// the target dies first. Returns whether the call was posted.
template <class F>
bool PostQueuedCall(QObject* target, F&& work)
{
    using Work = std::decay_t<F>;
    return QMetaObject::invokeMethod(target, queuedcall::HandOver<Work>(Work(std::forward<F>(work))),
                                     Qt::QueuedConnection);
}

// Runs `work` at once when the caller is on the thread of `target`, else
// queues it as PostQueuedCall does. Returns whether it ran or was posted.
template <class F>
bool RunOnThreadOf(QObject* target, F&& work)
{
    if (QThread::currentThread() != target->thread())
        return PostQueuedCall(target, std::forward<F>(work));
    work();
    return true;
}
