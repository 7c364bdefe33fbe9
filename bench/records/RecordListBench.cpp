// The client's nested lists ("alm_" fields) as they grow: the rows of the
// record benchmarks' tables written as lists (one child per row, one item
// per cell; the wide table's empty rows are empty items), the wide table's
// record-set text read as a list (as a cache that holds either form is
// read), and 15 KB of one-item children ("｜∧" repeated), the list with the
// most elements a byte. Before timing, every item is checked against the
// table it was written from.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "HeapCount.h"
#include "RecordCorpus.h"
#include "client/comm/CAlmList.h"

namespace {

struct ListCase
{
    std::string label;
    std::string text;
    bench::Table table; // the rows the list holds; empty when not checked
};

const std::vector<ListCase>& Cases()
{
    static const std::vector<ListCase> cases = [] {
        std::vector<ListCase> all;
        for (const bench::TableShape& shape : bench::Shapes()) {
            bench::Table table = bench::MakeTable(shape);
            all.push_back({shape.label, bench::ListText(table), table});
        }
        all.push_back({"wide_recordset_text", bench::RecordSetText(bench::MakeTable(bench::WideShape())), {}});
        std::string tiny;
        while (tiny.size() < 15000)
            tiny += "\xEF\xBD\x9C\xE2\x88\xA7";
        all.push_back({"one_item_children_15k", tiny, {}});
        return all;
    }();
    return cases;
}

bool SameAsTable(benchmark::State& state, const ListCase& c, const CAlmList& list)
{
    if (c.table.names.empty())
        return true;
    bool same = list.Count() == c.table.rows.size();
    for (size_t r = 0; same && r < c.table.rows.size(); ++r) {
        const auto& cells = c.table.rows[r];
        if (cells.empty()) {
            same = list.GetString(r).empty() && list.GetChild(r).Count() == 0;
            continue;
        }
        const CAlmList row = list.GetChild(r);
        same = row.Count() == cells.size();
        for (size_t i = 0; same && i < cells.size(); ++i)
            same = row.GetString(i) == cells[i];
    }
    same = same && list.ToString() == c.text;
    if (!same)
        state.SkipWithError("list differs from the table it was written from");
    return same;
}

void SetPerByte(benchmark::State& state, size_t bytes)
{
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * bytes),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

void BM_ListParse(benchmark::State& state, const ListCase* c)
{
    {
        const size_t before = bench::LiveHeapBytes();
        bench::ResetPeakHeap();
        CAlmList list(c->text, 0);
        const size_t held = bench::LiveHeapBytes() - before;
        CAlmList copy = list;
        const size_t withCopy = bench::LiveHeapBytes() - before;
        state.counters["held_bytes"] = static_cast<double>(held);
        state.counters["held_with_copy"] = static_cast<double>(withCopy);
        state.counters["held_per_text"] = static_cast<double>(withCopy) / static_cast<double>(c->text.size());
        state.counters["peak_bytes"] = static_cast<double>(bench::PeakHeapBytes() - before);
        if (!SameAsTable(state, *c, list))
            return;
    }
    for (auto _ : state) {
        CAlmList list(c->text, 0);
        benchmark::DoNotOptimize(list);
    }
    SetPerByte(state, c->text.size());
}

void BM_ListCopy(benchmark::State& state, const ListCase* c)
{
    const CAlmList list(c->text, 0);
    for (auto _ : state) {
        CAlmList copy = list;
        benchmark::DoNotOptimize(copy);
    }
    SetPerByte(state, c->text.size());
}

// Every item of every row, as the callers read a list: a copy of the row,
// then its items by position.
void BM_ListReadAll(benchmark::State& state, const ListCase* c)
{
    const CAlmList list(c->text, 0);
    for (auto _ : state) {
        size_t sum = 0;
        for (size_t r = 0; r < list.Count(); ++r) {
            const CAlmList row = list.GetChild(r);
            for (size_t i = 0; i < row.Count(); ++i)
                sum += row.GetString(i).size();
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerByte(state, c->text.size());
}

} // namespace

void RegisterRecordListBenchmarks()
{
    for (const ListCase& c : Cases()) {
        benchmark::RegisterBenchmark(("BM_ListParse/" + c.label).c_str(), BM_ListParse, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ListCopy/" + c.label).c_str(), BM_ListCopy, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ListReadAll/" + c.label).c_str(), BM_ListReadAll, &c)
            ->Unit(benchmark::kMillisecond);
    }
}
