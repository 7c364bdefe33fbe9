// How the pair-text decoder scales with the size of the text: nanoseconds per
// byte at 1 KB, 64 KB and 1 MB, keys in order (as every text the library
// writes) and shuffled, beside a plain split of the same text into views (the
// floor: finding the separators and nothing else). The fields are checked
// against the plain reference parser before timing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "PacketCorpus.h"
#include "PlainReference.h"
#include "framework/packet/CKVBase.h"

namespace {

// Pair text of about `bytes` bytes: keys "f000001"... with values of 4 to 20
// characters; shuffled keys when asked (fixed seed).
std::string MakePairs(std::size_t bytes, bool shuffled)
{
    std::vector<std::string> items;
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> len(4, 20);
    std::size_t total = 0;
    for (int i = 0; total < bytes; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "f%06d", i);
        std::string item = std::string(key) + "=" + std::string(static_cast<std::size_t>(len(gen)), 'v') + "#";
        total += item.size();
        items.push_back(std::move(item));
    }
    if (shuffled)
        std::shuffle(items.begin(), items.end(), gen);
    std::string text;
    for (const std::string& item : items)
        text += item;
    return text;
}

void Decode(benchmark::State& state, bool shuffled)
{
    const std::string text = MakePairs(static_cast<std::size_t>(state.range(0)), shuffled);
    {
        CKVBase check;
        check.Parse(text);
        if (check.GetFieldMap() != bench::PlainParsePairs(text)) {
            state.SkipWithError("decoded fields differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        CKVBase p;
        p.Parse(text);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PairDecodeInOrder(benchmark::State& state)
{
    Decode(state, false);
}
void BM_PairDecodeShuffled(benchmark::State& state)
{
    Decode(state, true);
}

// The floor: the same text cut into key and value views, nothing stored.
void PlainSplit(benchmark::State& state, const std::string& text)
{
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (auto _ : state) {
        out.clear();
        const char* p = text.data();
        const char* const e = p + text.size();
        while (p < e) {
            const char* hash = static_cast<const char*>(std::memchr(p, '#', static_cast<std::size_t>(e - p)));
            if (hash == nullptr)
                hash = e;
            const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<std::size_t>(hash - p)));
            if (eq != nullptr)
                out.emplace_back(std::string_view(p, static_cast<std::size_t>(eq - p)),
                                 std::string_view(eq + 1, static_cast<std::size_t>(hash - eq - 1)));
            p = hash + 1;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PairPlainSplit(benchmark::State& state)
{
    PlainSplit(state, MakePairs(static_cast<std::size_t>(state.range(0)), false));
}

// The plain split of the 1 KB quotation that BM_DecodeQuoteBroadcast1K decodes.
void BM_PlainSplitQuoteBroadcast1K(benchmark::State& state)
{
    PlainSplit(state, bench::QuoteBroadcastText().substr(8));
}

} // namespace

BENCHMARK(BM_PlainSplitQuoteBroadcast1K);
BENCHMARK(BM_PairDecodeInOrder)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PairDecodeShuffled)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PairPlainSplit)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
