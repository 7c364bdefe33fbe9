// The client's record sets ("htm_" fields) as their tables grow: 8 names over
// 1,000 to 50,000 rows, 30 names over 20,000 rows, and a wide table of 1,500
// names over 1,700 empty rows (about 15 KB). In the same run, two anchors:
// the framework's nested-table reader on the library's GBK form of the same
// cells, and a plain split of the same text into cell views (finding the
// separators and nothing else). Before timing, every cell the set reads is
// checked against a plain parse of the text.
//
// Counters: `ns_per_byte` of the text; for the parse, the heap the set holds
// (`held_bytes`), with one copy beside it (`held_with_copy`, and that over
// the text: `held_per_text`), and the highest heap while parsing and copying
// over what was held before (`peak_bytes`).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "HeapCount.h"
#include "RecordCorpus.h"
#include "client/comm/CAlmRecordSet.h"
#include "framework/packet/CAlmTable.h"

namespace {

void SetPerByte(benchmark::State& state, size_t bytes)
{
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * bytes),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

struct Corpus
{
    bench::Table table;
    std::string text;
    std::string gbk;
};

const Corpus& CorpusOf(const bench::TableShape& shape)
{
    static std::vector<Corpus> corpora(bench::Shapes().size());
    Corpus& c = corpora[static_cast<size_t>(&shape - bench::Shapes().data())];
    if (c.text.empty()) {
        c.table = bench::MakeTable(shape);
        c.text = bench::RecordSetText(c.table);
        c.gbk = bench::GbkTableText(c.table);
    }
    return c;
}

// False (and the benchmark marked) when the set reads a cell other than the
// plain parse gives, or a full table does not serialise back to its text.
bool SameAsReference(benchmark::State& state, const bench::TableShape& shape, const CAlmRecordSet& set)
{
    const Corpus& c = CorpusOf(shape);
    const bench::Table reference = bench::PlainParseRecordSet(c.text);
    bool same = set.RowCount() == reference.rows.size() && set.FieldNames() == reference.names &&
                reference.rows.size() == static_cast<size_t>(shape.rows);
    for (size_t r = 0; same && r < reference.rows.size(); ++r)
        for (size_t i = 0; same && i < reference.names.size(); ++i)
            same = set.GetString(r, reference.names[i]) == reference.rows[r][i];
    if (same && shape.cellChars > 0) {
        CAlmRecordSet copy = set;
        same = copy.ToString() == c.text;
    }
    if (!same)
        state.SkipWithError("record set differs from the plain parse");
    return same;
}

void BM_RecordSetParse(benchmark::State& state, const bench::TableShape* shape)
{
    const std::string& text = CorpusOf(*shape).text;
    {
        const size_t before = bench::LiveHeapBytes();
        bench::ResetPeakHeap();
        CAlmRecordSet set;
        set.Parse(text);
        const size_t held = bench::LiveHeapBytes() - before;
        CAlmRecordSet copy = set;
        const size_t withCopy = bench::LiveHeapBytes() - before;
        state.counters["held_bytes"] = static_cast<double>(held);
        state.counters["held_with_copy"] = static_cast<double>(withCopy);
        state.counters["held_per_text"] = static_cast<double>(withCopy) / static_cast<double>(text.size());
        state.counters["peak_bytes"] = static_cast<double>(bench::PeakHeapBytes() - before);
        if (!SameAsReference(state, *shape, set))
            return;
    }
    for (auto _ : state) {
        CAlmRecordSet set;
        set.Parse(text);
        benchmark::DoNotOptimize(set);
    }
    SetPerByte(state, text.size());
}

void BM_RecordSetCopy(benchmark::State& state, const bench::TableShape* shape)
{
    const std::string& text = CorpusOf(*shape).text;
    CAlmRecordSet set;
    set.Parse(text);
    for (auto _ : state) {
        CAlmRecordSet copy = set;
        benchmark::DoNotOptimize(copy);
    }
    SetPerByte(state, text.size());
}

// Every cell of every row read by its name, as a caller filling a table does.
void BM_RecordSetReadAll(benchmark::State& state, const bench::TableShape* shape)
{
    const Corpus& c = CorpusOf(*shape);
    CAlmRecordSet set;
    set.Parse(c.text);
    for (auto _ : state) {
        size_t sum = 0;
        for (size_t r = 0; r < set.RowCount(); ++r)
            for (const std::string& name : c.table.names)
                sum += set.GetString(r, name).size();
        benchmark::DoNotOptimize(sum);
    }
    SetPerByte(state, c.text.size());
}

void BM_RecordSetSerialise(benchmark::State& state, const bench::TableShape* shape)
{
    const std::string& text = CorpusOf(*shape).text;
    CAlmRecordSet set;
    set.Parse(text);
    std::string out;
    for (auto _ : state) {
        set.Serialise(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["out_bytes"] = static_cast<double>(out.size());
    SetPerByte(state, text.size());
}

// Anchor: the framework's reader on the library's form of the same cells.
void BM_FrameworkTableParse(benchmark::State& state, const bench::TableShape* shape)
{
    const std::string& gbk = CorpusOf(*shape).gbk;
    {
        const size_t before = bench::LiveHeapBytes();
        CAlmTable table;
        table.Parse(gbk);
        state.counters["held_bytes"] = static_cast<double>(bench::LiveHeapBytes() - before);
    }
    for (auto _ : state) {
        CAlmTable table;
        table.Parse(gbk);
        benchmark::DoNotOptimize(table);
    }
    SetPerByte(state, gbk.size());
}

// Calls piece(view) for every piece between occurrences of `sep`, the last
// one too.
template <class Fn> void Pieces(std::string_view text, std::string_view sep, Fn piece)
{
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(sep, pos);
        if (hit == std::string_view::npos) {
            piece(text.substr(pos));
            return;
        }
        piece(text.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
}

// Anchor: the same text cut at "∧", "｜" and "ˇ" into views of its cells,
// nothing kept but the views.
void BM_PlainSplit(benchmark::State& state, const bench::TableShape* shape)
{
    const std::string& text = CorpusOf(*shape).text;
    std::vector<std::string_view> cells;
    for (auto _ : state) {
        cells.clear();
        std::string_view parts[2];
        int n = 0;
        Pieces(text, "\xE2\x88\xA7", [&](std::string_view part) {
            if (n < 2)
                parts[n] = part;
            ++n;
        });
        Pieces(parts[1], "\xEF\xBD\x9C", [&](std::string_view row) {
            Pieces(row, "\xCB\x87", [&](std::string_view cell) { cells.push_back(cell); });
        });
        benchmark::DoNotOptimize(cells.data());
    }
    SetPerByte(state, text.size());
}

} // namespace

void RegisterRecordSetBenchmarks()
{
    for (const bench::TableShape& shape : bench::Shapes()) {
        const std::string label = shape.label;
        benchmark::RegisterBenchmark(("BM_RecordSetParse/" + label).c_str(), BM_RecordSetParse, &shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RecordSetCopy/" + label).c_str(), BM_RecordSetCopy, &shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RecordSetReadAll/" + label).c_str(), BM_RecordSetReadAll, &shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RecordSetSerialise/" + label).c_str(), BM_RecordSetSerialise, &shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FrameworkTableParse/" + label).c_str(), BM_FrameworkTableParse, &shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PlainSplit/" + label).c_str(), BM_PlainSplit, &shape)
            ->Unit(benchmark::kMillisecond);
    }
}
