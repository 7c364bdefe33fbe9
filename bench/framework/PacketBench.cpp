// Throughput of the packet formats on a fixed corpus. Every benchmark checks
// its result against the plain reference parser before timing and refuses to
// run when they differ.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include "PacketCorpus.h"
#include "PlainReference.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CQtPreHandler.h"
#include "framework/packet/CRspPacket.h"

namespace {

using bench::PlainFields;

// The text carries eight length digits in front, so the reference gets the pairs from offset 8
// while Decode gets the whole text. The check packet lives in its own block and is destroyed
// before the timed loop starts.
void DecodeBroadcast(benchmark::State& state, const std::string& text)
{
    {
        CBroadcastPacket check;
        if (check.Decode(text.data(), static_cast<int>(text.size())) != 0 ||
            check.GetFieldMap() != bench::PlainParsePairs(text.substr(8))) {
            // Returning here also leaves out the byte count below, so a wrong decoder reports an
            // error and no throughput.
            state.SkipWithError("decoded fields differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        // Building the packet inside the loop makes every pass start without fields from the pass
        // before; its construction and destruction are therefore part of the measured time.
        CBroadcastPacket p;
        p.Decode(text.data(), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void EncodeBroadcast(benchmark::State& state, const std::string& text)
{
    // Filled from the pairs, not decoded: a decoded packet would hand back
    // the text it was read from instead of writing it.
    CBroadcastPacket p;
    // Parse takes bare pairs, so the length digits are cut off here. Encode has to write them
    // again, or the comparison with the whole text fails.
    p.Parse(std::string_view(text).substr(CBroadcastPacket::kLengthDigits));
    int len = 0;
    const char* out = p.Encode(len);
    // This compares bytes, not fields, so it also depends on the corpus listing its keys in the
    // order Encode writes them. The string is built from len rather than up to a terminator.
    if (std::string(out, static_cast<size_t>(len)) != text) {
        state.SkipWithError("encoded text differs from the input");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Encode(len));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeQuoteBroadcast1K(benchmark::State& state)
{
    DecodeBroadcast(state, bench::QuoteBroadcastText());
}
BENCHMARK(BM_DecodeQuoteBroadcast1K);

void BM_EncodeQuoteBroadcast1K(benchmark::State& state)
{
    EncodeBroadcast(state, bench::QuoteBroadcastText());
}
BENCHMARK(BM_EncodeQuoteBroadcast1K);

void BM_DecodeLoginAnswer500K(benchmark::State& state)
{
    const std::string text = bench::LoginAnswerText();
    {
        CRspPacket check;
        // The reference knows nothing of the answer header, so it is given only the text from
        // kBodyOffset on.
        if (check.Decode(text, true) != 0 ||
            check.GetFieldMap() != bench::PlainParsePairs(text.substr(CRspPacket::kBodyOffset))) {
            state.SkipWithError("decoded fields differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        CRspPacket p;
        p.Decode(text, true);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeLoginAnswer500K);

void BM_EncodeLoginAnswer500K(benchmark::State& state)
{
    const std::string text = bench::LoginAnswerText();
    CRspPacket p;
    p.Decode(text, true);
    const std::string body = text.substr(CRspPacket::kBodyOffset);
    // The corpus body is not in key order (rsp_msg comes before the fld_ and alm_ keys), so the
    // joined text is held against the reference's own join of the same fields instead of against
    // the body.
    if (p.JoinFields() != bench::PlainJoinPairs(bench::PlainParsePairs(body))) {
        state.SkipWithError("encoded body differs from the reference");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.JoinFields());
    }
    // Counts the body alone, because JoinFields writes the pairs without the answer header.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_EncodeLoginAnswer500K);

void BM_ParseNestedTable10kRows(benchmark::State& state)
{
    constexpr int kRows = 10000;
    const std::string text = bench::NestedTableText(kRows);
    {
        CAlmTable check;
        check.Parse(text);
        const auto reference = bench::PlainParseTable(text);
        // The reference returns no rows for a text it cannot split, so two empty results would
        // agree; requiring kRows rows rules that out. When the counts differ, the loop below does
        // not run and GetRow gets no index past the end.
        bool same = check.RowCount() == reference.size() && reference.size() == kRows;
        for (size_t i = 0; same && i < reference.size(); ++i)
            same = check.GetRow(i) == reference[i];
        if (!same) {
            state.SkipWithError("table rows differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        CAlmTable t;
        t.Parse(text);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // kIsRate divides the total by the elapsed time: 50 passes in 2 s are 500,000 rows, shown as
    // 250,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseNestedTable10kRows)->Unit(benchmark::kMillisecond);

void BM_ExpandZipBuff(benchmark::State& state)
{
    const std::string zip = bench::ZipBuffText();
    CBroadcastPacket base("onRtnSpotQuotation");
    base.SetField("instID", "Au99.99");
    base.SetField(CQtPreHandler::kZipField, zip);
    {
        // PreHandle changes the packet it is given, so the check works on a copy and base keeps
        // its packed field for the timed loop.
        CBroadcastPacket check(base);
        CQtPreHandler::PreHandle(check);
        PlainFields expected = bench::PlainExpandZip(zip);
        // The two plain fields of base must survive the expansion. The packed field is not among
        // the expected ones, so the check also fails if PreHandle leaves it in the packet.
        expected["ApiName"] = "onRtnSpotQuotation";
        expected["instID"] = "Au99.99";
        if (check.GetFieldMap() != expected) {
            state.SkipWithError("expanded fields differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        // Each pass needs a packet that is still packed, so the copy has to be made inside the
        // loop and its cost is part of the result.
        CBroadcastPacket p(base);
        CQtPreHandler::PreHandle(p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExpandZipBuff);

void BM_ParseTradeAnswer(benchmark::State& state)
{
    const std::string text = bench::TradeAnswerText();
    {
        CRspPacket check;
        // The response code is read from the header, which the field comparison does not cover, so
        // it is checked separately.
        if (check.Decode(text, true) != 0 || check.GetRspCode() != "00000000" ||
            check.GetFieldMap() != bench::PlainParsePairs(text.substr(CRspPacket::kBodyOffset))) {
            state.SkipWithError("answer differs from the reference");
            return;
        }
    }
    for (auto _ : state) {
        CRspPacket p;
        p.Decode(text, true);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseTradeAnswer);

} // namespace

BENCHMARK_MAIN();
