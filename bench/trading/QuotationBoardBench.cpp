// The quotation board fed ten-level quotations of a fixed-seed stream.
//
// BM_QuoteToCell: one quotation handed to the board on the GUI thread, found
// and written into its row; microseconds per quotation. Arguments: rows,
// then 0 the board as built (key index, columns fitted at most every 500 ms)
// or 1 the plain way (scan the rows' keys, fit the columns after every
// quotation), for comparison.
//
// BM_BoardLatency: quotations published on the bus from a worker thread at a
// fixed rate for a few seconds while a probe timer measures how late the GUI
// thread's event loop runs it. Arguments: quotations a second, rows, and the
// same 0/1 switch. Counters: p99_latency_ms, max_stall_ms, quotes_per_s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/LatenessProbe.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/InstRecord.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/QuotationDlg.h"
#include "client/ui/CusTableView.h"

namespace {

constexpr int kProbeIntervalMs = 5;
constexpr int kStreamSeconds = 5;
constexpr unsigned kSeed = 20261217;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_trading";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::string InstId(int i)
{
    return "BX" + std::to_string(1000 + i);
}

// A program folder with the shipped board columns and `rows` deferred
// instruments of bourse "01" in the instrument table.
class BoardSetup
{
public:
    explicit BoardSetup(int rows)
    {
        QDir(m_dir.path()).mkpath("List");
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/QtSel.ini"), m_dir.path() + "/List/QtSel.ini");
        CSysConfig& config = CSysConfig::Instance();
        config.m_exeDir = m_dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        config.m_QtLoadAllInst = true;
        CInstMgr::Instance().ClearInsts();
        for (int i = 0; i < rows; ++i) {
            InstRecord r;
            r.key = InsInfo(InstId(i));
            r.inst_code = r.prod_name = InstId(i);
            r.market_id = "02";
            r.tick = 0.01;
            r.measure_unit = 1000;
            r.active = true;
            CInstMgr::Instance().AddInst(r);
        }
    }

private:
    QTemporaryDir m_dir;
};

// Fixed-seed ten-level quotations, prices walking around 450.
class QuoteStream
{
public:
    explicit QuoteStream(int rows) : m_rows(rows), m_random(kSeed) {}
    QtCommon Next()
    {
        std::uniform_int_distribution<int> inst(0, m_rows - 1);
        std::uniform_int_distribution<int> step(-5, 5);
        std::uniform_int_distribution<int> lots(1, 500);
        QtCommon q(InsInfo(InstId(inst(m_random))));
        const double last = 450 + step(m_random) * 0.01;
        q.last = last;
        for (int l = 0; l < QtCommon::kLevels; ++l) {
            q.bid[l] = {lots(m_random), last - 0.01 * (l + 1)};
            q.ask[l] = {lots(m_random), last + 0.01 * (l + 1)};
        }
        q.upDown = last - 449.5;
        q.upDownRate = q.upDown / 449.5 * 100;
        q.volume = ++m_seq * 3;
        q.weight = q.volume * 1000;
        q.turnOver = q.weight * last;
        q.sequenceNo = m_seq;
        q.quoteTime = 93000 + m_seq % 60;
        return q;
    }

private:
    int m_rows;
    std::mt19937 m_random;
    int m_seq = 0;
};

// The plain way of the board as first described: every quotation finds its
// row by scanning the keys and fits all columns afterwards.
class PlainBoard : public CSubscriberBase
{
public:
    explicit PlainBoard(QuotationDlg& board) : m_board(board) {}
    void Apply(const QtCommon& q)
    {
        for (int r = 0; r < m_board.Table()->RowCount(); ++r) {
            const InsInfo key = m_board.RowKey(r);
            if (key.prodCode == q.ins.prodCode && key.bourseId == q.ins.bourseId)
                break;
        }
        m_board.HandleRevQuotation(&q, 0);
        m_board.FlushQuotations();
        m_board.Table()->resizeColumnsToContents();
    }

private:
    QuotationDlg& m_board;
};

void BM_QuoteToCell(benchmark::State& state)
{
    App();
    const int rows = static_cast<int>(state.range(0));
    const bool plain = state.range(1) == 1;
    BoardSetup setup(rows);
    QuotationDlg board;
    board.resize(1400, 800);
    board.show();
    PlainBoard naive(board);
    QuoteStream stream(rows);
    std::vector<QtCommon> quotes;
    for (int i = 0; i < 4096; ++i)
        quotes.push_back(stream.Next());
    size_t i = 0;
    for (auto _ : state) {
        const QtCommon& q = quotes[i++ % quotes.size()];
        if (plain) {
            naive.Apply(q);
        } else {
            board.HandleRevQuotation(&q, 0);
            board.FlushQuotations();
        }
    }
    QCoreApplication::processEvents();
    state.counters["us_per_quote"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (board.QuotationsApplied() == 0)
        state.SkipWithError("no quotation reached a row");
}

void BM_PaintBoard(benchmark::State& state)
{
    App();
    const int rows = static_cast<int>(state.range(0));
    BoardSetup setup(rows);
    QuotationDlg board;
    board.resize(1400, 800);
    board.show();
    QuoteStream stream(rows);
    for (int i = 0; i < rows * 3; ++i) {
        const QtCommon q = stream.Next();
        board.HandleRevQuotation(&q, 0);
    }
    board.FlushQuotations();
    QCoreApplication::processEvents();
    for (auto _ : state)
        board.Table()->viewport()->repaint();
}
BENCHMARK(BM_PaintBoard)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

// Hands every quotation of the bus to the plain board on the GUI thread.
class PlainFeed : public CSubscriberBase
{
public:
    explicit PlainFeed(PlainBoard& plain) : m_plain(plain) {}
    void OnMessage(int, WPARAM w, LPARAM, int) override
    {
        const QtCommon copy = *reinterpret_cast<const QtCommon*>(w);
        QMetaObject::invokeMethod(qApp, [this, copy] { m_plain.Apply(copy); }, Qt::QueuedConnection);
    }

private:
    PlainBoard& m_plain;
};

void BM_BoardLatency(benchmark::State& state)
{
    App();
    const int rate = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const bool plain = state.range(2) == 1;
    BoardSetup setup(rows);
    QuotationDlg board;
    board.resize(1400, 800);
    board.show();
    PlainBoard naive(board);
    PlainFeed plainFeed(naive);
    if (plain) {
        CMessageBus::Instance().Unsubscribe(BusMsgId::kQuotation, &board);
        CMessageBus::Instance().Subscribe(BusMsgId::kQuotation, &plainFeed);
    }
    for (auto _ : state) {
        LatenessProbe probe(kProbeIntervalMs);
        QuoteStream stream(rows);
        const long fed = RunWorkerFeed(probe, rate, kStreamSeconds, [&stream](long) {
            QtCommon q = stream.Next();
            CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&q), 0, 0);
        });
        const double drained = probe.Elapsed() / 1000.0;
        QCoreApplication::processEvents();
        state.counters["drain_s"] = drained;
        state.counters["p99_latency_ms"] = probe.P99();
        state.counters["max_stall_ms"] = probe.MaxStall();
        state.counters["quotes_per_s"] = static_cast<double>(fed) / kStreamSeconds;
    }
    CMessageBus::Instance().Unsubscribe(BusMsgId::kQuotation, &plainFeed);
}

BENCHMARK(BM_QuoteToCell)->Args({60, 0})->Args({300, 0})->Unit(benchmark::kMicrosecond);
// Fitting every column after each quotation is slow enough to need a fixed count.
BENCHMARK(BM_QuoteToCell)->Args({60, 1})->Args({300, 1})->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardLatency)
    ->Args({10, 300, 0})  // next to idle: what the machine itself adds to the probe
    ->Args({200, 60, 0})
    ->Args({200, 300, 0})
    ->Args({1000, 60, 0})
    ->Args({1000, 300, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
