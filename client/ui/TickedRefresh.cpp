#include "client/ui/TickedRefresh.h"

#include "client/comm/QueuedCall.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <vector>

// The tick itself: one single-shot timer on the GUI thread, armed by the
// first request after it last ran. Registration happens on the GUI thread;
// requests from any thread touch only atomics and, to arm the timer, post
// one call to the GUI thread.
class SharedTick
{
public:
    static SharedTick& Instance()
    {
        static SharedTick tick;
        return tick;
    }

    void Add(TickedRefresh* refresh)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_refreshes.push_back(refresh);
    }

    void Remove(TickedRefresh* refresh)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_refreshes.erase(std::remove(m_refreshes.begin(), m_refreshes.end(), refresh), m_refreshes.end());
    }

    void Arm()
    {
        if (m_armed.exchange(true))
            return;
        if (QThread::currentThread() == m_timer.thread())
            m_timer.start();
        else
            PostQueuedCall(&m_timer, [this] { m_timer.start(); });
    }

    long long TicksRun() const { return m_ticks.load(); }

private:
    SharedTick()
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            m_timer.moveToThread(app->thread());
        m_timer.setSingleShot(true);
        // Precise: a coarse timer may come early and exceed the tick's rate.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickedRefresh::kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Run(); });
    }

    void Run()
    {
        // Disarmed first: a request made while the refreshes run arms the
        // next tick.
        m_armed = false;
        std::vector<TickedRefresh*> due;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            due = m_refreshes;
        }
        bool ran = false;
        for (TickedRefresh* refresh : due) {
            // A refresh may destroy another (a window closing): only those
            // still registered run.
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (std::find(m_refreshes.begin(), m_refreshes.end(), refresh) == m_refreshes.end())
                    continue;
            }
            if (refresh->m_pending.exchange(false)) {
                ran = true;
                refresh->m_work();
            }
        }
        if (ran)
            ++m_ticks;
    }

    std::mutex m_lock;
    std::vector<TickedRefresh*> m_refreshes;
    std::atomic<bool> m_armed{false};
    std::atomic<long long> m_ticks{0};
    QTimer m_timer;
};

TickedRefresh::TickedRefresh(std::function<void()> work) : m_work(std::move(work))
{
    SharedTick::Instance().Add(this);
}

TickedRefresh::~TickedRefresh()
{
    SharedTick::Instance().Remove(this);
}

void TickedRefresh::Request()
{
    if (!m_pending.exchange(true))
        SharedTick::Instance().Arm();
}

void TickedRefresh::RunPending()
{
    if (m_pending.exchange(false))
        m_work();
}

long long TickedRefresh::TicksRun()
{
    return SharedTick::Instance().TicksRun();
}
