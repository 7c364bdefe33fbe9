// korvane_soak: the client as a customer runs it, measured from inside.
// Started by bench/gui/run and bench/soak/run on a virtual display with a
// window manager, against the bank-server stand-in streaming quotations.
//
//   korvane_soak gui <out dir> [--page routine|rfq|fixing] [--seconds 60] [--warmup 15] [--label name]
//     logs in through the login dialog, shows the page with every dock
//     shown, lets it settle, then measures one stretch: the GUI thread's
//     CPU, the event loop's lateness, the quotations delivered and the
//     repaints of every dock; writes <out>/<label>.txt and a picture.
//   korvane_soak soak <out dir> [--minutes 20] [--sample 30] [--warmup 120]
//                     [--server-pid N] [--server-dir dir]
//     logs in, opens every page and keeps trading (see TradingDay), sampling
//     the process every interval into <out>/soak.csv; then draws the chart
//     and checks the goals into <out>/soak-summary.txt.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/soak/SoakProbes.h"
#include "bench/soak/SoakRun.h"
#include "client/settings/CSysConfig.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/BusinessPages.h"

namespace {

struct Options
{
    QString mode;
    QString out;
    QString page = QStringLiteral("routine");
    QString label;
    int seconds = 60;
    int warmup = -1;
    int minutes = 20;
    int sampleSeconds = 30;
    long serverPid = 0;
    QString serverDir;
};

bool Parse(int argc, char** argv, Options& o)
{
    if (argc < 3)
        return false;
    o.mode = QString::fromLocal8Bit(argv[1]);
    o.out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    for (int i = 3; i + 1 < argc; i += 2) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (key == QLatin1String("--page"))
            o.page = value;
        else if (key == QLatin1String("--seconds"))
            o.seconds = value.toInt();
        else if (key == QLatin1String("--warmup"))
            o.warmup = value.toInt();
        else if (key == QLatin1String("--label"))
            o.label = value;
        else if (key == QLatin1String("--minutes"))
            o.minutes = value.toInt();
        else if (key == QLatin1String("--sample"))
            o.sampleSeconds = value.toInt();
        else if (key == QLatin1String("--server-pid"))
            o.serverPid = value.toLong();
        else if (key == QLatin1String("--server-dir"))
            o.serverDir = QDir(value).absolutePath();
        else
            return false;
    }
    if (o.label.isEmpty())
        o.label = o.page;
    // The GUI benchmark settles 15 s before it measures; the soak run's
    // goals count from 2 minutes in.
    if (o.warmup < 0)
        o.warmup = o.mode == QLatin1String("soak") ? 120 : 15;
    return o.mode == QLatin1String("gui") || o.mode == QLatin1String("soak");
}

QString PageName(const QString& page)
{
    if (page == QLatin1String("rfq"))
        return QStringLiteral("RFQ");
    if (page == QLatin1String("fixing"))
        return QStringLiteral("FP");
    return QStringLiteral("PMT");
}

} // namespace

namespace soak {

ADSBaseWidget* ShowPage(MainWindow& window, const QString& pageName)
{
    for (const BusinessPages::PageInfo& info : BusinessPages::Pages()) {
        if (info.pageName != pageName)
            continue;
        window.SwitchToTab(info.tabText);
        scripted::Wait(800);
        return qobject_cast<ADSBaseWidget*>(window.Page(info.tabText));
    }
    return nullptr;
}

void ShowEveryDock(ADSBaseWidget* page)
{
    ads::CDockManager* manager = page ? page->DockManager() : nullptr;
    if (!manager)
        return;
    // A dock behind another's tab, or closed, gets an area of its own beside
    // the area it was in; below it when that area is the page's first (the
    // board keeps its width and shows its columns).
    ads::CDockAreaWidget* first = manager->dockArea(0);
    for (ads::CDockWidget* dock : manager->dockWidgetsMap()) {
        if (dock->isClosed())
            dock->toggleView(true);
        ads::CDockAreaWidget* area = dock->dockAreaWidget();
        if (!area || area->openDockWidgetsCount() < 2 || area->currentDockWidget() == dock)
            continue;
        manager->addDockWidget(area == first ? ads::BottomDockWidgetArea : ads::RightDockWidgetArea, dock, area);
    }
    scripted::Wait(500);
}

void Picture(const QString& file)
{
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("picture %s\n", qPrintable(file));
    std::fflush(stdout);
}

} // namespace soak

namespace {

int MeasureGui(MainWindow& window, const Options& o)
{
    ADSBaseWidget* page = soak::ShowPage(window, PageName(o.page));
    soak::ShowEveryDock(page);
    soak::LatencyProbe latency;
    soak::PaintCounter paints;
    soak::QuoteCounter quotes;
    scripted::Wait(o.warmup * 1000);

    const long tid = soak::GuiThreadId();
    latency.Take();
    paints.Take();
    const std::uint64_t quotesBefore = quotes.Count();
    const long long cpuBefore = soak::ThreadCpuTicks(tid);
    QElapsedTimer wall;
    wall.start();
    scripted::Wait(o.seconds * 1000);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const long long cpuAfter = soak::ThreadCpuTicks(tid);
    const std::uint64_t delivered = quotes.Count() - quotesBefore;
    const soak::LatencyProbe::Figures late = latency.Take();
    const soak::PaintCounter::Counts counts = paints.Take();
    soak::Picture(o.out + "/" + o.label + ".png");

    QFile file(o.out + "/" + o.label + ".txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream report(&file);
    const double cpu = 100.0 * (cpuAfter - cpuBefore) / soak::TicksPerSecond() / seconds;
    report << "page " << o.page << "\n";
    report << "seconds " << QString::number(seconds, 'f', 1) << "\n";
    report << "quotations_per_s " << QString::number(delivered / seconds, 'f', 0) << "\n";
    report << "gui_cpu_pct " << QString::number(cpu, 'f', 1) << "\n";
    report << "latency_p50_ms " << QString::number(late.p50, 'f', 1) << "\n";
    report << "latency_p99_ms " << QString::number(late.p99, 'f', 1) << "\n";
    report << "latency_max_ms " << QString::number(late.max, 'f', 1) << "\n";
    report << "probe_turns " << late.turns << "\n";
    report << "paint_passes_per_s " << QString::number(counts.passes / seconds, 'f', 1) << "\n";
    report << "update_requests_per_s " << QString::number(counts.updateRequests / seconds, 'f', 1) << "\n";
    for (const auto& kv : counts.areaRepaints)
        if (kv.second > 0)
            report << "repaints_per_s\t" << QString(kv.first).replace('\n', ' ') << "\t"
                   << QString::number(kv.second / seconds, 'f', 1) << "\n";
    for (const auto& kv : counts.classEvents)
        report << "paint_events_per_s\t" << kv.first << "\t" << QString::number(kv.second / seconds, 'f', 1) << "\n";
    file.close();
    std::printf("measured %s: gui %.1f%%, p99 %.1f ms, %.0f quotations/s\n", qPrintable(o.label), cpu, late.p99,
                delivered / seconds);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: korvane_soak gui <out dir> [--page routine|rfq|fixing] [--seconds N] [--warmup N] "
                     "[--label name]\n"
                     "       korvane_soak soak <out dir> [--minutes N] [--sample N] [--warmup N] "
                     "[--server-pid N] [--server-dir dir]\n");
        return 2;
    }
    soak::ObjectCensus::Install();
    soak::GuiThreadId();
    GlobalApplication app(argc, argv);
    if (!scripted::StartClient())
        return 1;
    // The demo customer has chosen no instruments: the board shows them all,
    // as the customer's "显示全部合约" would.
    CSysConfig::Instance().m_QtLoadAllInst = true;
    QDir().mkpath(options.out);
    scripted::SetPictureDir(options.out);
    const QString password = QStringLiteral("abc123");
    // Counted from before the login, to hold against the stand-in's count.
    soak::QuoteCounter quotes;
    if (!scripted::LogIn(false, QStringLiteral("1000000001"), password))
        return 1;
    int code = 0;
    scripted::RunMainWindow("korvane_soak", [&](MainWindow& window) {
        if (options.mode == QLatin1String("gui"))
            code = MeasureGui(window, options);
        else
        {
            soak::SoakOptions soakOptions;
            soakOptions.out = options.out;
            soakOptions.minutes = options.minutes;
            soakOptions.sampleSeconds = options.sampleSeconds;
            soakOptions.warmupSeconds = options.warmup;
            soakOptions.serverPid = options.serverPid;
            soakOptions.serverDir = options.serverDir;
            soakOptions.password = password;
            code = soak::RunSoak(window, soakOptions, quotes);
        }
    });
    return code;
}
