/*
 * Measures the running client from inside: thread CPU time, event loop lateness, repaints by area,
 * quotations on the message bus, live QObjects and process memory. The latency and paint probes
 * collect from construction, and each Take hands over what has gathered since the previous one, so
 * a caller drops one Take after the warm-up and keeps the next. The quotation count runs on
 * instead, and callers subtract two readings. The object census is process-wide state behind one
 * lock, fed through Qt's hook table; it knows only objects made after Install, so that call
 * belongs before the application object.
 */
#include "bench/soak/SoakProbes.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <qtadvanceddocking/DockWidget.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/NavigationBar.h"

// Qt's hook table (qhooks_p.h): slots 3 and 4 are called for every QObject
// made and destroyed. Its layout is kept stable for debugging tools.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace soak {

namespace {
constexpr int kHookAddObject = 3;
constexpr int kHookRemoveObject = 4;

std::mutex g_objectsLock;
// Null until Install and not freed afterwards, so hooks that run late in the process's exit still
// find the set.
std::unordered_set<QObject*>* g_objects = nullptr;
using ObjectHook = void (*)(QObject*);
ObjectHook g_nextAdd = nullptr;
ObjectHook g_nextRemove = nullptr;

void OnAddObject(QObject* object)
{
    {
        // The lock ends with this block, before the next hook is called: the mutex is not
        // recursive, and a next hook that made a QObject would otherwise block on it.
        std::lock_guard<std::mutex> lock(g_objectsLock);
        g_objects->insert(object);
    }
    if (g_nextAdd)
        g_nextAdd(object);
}

void OnRemoveObject(QObject* object)
{
    {
        std::lock_guard<std::mutex> lock(g_objectsLock);
        // Objects older than Install are not in the set; erasing them does nothing.
        g_objects->erase(object);
    }
    if (g_nextRemove)
        g_nextRemove(object);
}

// Takes its own copy because it sorts, and picks the nearest rank: with 100 values and p 0.99,
// 0.99 * 99 + 0.5 = 98.51 gives index 98, the second largest.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[at];
}
} // namespace

long long ThreadCpuTicks(long tid)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold spaces: the
    // fields are counted from the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skips the parenthesis and the space after it, so the first field read is the state, field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    // Field 3 is the first after ')'; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && (fields >> field); ++n) {
        if (n == 14)
            utime = std::atoll(field.c_str());
        else if (n == 15)
            stime = std::atoll(field.c_str());
    }
    // The sum of user and system time in clock ticks, to be divided by TicksPerSecond; -1 tells
    // the caller that the fields could not be read.
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

long GuiThreadId()
{
    // Fixed by the first call, whichever thread makes it, so the GUI thread has to call this
    // before any other does; main does so at its start.
    static const long tid = static_cast<long>(::syscall(SYS_gettid));
    return tid;
}

long TicksPerSecond()
{
    return ::sysconf(_SC_CLK_TCK);
}

// ---- LatencyProbe -------------------------------------------------------------

LatencyProbe::LatencyProbe()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    m_clock.start();
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // The first timeout only sets the starting point. After that a gap 7 ms longer than the
        // interval is stored as 7, and a shorter gap as 0, so early ticks cannot offset late ones.
        if (m_last >= 0)
            m_lateMs.push_back(std::max(0.0, (now - m_last) / 1e6 - kIntervalMs));
        m_last = now;
    });
    m_timer.start();
}

LatencyProbe::Figures LatencyProbe::Take()
{
    Figures f;
    f.turns = static_cast<int>(m_lateMs.size());
    f.p50 = Percentile(m_lateMs, 0.50);
    f.p99 = Percentile(m_lateMs, 0.99);
    f.max = m_lateMs.empty() ? 0 : *std::max_element(m_lateMs.begin(), m_lateMs.end());
    // m_last is kept, so the first turn after a Take is still measured from the tick before it.
    m_lateMs.clear();
    return f;
}

// ---- PaintCounter -------------------------------------------------------------

PaintCounter::PaintCounter()
{
    // A filter on the application object sees the events of every object in the GUI thread, so no
    // widget needs a filter of its own; the application has to exist by now.
    qApp->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    qApp->removeEventFilter(this);
}

QString PaintCounter::AreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dock = qobject_cast<ads::CDockWidget*>(w))
            return dock->windowTitle();
        if (qobject_cast<GtToolBar*>(w))
            return QStringLiteral("tool bar");
        if (qobject_cast<GtStatusBar*>(w))
            return QStringLiteral("status bar");
        if (qobject_cast<GtTitleBar*>(w))
            return QStringLiteral("title bar");
        if (qobject_cast<NavigationBar*>(w))
            return QStringLiteral("navigation bar");
        // Tested last, so a dock or bar that is itself a window keeps its own name.
        if (w->isWindow())
            return QStringLiteral("window ") + QString::fromLatin1(w->metaObject()->className());
    }
    return QStringLiteral("other");
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    // The widgets of one pass of the window's painting get their paint
    // events one after the other: a run of paint events is one pass.
    if (event->type() == QEvent::UpdateRequest)
        ++m_updateRequests;
    if (event->type() != QEvent::Paint) {
        m_inPaint = false;
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    if (!m_inPaint) {
        m_inPaint = true;
        ++m_pass;
    }
    auto* widget = static_cast<QWidget*>(watched);
    ++m_classes[QString::fromLatin1(widget->metaObject()->className())];
    Area& area = m_areas[AreaOf(widget)];
    // Several widgets of one area painted in the same pass count as one repaint: a dock with five
    // painted children adds five class events but one repaint.
    if (area.lastPass != m_pass) {
        area.lastPass = m_pass;
        ++area.repaints;
    }
    return false;
}

PaintCounter::Counts PaintCounter::Take()
{
    Counts c;
    for (auto& kv : m_areas) {
        c.areaRepaints[kv.first] = kv.second.repaints;
        // The entry stays with a count of zero, because lastPass must survive; readers skip areas
        // without repaints.
        kv.second.repaints = 0;
    }
    c.classEvents.swap(m_classes);
    // m_pass is not reset, since the areas compare their lastPass with it; the passes of this
    // stretch are the difference.
    c.passes = m_pass - m_passesAtTake;
    c.updateRequests = m_updateRequests;
    m_updateRequests = 0;
    m_passesAtTake = m_pass;
    return c;
}

// ---- QuoteCounter -------------------------------------------------------------

QuoteCounter::QuoteCounter()
{
    CMessageBus::Instance().Subscribe(BusMsgId::kQuotation, this);
}

QuoteCounter::~QuoteCounter()
{
    CMessageBus::Instance().UnsubscribeAll(this);
}

void QuoteCounter::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId == BusMsgId::kQuotation)
        m_count.fetch_add(1, std::memory_order_relaxed);
}

// ---- ObjectCensus -------------------------------------------------------------

void ObjectCensus::Install()
{
    std::lock_guard<std::mutex> lock(g_objectsLock);
    // A second install would save OnAddObject as its own next hook, and the call would recurse
    // without end.
    if (g_objects)
        return;
    g_objects = new std::unordered_set<QObject*>();
    g_nextAdd = reinterpret_cast<ObjectHook>(qtHookData[kHookAddObject]);
    g_nextRemove = reinterpret_cast<ObjectHook>(qtHookData[kHookRemoveObject]);
    qtHookData[kHookAddObject] = reinterpret_cast<quintptr>(&OnAddObject);
    qtHookData[kHookRemoveObject] = reinterpret_cast<quintptr>(&OnRemoveObject);
}

long long ObjectCensus::Live()
{
    std::lock_guard<std::mutex> lock(g_objectsLock);
    return g_objects ? static_cast<long long>(g_objects->size()) : -1;
}

std::map<std::string, long long> ObjectCensus::ByClass(long long* guiTimers)
{
    std::map<std::string, long long> counts;
    long long timers = 0;
    QThread* gui = QThread::currentThread();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(gui);
    // Held through the loop, so other threads wait in the hooks and the set cannot change under
    // the iteration. Nothing in the loop may make or destroy a QObject, which would block on this
    // same lock.
    std::lock_guard<std::mutex> lock(g_objectsLock);
    if (!g_objects)
        return counts;
    for (QObject* object : *g_objects) {
        // Objects of other threads are counted by the class of their QObject
        // base only: their own destructors may run at this moment.
        if (object->thread() != gui) {
            ++counts["(other thread)"];
            continue;
        }
        ++counts[object->metaObject()->className()];
        if (dispatcher)
            timers += dispatcher->registeredTimers(object).size();
    }
    // Left unwritten when the census is not installed, as the function has returned by then.
    if (guiTimers)
        *guiTimers = timers;
    return counts;
}

// ---- ProcessSample ------------------------------------------------------------

ProcessSample SampleProcess(long pid)
{
    ProcessSample s;
    const std::string dir = pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid);
    std::ifstream status(dir + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            s.rssMb = std::atof(line.c_str() + 6) / 1024.0;
        else if (line.rfind("Threads:", 0) == 0)
            s.threads = std::atoi(line.c_str() + 8);
    }
    // QDir::System is needed to list descriptors whose links lead to no ordinary file, such as
    // sockets and pipes.
    s.fds = static_cast<int>(QDir(QString::fromStdString(dir + "/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    // mallinfo2 describes the calling process only, so another process gets no heap figure. Large
    // blocks that malloc maps directly are in hblkhd, not in uordblks, hence the sum.
    if (pid == 0) {
        const struct mallinfo2 info = ::mallinfo2();
        s.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    }
    return s;
}

} // namespace soak
