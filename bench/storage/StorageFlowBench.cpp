// The storage flow list with lend rows of the 29 columns of List/LendFlow.ini,
// shown offscreen under the application's style sheets, as the lend query
// page shows it.
//
// BM_FillList/<rows>: a fill of 500 or 2,000 rows until the window is laid
// out and the strips of the fill before are deleted (a strip of seven
// buttons is built for each row in view; `strips` counts them);
// BM_FillRows/<rows> the column-file table alone filling the same rows (the
// anchor); BM_Refill a fill of 200 rows over 2,000; BM_ScrollThrough a page
// down at a time from the top of 2,000 fresh rows to the bottom, building
// every strip on the way (`pages`). The counter rss_mb is the process's
// resident memory after the last iteration, rss_growth_mb what the
// iterations added. Goal: 2,000 rows under 1 s.

#include "client/comm/CAlmRecordSet.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/SettingsInstaller.h"
#include "client/settings/StyleSheets.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/LendOperWidget.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/ui/GtTableWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>

#include <fstream>
#include <memory>
#include <string>
#include <malloc.h>
#include <unistd.h>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_storage";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static const bool styled = [] {
        CSysConfig::Instance().Load();
        InstallSettingsServices();
        Util::ApplyStyleSheets();
        return true;
    }();
    (void)styled;
    return app;
}

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Lend rows in the states the list tells apart, every column filled.
CAlmRecordSet LendRows(int count)
{
    static const char* const columns[] = {
        "local_lend_no", "lend_no",      "lend_check_no", "releaseapplyno", "lend_type",     "lend_flag",
        "out_cust_id",   "out_cust_name", "out_acct_no",  "in_cust_id",     "in_cust_name",  "in_acct_no",
        "contact_no",    "notional_principal", "lend_stat", "lend_std_amt", "days",          "lend_rate",
        "due_date",      "check_stat",   "check_date",    "c_date",         "o_teller_id",   "o_date",
        "acct_no",       "op_member_no", "op_member_id",  "interest",       "trade_purpose_no"};
    static const char* const states[][2] = {{"1", "1"}, {"1", "3"}, {"2", "2"}, {"3", "2"}, {"4", "2"}, {"6", "2"}};
    std::string text;
    for (const char* column : columns)
        text.append(column).append("｜");
    text.append("∧");
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(100000 + i);
        const char* const* state = states[i % 6];
        const std::string values[] = {
            "L2024" + n, "LN2024" + n, "LC2024" + n, "", "1", i % 2 ? "2" : "1",
            "1000000001", "上海金穗贵金属有限公司", "1000000001", "1000000002", "华东金银制品有限公司", "1000000002",
            "HT-ZJ-" + n, "4500000.00", state[0], "10000", "90", "0.0125",
            "20240405", state[1], "20240105", "20240105", "T001", "20240104",
            "1000000001", "0018", "0018", "13869.86", "10"};
        for (const std::string& value : values)
            text.append(value).append("ˇ");
        text.append("｜");
    }
    CAlmRecordSet rows;
    rows.Parse(text.append("∧"));
    return rows;
}

// The strips of the fill before go when control returns to the event loop.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

StorageFlowWidget& ShownList()
{
    App();
    static StorageFlowWidget* list = [] {
        auto* l = new StorageFlowWidget;
        l->SetListInfo(FlowButtons::kLend, FlowButtons::kSetLend, "LendFlow");
        l->resize(1280, 600);
        l->show();
        Settle();
        return l;
    }();
    return *list;
}

void BM_FillList(benchmark::State& state)
{
    StorageFlowWidget& list = ShownList();
    const CAlmRecordSet rows = LendRows(static_cast<int>(state.range(0)));
    list.FillList(rows);
    Settle();
    const double before = ResidentMb();
    for (auto _ : state) {
        list.FillList(rows);
        Settle();
    }
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    state.counters["strips"] = list.BuiltStrips();
    if (list.OperColumn()->rowCount() != state.range(0) || list.BuiltStrips() == 0 ||
        !list.OperWidget(static_cast<int>(state.range(0)) - 1))
        state.SkipWithError("the list does not show every row with its strip");
}
BENCHMARK(BM_FillList)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FillRows(benchmark::State& state)
{
    App();
    GtTableWidget table;
    const std::string path = CSysConfig::Instance().GetListIniPath("LendFlow");
    table.InitColumns(path.c_str());
    table.resize(1280, 600);
    table.show();
    const CAlmRecordSet rows = LendRows(static_cast<int>(state.range(0)));
    Settle();
    const double before = ResidentMb();
    for (auto _ : state) {
        table.FillRows(rows);
        Settle();
    }
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    if (table.rowCount() != state.range(0))
        state.SkipWithError("the table does not show every row");
}
BENCHMARK(BM_FillRows)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

// malloc's heap in use, the blocks it maps on their own included.
size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Rows of the lend list's names with every cell empty (each row its "｜"
// alone: 3 bytes a row of answer).
CAlmRecordSet EmptyRows(int count)
{
    const CAlmRecordSet names = LendRows(0);
    std::string text;
    for (const std::string& name : names.FieldNames())
        text.append(name).append("｜");
    text.append("∧");
    for (int i = 0; i < count; ++i)
        text.append("｜");
    CAlmRecordSet rows;
    rows.Parse(text.append("∧"));
    return rows;
}

// BM_FillRowsLarge/<rows>/<filled>/<all>: the column-file table shown
// (1280 x 600) filling 100,000 rows at once, empty (filled 0) or every column
// filled (1), as an unpaged answer of that size would; all 1 is the anchor,
// every row's items made as the table did before (each row asked for by its
// key item). Counters: `us_per_row`, `heap_per_row` (malloc's heap held by
// the filled table over its rows, from mallinfo2, mapped blocks included).
void BM_FillRowsLarge(benchmark::State& state)
{
    App();
    const std::string path = CSysConfig::Instance().GetListIniPath("LendFlow");
    const int count = static_cast<int>(state.range(0));
    const CAlmRecordSet rows = state.range(1) ? LendRows(count) : EmptyRows(count);
    double heap = 0;
    bool same = true;
    for (auto _ : state) {
        // A table of its own each time: a table emptied keeps the room its
        // rows took.
        state.PauseTiming();
        auto table = std::make_unique<GtTableWidget>();
        table->InitColumns(path.c_str());
        table->resize(1280, 600);
        table->show();
        Settle();
        const size_t before = HeapBytes();
        state.ResumeTiming();
        table->FillRows(rows);
        if (state.range(2))
            for (int row = 0; row < count; ++row)
                table->KeyItem(row);
        Settle();
        state.PauseTiming();
        heap = static_cast<double>(HeapBytes() - before);
        same = same && table->rowCount() == count &&
               table->GetCellText(count - 1, "lend_no") == rows.GetString(count - 1, "lend_no");
        table.reset();
        Settle();
        state.ResumeTiming();
    }
    state.counters["heap_per_row"] = heap / count;
    state.counters["us_per_row"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!same)
        state.SkipWithError("the table does not show every row");
}
BENCHMARK(BM_FillRowsLarge)
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_Refill(benchmark::State& state)
{
    StorageFlowWidget& list = ShownList();
    const CAlmRecordSet many = LendRows(2000);
    const CAlmRecordSet few = LendRows(200);
    const double before = ResidentMb();
    for (auto _ : state) {
        state.PauseTiming();
        list.FillList(many);
        Settle();
        state.ResumeTiming();
        list.FillList(few);
        Settle();
    }
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    state.counters["strips"] = list.BuiltStrips();
    if (list.OperColumn()->rowCount() != 200 ||
        list.OperColumn()->findChildren<LendOperWidget*>().size() != static_cast<size_t>(list.BuiltStrips()))
        state.SkipWithError("stale strips after the refill");
}
BENCHMARK(BM_Refill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollThrough(benchmark::State& state)
{
    StorageFlowWidget& list = ShownList();
    const CAlmRecordSet rows = LendRows(2000);
    QScrollBar* bar = list.OperColumn()->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.FillList(rows);
        Settle();
        bar->setValue(0);
        pages = 0;
        state.ResumeTiming();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            Settle();
            ++pages;
        }
    }
    state.counters["pages"] = pages;
    state.counters["strips"] = list.BuiltStrips();
    state.counters["rss_mb"] = ResidentMb();
    if (list.BuiltStrips() != 2000)
        state.SkipWithError("a row was passed without its strip");
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
