// The match flow over a long trading day: loading the table from a match
// book of 1,000 and 20,000 matches, and one new match at 20,000 rows. The
// panel keeps the keys it shows in a set beside the rows; the reference adds
// every match after a scan of all rows that converts each row's stored key
// (quadratic). Both build the same table, which is checked before timing.
//
//   QT_QPA_PLATFORM=offscreen build-rel/bin/bench_matchflow

#include <benchmark/benchmark.h>

#include "tests/client/RefDataFixtures.h"

#include "client/comm/MatchInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/MatchFlowDlg.h"
#include "client/ui/CusTableView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardItem>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_matchflow";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

MatchInfo Match(int n)
{
    static const char* const insts[] = {"Au(T+D)", "Ag(T+D)", "mAu(T+D)", "Au99.99"};
    MatchInfo m;
    m.matchNo = std::to_string(300000000 + n);
    m.orderNo = std::to_string(100000000 + n / 2);
    SetMatchKey(m);
    m.req.ins = InsInfo(insts[n % 4]);
    m.req.tradeType.direction = 1 + n % 2;
    m.req.tradeType.kind = n % 4 == 3 ? 1 : 3 + n % 2;
    m.req.price = n % 4 == 1 ? 5720 + n % 13 : 451.2 + 0.01 * (n % 50);
    m.req.amount = 1 + n % 9;
    m.matchTime = "0930" + std::to_string(10 + n % 50);
    return m;
}

// A program folder with the shipped column file, the demo instruments and
// trade codes, and a match book of `matches` matches.
class FlowSetup
{
public:
    explicit FlowSetup(int matches)
    {
        App();
        QDir(m_dir.path()).mkpath("List");
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/MatchFlow.ini"),
                    m_dir.path() + "/List/MatchFlow.ini");
        CSysConfig::Instance().m_exeDir = m_dir.path().toStdString() + "/";
        AddInstRecord(InsInfo("Au(T+D)"), "02", 0.01, "Au99.99");
        AddInstRecord(InsInfo("mAu(T+D)"), "02", 0.01, "Au99.99");
        AddInstRecord(InsInfo("Ag(T+D)"), "02", 1, "Ag99.9");
        AddInstRecord(InsInfo("Au99.99"), "00", 0.01, "Au99.99");
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        const char* const exchCodes[][2] = {{"4011", "现货实盘买入"},       {"4012", "现货实盘卖出"},
                                            {"4041", "现货延期交收开多仓"}, {"4042", "现货延期交收开空仓"},
                                            {"4043", "现货延期交收平多仓"}, {"4044", "现货延期交收平空仓"}};
        for (const auto& c : exchCodes)
            codes.AddCode("exch_code", CodeItem{c[0], c[1]});
        COrderHandler::Instance().Clear();
        for (int n = 0; n < matches; ++n)
            COrderHandler::Instance().OnMatch(Match(n));
    }
    ~FlowSetup() { COrderHandler::Instance().Clear(); }

private:
    QTemporaryDir m_dir;
};

// The reference: every match of the book after a scan of all rows.
void LoadByScanning(MatchFlowDlg& panel)
{
    panel.OnRecvSysInit(0, 0);
    for (const MatchInfo& m : COrderHandler::Instance().GetMatches())
        if (panel.FindRow(m.matchKey, m.req.ins.bourseId) < 0)
            panel.AddMatch(m);
}

bool SameTable(const CusTableView& a, const CusTableView& b)
{
    if (a.RowCount() != b.RowCount() || a.ColumnCount() != b.ColumnCount())
        return false;
    for (int r = 0; r < a.RowCount(); ++r)
        for (int c = 0; c < a.ColumnCount(); ++c)
            if (a.Item(r, c)->text() != b.Item(r, c)->text())
                return false;
    return true;
}

void CheckSameTable(int matches)
{
    FlowSetup setup(matches);
    MatchFlowDlg loaded;
    MatchFlowDlg scanned;
    LoadByScanning(scanned);
    if (!SameTable(*loaded.Table(), *scanned.Table())) {
        std::fprintf(stderr, "the loaded table differs from the scanned one at %d matches\n", matches);
        std::exit(1);
    }
}

void BM_LoadMatches(benchmark::State& state)
{
    const int matches = static_cast<int>(state.range(0));
    CheckSameTable(std::min(matches, 2000));
    FlowSetup setup(matches);
    // The heap the panel holds for its rows (malloc's bytes in use, with its
    // per-block overhead), the day's cost of one match on screen.
    const size_t heapBefore = mallinfo2().uordblks;
    MatchFlowDlg panel;
    const double heapPerRow =
        (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore)) / std::max(1, panel.Table()->RowCount());
    for (auto _ : state) {
        panel.LoadMatches();
        benchmark::DoNotOptimize(panel.Table()->RowCount());
    }
    state.counters["rows"] = panel.Table()->RowCount();
    state.counters["heap_bytes_per_row"] = heapPerRow;
}
BENCHMARK(BM_LoadMatches)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMatchesScanning(benchmark::State& state)
{
    const int matches = static_cast<int>(state.range(0));
    FlowSetup setup(matches);
    MatchFlowDlg panel;
    for (auto _ : state) {
        LoadByScanning(panel);
        benchmark::DoNotOptimize(panel.Table()->RowCount());
    }
    state.counters["rows"] = panel.Table()->RowCount();
}
BENCHMARK(BM_LoadMatchesScanning)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadMatchesScanning)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One new match at the top of a table of 20,000 rows (the table grows by
// one row an iteration).
void BM_NewMatch(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    FlowSetup setup(rows);
    MatchFlowDlg panel;
    int n = rows;
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.AddMatch(Match(n++)));
    state.counters["rows"] = panel.Table()->RowCount();
}
BENCHMARK(BM_NewMatch)->Arg(20000)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same after the scan of the reference.
void BM_NewMatchScanning(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    FlowSetup setup(rows);
    MatchFlowDlg panel;
    int n = rows;
    for (auto _ : state) {
        const MatchInfo m = Match(n++);
        if (panel.FindRow(m.matchKey, m.req.ins.bourseId) < 0)
            panel.AddMatch(m);
    }
    state.counters["rows"] = panel.Table()->RowCount();
}
BENCHMARK(BM_NewMatchScanning)->Arg(20000)->Iterations(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
