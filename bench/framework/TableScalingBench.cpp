// How the nested-table reader scales with the rows: nanoseconds per byte of
// an 8-column table of 1,000 to 50,000 rows (about 60 KB to 3 MB), beside a
// plain split of the same text into cell views (the floor: finding the three
// separators and nothing else). The rows are checked against the plain
// reference parser before timing.
//
// `BM_TableParse/<rows>/0` parses and drops one table after the other, so the
// allocator hands each the memory of the one before. `/1` gives the free
// memory back to the system between tables (not timed), as in a process that
// reads a large answer now and then: each table then pays for taking fresh
// memory, which a reader holding many small blocks per row pays many times.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "PacketCorpus.h"
#include "PlainReference.h"
#include "framework/packet/CAlmTable.h"

namespace {

void SetPerByte(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = static_cast<double>(text.size());
}

// False (and the benchmark marked) when the reader's rows differ from the
// plain reference parser's.
bool SameAsReference(benchmark::State& state, const std::string& text, int rows)
{
    CAlmTable check;
    check.Parse(text);
    const auto reference = bench::PlainParseTable(text);
    bool same = check.RowCount() == reference.size() && reference.size() == static_cast<size_t>(rows);
    for (size_t i = 0; same && i < reference.size(); ++i)
        same = check.GetRow(i) == reference[i];
    if (!same)
        state.SkipWithError("table rows differ from the reference");
    return same;
}

void BM_TableParse(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    const std::string text = bench::NestedTableText(rows);
    if (!SameAsReference(state, text, rows))
        return;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            state.ResumeTiming();
        }
        CAlmTable t;
        t.Parse(text);
        benchmark::DoNotOptimize(t);
    }
    SetPerByte(state, text);
}

// Parsing and then reading every row as a map, as a caller that walks the
// whole table does: rows are cut into cells when read.
void BM_TableParseAndRead(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string text = bench::NestedTableText(rows);
    if (!SameAsReference(state, text, rows))
        return;
    for (auto _ : state) {
        CAlmTable t;
        t.Parse(text);
        for (size_t i = 0; i < t.RowCount(); ++i) {
            const CAlmTable::Row& row = t.GetRow(i);
            benchmark::DoNotOptimize(row);
        }
    }
    SetPerByte(state, text);
}

// Calls piece(view) for every piece between occurrences of the two-byte
// separator `sep`, the last one too.
template <class Fn> void Pieces(std::string_view text, const char* sep, Fn piece)
{
    const char* p = text.data();
    const char* const e = p + text.size();
    for (;;) {
        const char* hit = p;
        for (;;) {
            hit = static_cast<const char*>(std::memchr(hit, sep[0], static_cast<size_t>(e - hit)));
            if (hit == nullptr || (hit + 1 < e && hit[1] == sep[1]))
                break;
            ++hit;
        }
        if (hit == nullptr || hit + 1 >= e) {
            piece(std::string_view(p, static_cast<size_t>(e - p)));
            return;
        }
        piece(std::string_view(p, static_cast<size_t>(hit - p)));
        p = hit + 2;
    }
}

// The floor: the same text cut at "∧", "｜" and "ˇ" into views of its cells,
// nothing stored.
void BM_TablePlainSplit(benchmark::State& state)
{
    const std::string text = bench::NestedTableText(static_cast<int>(state.range(0)));
    std::vector<std::string_view> cells;
    for (auto _ : state) {
        cells.clear();
        std::string_view parts[2];
        int n = 0;
        Pieces(text, "\xA1\xC4", [&](std::string_view part) {
            if (n < 2)
                parts[n] = part;
            ++n;
        });
        Pieces(parts[1], "\xA3\xFC", [&](std::string_view row) {
            Pieces(row, "\xA1\xA6", [&](std::string_view cell) { cells.push_back(cell); });
        });
        benchmark::DoNotOptimize(cells.data());
    }
    SetPerByte(state, text);
}

} // namespace

BENCHMARK(BM_TableParse)
    ->ArgsProduct({{1000, 5000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableParseAndRead)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePlainSplit)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
