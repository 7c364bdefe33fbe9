// The two RFQ quotation boards under a live load, offscreen: 300 standard
// rows (20 instruments, 15 lines each) receiving 2 quotations a second each
// (600 a second) and 30 non-standard lines receiving 20 book changes a second
// each, published from a thread of their own as the broadcast thread does.
// A probe timer measures how late the GUI thread's event loop runs; the GUI
// thread's CPU time per second of wall time is its load. Argument 0: the
// usual quotation (last, bid, ask, volume and time move); 1: every field of
// every quotation changes, so every cell is written. Goal: p99 under 16 ms
// and under 20 % of the GUI thread. Fixed seed.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqQtDlg.h"
#include "client/rfq/RfqUnStdQtDlg.h"
#include "client/settings/CSysConfig.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kInstruments = 20;
constexpr int kUnStdLines = 30;
constexpr int kProbeIntervalMs = 5;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_rfq_boards";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

double ThreadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void LoadTables()
{
    std::string insts = "instid｜instno｜instname｜instunit｜∧";
    for (int i = 0; i < kInstruments; ++i)
        insts += "RFQ" + std::to_string(10 + i) + "ˇ" + std::to_string(1000 + i) + "ˇnˇ1000ˇ｜";
    CAlmRecordSet set;
    set.Parse(insts + "∧");
    InstMgrRfq::Instance().Fill(set);
    CAlmRecordSet tenors;
    tenors.Parse("duedatetype｜duedate｜ternorname｜∧sˇ2026-12-17ˇTODAYˇ｜sˇ2026-12-18ˇTOMˇ｜sˇ2026-12-21ˇSPOTˇ｜"
                 "sˇ2027-01-18ˇ1Mˇ｜sˇ2027-03-17ˇ3Mˇ｜∧");
    RfqMgr::Instance().SetTenors(tenors);
}

void BM_RfqBoardsLoad(benchmark::State& state)
{
    App();
    CSysConfig::Instance().Load();
    LoadTables();
    std::vector<RfqQuoteKey> lines;
    InstMgrRfq::Instance().BuildStdQuoteKeys(lines);
    RfqQtDlg stdBoard;
    RfqUnStdQtDlg unStdBoard;
    stdBoard.resize(1400, 700);
    unStdBoard.resize(1400, 400);
    if (qEnvironmentVariableIsSet("RFQ_BENCH_HIDDEN") == false) {
        stdBoard.show();
        unStdBoard.show();
    }
    const bool everyCell = state.range(0) != 0;

    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread feeder([&] {
            std::mt19937 random(42);
            std::uniform_int_distribution<int> ticks(-20, 20);
            QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
            const auto start = std::chrono::steady_clock::now();
            // 600 standard and 600 non-standard a second: one of each per 1/600 s.
            long n = 0;
            while (!stop.load()) {
                const RfqQuoteKey& k = lines[static_cast<size_t>(n) % lines.size()];
                const double last = 450 + ticks(random) * 0.01;
                CBroadcastPacket p;
                p.SetString("instID", k.instID);
                p.SetString("instNo", k.instNo);
                p.SetString("dueDate", k.dueDate);
                p.SetString("farDueDate", k.farDueDate.empty() ? " " : k.farDueDate);
                p.SetString("ternorName", k.ternorName);
                p.SetString("farTernorName", k.farTernorName.empty() ? " " : k.farTernorName);
                p.SetString("lastPrice", std::to_string(last));
                p.SetString("lastSettle", "450");
                p.SetString("bidPrice1", std::to_string(last - 0.05));
                p.SetString("askPrice1", std::to_string(last + 0.05));
                p.SetString("bidLot1", std::to_string(1 + n % 9));
                p.SetString("askLot1", std::to_string(1 + n % 7));
                p.SetString("tradeVolume", std::to_string(n));
                p.SetString("quoteTime", std::to_string(93000 + n % 3000));
                p.SetString("sequenceNo", std::to_string(n));
                if (everyCell) {
                    const std::string v = std::to_string(440 + (n % 97) * 0.1);
                    for (const char* f : {"openPrice", "highPrice", "lowPrice", "closePrice", "settlePrice", "Posi",
                                          "turnOver", "singleWeight"})
                        p.SetString(f, v);
                    p.SetString("lastSettle", std::to_string(449 + (n % 13) * 0.1));
                    p.SetString("quoteDate", std::to_string(20261200 + n % 28));
                    p.SetString("naturalDate", std::to_string(20261200 + n % 27));
                }
                store.OnRecvStdQuotation(p);
                CBroadcastPacket u;
                u.SetString("instID", "RFQ" + std::to_string(10 + n % kInstruments));
                u.SetString("dueDate", std::to_string(20270101 + n % kUnStdLines));
                u.SetString("sequenceNo", std::to_string(n + 1));
                u.SetString("buyOrSell", n % 2 ? "b" : "s");
                u.SetString("price", std::to_string(last + (n % 2 ? -0.1 : 0.1)));
                u.SetString("quantity", std::to_string(n % 5));
                store.OnRecvUnStdQuotation(u);
                ++n;
                std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000 / 600));
            }
        });
        std::vector<double> lateness;
        QElapsedTimer clock;
        clock.start();
        qint64 due = kProbeIntervalMs;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            lateness.push_back(static_cast<double>(std::max<qint64>(0, now - due)));
            due = now + kProbeIntervalMs;
        });
        const int seconds = 5;
        const double cpuStart = ThreadCpuMs();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        probe.start(kProbeIntervalMs);
        loop.exec();
        probe.stop();
        const double cpu = ThreadCpuMs() - cpuStart;
        stop = true;
        feeder.join();
        QCoreApplication::processEvents();
        std::sort(lateness.begin(), lateness.end());
        state.counters["p99_latency_ms"] = lateness.empty() ? 0 : lateness[lateness.size() * 99 / 100];
        state.counters["gui_load_pct"] = cpu / (seconds * 10.0);
    }
}

BENCHMARK(BM_RfqBoardsLoad)->ArgName("everyCell")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
