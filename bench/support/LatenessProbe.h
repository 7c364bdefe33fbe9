// What the GUI benchmarks measure of the event loop they run: a probe timer
// fires every few milliseconds and keeps how late past its due time each
// firing came and the longest gap between two firings. Start it, run the
// loop under load, stop it, read the figures.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

class LatenessProbe
{
public:
    explicit LatenessProbe(int intervalMs) : m_interval(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_lateness.push_back(static_cast<double>(std::max<qint64>(0, now - m_due)));
            m_maxGap = std::max(m_maxGap, static_cast<double>(now - m_last));
            m_last = now;
            m_due = now + m_interval;
        });
    }

    void Start()
    {
        m_lateness.clear();
        m_maxGap = 0;
        m_last = 0;
        m_due = m_interval;
        m_clock.start();
        m_timer.start(m_interval);
    }
    void Stop() { m_timer.stop(); }

    // Milliseconds since Start.
    qint64 Elapsed() const { return m_clock.elapsed(); }
    // The 99th percentile of the lateness, in milliseconds.
    double P99()
    {
        std::sort(m_lateness.begin(), m_lateness.end());
        return m_lateness.empty() ? 0 : m_lateness[m_lateness.size() * 99 / 100];
    }
    // The longest gap between two firings, in milliseconds.
    double MaxStall() const { return m_maxGap; }

private:
    int m_interval;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<double> m_lateness;
    double m_maxGap = 0;
    qint64 m_last = 0;
    qint64 m_due = 0;
};

// Runs the GUI thread's event loop with the probe while a worker thread calls
// push(n) `rate` times a second for `seconds`. The worker stops by its own
// clock and queues the loop's end behind its last push, so the loop ends once
// the GUI thread has caught up. Returns the pushes made.
inline long RunWorkerFeed(LatenessProbe& probe, int rate, int seconds, const std::function<void(long)>& push)
{
    std::atomic<long> fed{0};
    QEventLoop loop;
    std::thread worker([&] {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        for (long n = 0;; ++n) {
            const auto at = start + std::chrono::microseconds(n * 1000000L / rate);
            if (at >= end)
                break;
            std::this_thread::sleep_until(at);
            push(n);
            ++fed;
        }
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    probe.Start();
    loop.exec();
    worker.join();
    probe.Stop();
    return fed.load();
}
