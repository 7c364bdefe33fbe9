// Record sets whose names were chosen to collide: names that all land in one
// short run of slots of the names' lookup as it was before its hash was
// keyed (FNV-1a of the name, folded, masked to a power of two, open
// addressing with linear probing), found here by trying names in turn. The
// set's lookup is now keyed by a secret of the process; these names no
// longer share anything in it, and the parse reads them in time
// proportional to the text. In the same run, two anchors: the same number of
// ordinary names, and the lookup as it was on the colliding names (at 20,000
// names; it grows with the square of the names).
//
// Counters: `ns_per_byte` of the text, `names`, `held_per_text` (the set
// over its text).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "HeapCount.h"
#include "RecordCorpus.h"
#include "client/comm/CAlmRecordSet.h"

namespace {

constexpr const char* kItem = "\xEF\xBD\x9C";
constexpr const char* kPart = "\xE2\x88\xA7";
constexpr uint32_t kTaken = 0xffffffffu;

// The lookup as it was: its hash and its table size for `names` names.
uint64_t OldHash(std::string_view name)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash ^ (hash >> 29);
}

size_t OldTableSize(size_t names)
{
    size_t size = 8;
    while (size < names + names / 3 + 1)
        size *= 2;
    return size;
}

std::string Base36(size_t n)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[n % 36]);
        n /= 36;
    } while (n > 0);
    return out;
}

// `count` distinct names whose old slots all fall in the first 1/256 of the
// old table for that many names: one run of slots that every later name
// walks to its end.
std::vector<std::string> CollidingNames(size_t count)
{
    const size_t mask = OldTableSize(count) - 1;
    const size_t run = (mask + 1) / 256;
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t n = 0; names.size() < count; ++n) {
        std::string name = "c" + Base36(n);
        if ((OldHash(name) & mask) < run)
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> OrdinaryNames(size_t count)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t n = 0; n < count; ++n)
        names.push_back("c" + Base36(n * 7919 + 1));
    return names;
}

// The names over one empty row.
std::string TextOf(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text.append(name).append(kItem);
    return text.append(kPart).append(kItem).append(kPart);
}

struct NameCase
{
    std::string label;
    std::vector<std::string> names;
    std::string text;
};

const std::vector<NameCase>& Cases()
{
    static const std::vector<NameCase> cases = [] {
        std::vector<NameCase> all;
        for (const size_t count : {20000, 50000, 100000}) {
            std::vector<std::string> colliding = CollidingNames(count);
            std::string text = TextOf(colliding);
            all.push_back({"colliding" + std::to_string(count), std::move(colliding), std::move(text)});
            std::vector<std::string> ordinary = OrdinaryNames(count);
            text = TextOf(ordinary);
            all.push_back({"ordinary" + std::to_string(count), std::move(ordinary), std::move(text)});
        }
        return all;
    }();
    return cases;
}

void SetCounters(benchmark::State& state, const NameCase& c)
{
    state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * c.text.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["text_bytes"] = static_cast<double>(c.text.size());
    state.counters["names"] = static_cast<double>(c.names.size());
}

// False (and the benchmark marked) unless every name reads its own column.
bool EveryNameFound(benchmark::State& state, const NameCase& c, const CAlmRecordSet& set)
{
    bool same = set.FieldNames() == c.names && set.RowCount() == 1;
    for (size_t i = 0; same && i < c.names.size(); ++i)
        same = set.HasField(0, c.names[i]);
    same = same && !set.HasField(0, "absent");
    if (!same)
        state.SkipWithError("a name of the set was not found");
    return same;
}

void BM_RecordSetNames(benchmark::State& state, const NameCase* c)
{
    {
        const size_t before = bench::LiveHeapBytes();
        CAlmRecordSet set;
        set.Parse(c->text);
        state.counters["held_per_text"] =
            static_cast<double>(bench::LiveHeapBytes() - before) / static_cast<double>(c->text.size());
        if (!EveryNameFound(state, *c, set))
            return;
    }
    for (auto _ : state) {
        CAlmRecordSet set;
        set.Parse(c->text);
        benchmark::DoNotOptimize(set);
    }
    SetCounters(state, *c);
}

// Anchor: the names entered into the lookup as it was (the names' places
// are found the same way for both, so only the lookup is timed).
void BM_OldNameLookup(benchmark::State& state, const NameCase* c)
{
    std::vector<std::string_view> names(c->names.begin(), c->names.end());
    std::vector<uint32_t> slots;
    for (auto _ : state) {
        slots.assign(OldTableSize(names.size()), kTaken);
        const size_t mask = slots.size() - 1;
        for (size_t column = 0; column < names.size(); ++column) {
            size_t slot = OldHash(names[column]) & mask;
            while (slots[slot] != kTaken && names[slots[slot]] != names[column])
                slot = (slot + 1) & mask;
            if (slots[slot] == kTaken)
                slots[slot] = static_cast<uint32_t>(column);
        }
        benchmark::DoNotOptimize(slots.data());
    }
    SetCounters(state, *c);
}

} // namespace

void RegisterRecordCollisionBenchmarks()
{
    for (const NameCase& c : Cases()) {
        benchmark::RegisterBenchmark(("BM_RecordSetNames/" + c.label).c_str(), BM_RecordSetNames, &c)
            ->Unit(benchmark::kMillisecond);
        if (c.names.size() == 20000)
            benchmark::RegisterBenchmark(("BM_OldNameLookup/" + c.label).c_str(), BM_OldNameLookup, &c)
                ->Unit(benchmark::kMillisecond);
    }
}
