// Internal to the soak run and the GUI benchmark (korvane_soak): what they
// measure inside the client process. The GUI thread's own CPU time (from
// /proc, which the machine's load distorts least), the lateness of a 10 ms
// probe timer, paint events counted per dock and per widget class, the
// quotations the message bus delivered, and the process's resident memory,
// descriptors, threads, heap, widgets, timers and live objects by class.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/comm/CSubscriberBase.h"

class QWidget;

namespace soak {

// Clock ticks of CPU time (user + system) of one thread of this process,
// read from /proc/self/task/<tid>/stat; -1 when unreadable.
long long ThreadCpuTicks(long tid);
long GuiThreadId();
long TicksPerSecond();

// Lateness of a repeating 10 ms timer on the GUI thread: how much later than
// its interval each turn came. Take() hands out the turns since the last
// call and starts a new interval.
class LatencyProbe : public QObject
{
public:
    static constexpr int kIntervalMs = 10;
    LatencyProbe();
    struct Figures
    {
        double p50 = 0;
        double p99 = 0;
        double max = 0;
        int turns = 0;
    };
    Figures Take();

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    std::vector<double> m_lateMs;
};

// Counts paint events delivered on the GUI thread: per widget class and per
// area (the dock a widget lies in, named by its title, or the tool bar,
// status bar, title bar, navigation bar). A repaint of an area is one pass of
// the window's painting that reached any widget of the area, however many
// of its widgets it painted.
class PaintCounter : public QObject
{
public:
    PaintCounter();
    ~PaintCounter() override;
    struct Counts
    {
        std::map<QString, long long> areaRepaints;
        std::map<QString, long long> classEvents;
        long long passes = 0;
        long long updateRequests = 0;
    };
    // The counts since the last call.
    Counts Take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString AreaOf(QWidget* widget);
    struct Area
    {
        long long lastPass = -1;
        long long repaints = 0;
    };
    long long m_pass = 0;
    bool m_inPaint = false;
    std::map<QString, Area> m_areas;
    std::map<QString, long long> m_classes;
    long long m_passesAtTake = 0;
    long long m_updateRequests = 0;
};

// Quotations (bus 5) the message bus delivered in this process.
class QuoteCounter : public CSubscriberBase
{
public:
    QuoteCounter();
    ~QuoteCounter();
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    std::uint64_t Count() const { return m_count.load(); }

private:
    std::atomic<std::uint64_t> m_count{0};
};

// Live QObjects of the process, through Qt's object hooks (installed once,
// before the objects to count are made). Counts by class name are taken on
// the GUI thread.
class ObjectCensus
{
public:
    static void Install();
    static long long Live();
    // Live objects by class name, and the timers registered by objects of the
    // GUI thread.
    static std::map<std::string, long long> ByClass(long long* guiTimers);
};

struct ProcessSample
{
    double rssMb = 0;
    double heapMb = 0;   // malloc's bytes in use
    int fds = 0;
    int threads = 0;
};
ProcessSample SampleProcess(long pid = 0);  // 0: this process

} // namespace soak
