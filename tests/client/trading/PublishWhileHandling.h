// A publisher thread that keeps publishing bus records while the GUI thread
// handles them and reads what the panel shows: the panels that take records
// from the bus run their handlers beside a live publisher, so the race
// checker sees both at once.
#pragma once

#include "tests/client/settings/HelpersGuiApp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Publishes records 1..count on a thread of its own (`publish(i)`) while the
// GUI thread runs its event loop and reads which record the panel shows
// (`shown()`, 0 for none of them). Halfway the publisher waits until the
// panel shows one, so that the rest is published while the GUI thread
// handles what came before. Succeeds once the panel shows the last record;
// fails when it does not within `timeoutMs`. The flags between the two
// threads are relaxed: they order nothing, so the race checker sees only
// the order that the panel's hand-over gives.
inline ::testing::AssertionResult PublishWhileHandling(int count, const std::function<void(int)>& publish,
                                                       const std::function<int()>& shown, int timeoutMs = 30000)
{
    std::atomic<int> seen{0};
    std::atomic<bool> published{false};
    std::atomic<bool> waitedInVain{false};
    std::thread publisher([&] {
        for (int i = 1; i <= count; ++i) {
            publish(i);
            if (i != count / 2)
                continue;
            QElapsedTimer clock;
            clock.start();
            while (seen.load(std::memory_order_relaxed) == 0 && clock.elapsed() < timeoutMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (seen.load(std::memory_order_relaxed) == 0)
                waitedInVain.store(true, std::memory_order_relaxed);
        }
        published.store(true, std::memory_order_relaxed);
    });
    const bool last = WaitUntil(
        [&] {
            const int now = shown();
            seen.store(now, std::memory_order_relaxed);
            return published.load(std::memory_order_relaxed) && now == count;
        },
        timeoutMs);
    publisher.join();
    if (waitedInVain.load())
        return ::testing::AssertionFailure() << "the panel showed none of the first " << count / 2
                                             << " records while the publisher waited";
    if (!last)
        return ::testing::AssertionFailure() << "the panel shows record " << shown() << " of " << count;
    return ::testing::AssertionSuccess();
}
