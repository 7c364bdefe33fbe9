// Internal: the one shared tick of the widgets that follow the live feeds.
// A quotation stream changes a handful of figures hundreds of times a second;
// the customer reads them at a fraction of that. A widget owns a
// TickedRefresh for each of its refreshes and requests it whenever its data
// changed, from any thread; the refresh runs on the GUI thread at the next
// tick, once however often it was requested, and reads the latest data then.
// Every refresh of the client runs on the same tick (kTickMs), so that the
// window paints all that changed in one pass.
//
// The tick runs only while refreshes are requested. An owner destroys its
// TickedRefresh on the GUI thread after it stopped requesting it (a bus
// subscriber unsubscribes first: the bus waits for a delivery in progress).
#pragma once

#include <atomic>
#include <functional>

class QObject;

class TickedRefresh
{
public:
    // The board's batch interval: at most 25 refreshes a second.
    static constexpr int kTickMs = 40;

    // `work` runs on the GUI thread.
    explicit TickedRefresh(std::function<void()> work);
    ~TickedRefresh();
    TickedRefresh(const TickedRefresh&) = delete;
    TickedRefresh& operator=(const TickedRefresh&) = delete;

    // Any thread: the refresh runs at the next tick.
    void Request();
    bool IsPending() const { return m_pending.load(); }
    // GUI thread: runs a pending refresh at once (an owner that must show a
    // value before the tick, a test); nothing when none is pending.
    void RunPending();

    // The refreshes requested and run since the program started (tests,
    // benchmarks).
    static long long TicksRun();

private:
    friend class SharedTick;
    std::function<void()> m_work;
    std::atomic<bool> m_pending{false};
};
