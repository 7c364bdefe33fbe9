// A quote board of 500 rows in the change-colouring table, fed 20 updates a
// second per row (10,000 cell updates a second) for a few seconds, while a
// probe measures how late the GUI thread's event loop runs a due timer.
// Counters: p99_latency_ms (99th percentile of probe lateness), max_stall_ms
// (longest gap between two probes), updates_per_s (what was really fed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/LatenessProbe.h"
#include "client/ui/CusTableView.h"

namespace {

// 500 rows × 20 updates × 10 ms / 1000 gives 100 cell writes per feed tick, or 10,000 a second
// when no tick is late.
constexpr int kRows = 500;
constexpr int kUpdatesPerRowPerSecond = 20;
constexpr int kFeedIntervalMs = 10;
constexpr int kProbeIntervalMs = 5;
const char* const kPriceColumns[] = {"last", "bid1", "ask1", "high", "low"};

// QApplication keeps references to argc and argv, so they are static like the application itself;
// the first call constructs it, before any widget exists.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_quoteboard";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The QFile is a local, so its destructor closes and flushes the text before the caller opens the
// returned path.
std::string WriteColumns(const QTemporaryDir& dir)
{
    const std::string path = dir.path().toStdString() + "/QuoteBoard.ini";
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    // The "All..." lists are matched by position, six entries each, so a column added to one must
    // be added to all.
    file.write(u8"[Info]\nUserColumnIndexs=0∧1∧2∧3∧4∧5\n"
               u8"AllColumnIDs=prod_code∧last∧bid1∧ask1∧high∧low\n"
               u8"AllColumnNames=合约∧最新价∧买一价∧卖一价∧最高价∧最低价\n"
               u8"AllColumnWidths=100∧90∧90∧90∧90∧90\nAllColumnAligns=1∧3∧3∧3∧3∧3\n"
               u8"[setting]\nlast=Fmt:FmtMoney:2\nbid1=Fmt:FmtMoney:2\nask1=Fmt:FmtMoney:2\n");
    return path;
}

// Fills the table once, then lets one event loop run both the feed and the probe, so time spent
// writing cells shows up as probe lateness.
void BM_QuoteBoardLatency(benchmark::State& state)
{
    App();
    const int seconds = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    CusTableView view;
    if (view.InitColumns(WriteColumns(dir).c_str()) != 0) {
        state.SkipWithError("column file");
        return;
    }
    view.resize(1200, 760);
    view.show();
    // Cells are addressed by the loop counter, which relies on each new row landing at the end.
    for (int row = 0; row < kRows; ++row) {
        view.InsertRow(-1);
        view.SetCellStd(row, "prod_code", "INST" + std::to_string(row));
    }
    view.SetChangeColouring(true);

    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kRows - 1);
    // Indexes kPriceColumns, so the upper bound must stay at its length minus one.
    std::uniform_int_distribution<int> column(0, 4);
    std::uniform_int_distribution<int> cents(39000, 41000);
    // Multiplying first matters in integer arithmetic: 10 / 1000 taken early would be 0 and
    // nothing would be fed.
    const int perTick = kRows * kUpdatesPerRowPerSecond * kFeedIntervalMs / 1000;

    for (auto _ : state) {
        long fed = 0;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            for (int i = 0; i < perTick; ++i) {
                const int row = pick(random);
                const std::string price = std::to_string(cents(random) / 100) + "." + std::to_string(cents(random) % 100);
                view.SetCellStd(row, kPriceColumns[column(random)], price);
            }
            // Counts ticks that really ran, so a stalled loop lowers updates_per_s instead of
            // hiding the loss.
            fed += perTick;
        });
        LatenessProbe probe(kProbeIntervalMs);
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        feed.start(kFeedIntervalMs);
        probe.Start();
        loop.exec();
        feed.stop();
        probe.Stop();

        state.counters["p99_latency_ms"] = probe.P99();
        state.counters["max_stall_ms"] = probe.MaxStall();
        state.counters["updates_per_s"] = static_cast<double>(fed) / seconds;
    }
}

// One iteration already lasts the five seconds of the argument; real time is used because the loop
// mostly waits.
BENCHMARK(BM_QuoteBoardLatency)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
