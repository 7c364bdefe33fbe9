// The quotation store under a stream of deferred quotations for 30
// instruments, in the named-field form and the compact "sZipBuff" form, with
// and without held positions to re-price. The goal: applying a decoded
// quotation costs less than decoding it. Decoding is the packet text into
// its fields (DecodePacket) and the fields into a quote record (DecodeRecord);
// ApplyQuotation is the store's whole step, which decodes the fields into the
// stored record itself: its own cost is ApplyQuotation minus DecodeRecord.

#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/RefDataSessionServices.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kInstruments = 30;
constexpr int kStream = 300; // quotations cycled through

std::string InstId(int i)
{
    return "Au(T+D)" + std::to_string(i);
}

std::string Base64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

// One compact item with a four-byte value (head low bits 1).
std::string Item(int id, unsigned value)
{
    return {static_cast<char>((id << 2) | 1), static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xff),
            static_cast<char>((value >> 8) & 0xff), static_cast<char>(value & 0xff)};
}

// A full deferred quotation: day prices, five levels a side, statistics.
std::string NamedText(int n)
{
    const double last = 400 + (n % 50) * 0.01;
    char buf[160];
    std::string text = "#ApiName=onRecvDeferQuotation#instID=" + InstId(n % kInstruments) + "#";
    std::snprintf(buf, sizeof buf, "sequenceNo=%d#quoteDate=20240105#quoteTime=09:30:%02d#", n, n % 60);
    text += buf;
    std::snprintf(buf, sizeof buf, "last=%.2f#open=399.50#high=401.00#low=399.00#lastClose=398.00#lastSettle=398.50#",
                  last);
    text += buf;
    for (int level = 1; level <= 5; ++level) {
        std::snprintf(buf, sizeof buf, "bid%d=%.2f#bidLot%d=%d#ask%d=%.2f#askLot%d=%d#", level, last - level * 0.01,
                      level, 10 * level, level, last + level * 0.01, level, 12 * level);
        text += buf;
    }
    text += "volume=12000#weight=12000000#turnOver=4800000000#posi=150000#average=400.12#highLimit=430#lowLimit=370#";
    return text;
}

std::string ZipText(int n)
{
    const unsigned last = 400000 + (n % 50) * 10;
    std::string bytes = Item(5, last) + Item(2, 399500) + Item(3, 401000) + Item(4, 399000) + Item(1, 398000) +
                        Item(0, 398500) + Item(36, n * 1000) + Item(37, 93000 + n % 60);
    for (int level = 0; level < 5; ++level) {
        bytes += Item(8 + 2 * level, last - (level + 1) * 10) + Item(9 + 2 * level, 10000 * (level + 1));
        bytes += Item(18 + 2 * level, last + (level + 1) * 10) + Item(19 + 2 * level, 12000 * (level + 1));
    }
    bytes += Item(28, 12000000) + Item(34, 4000000000u) + Item(35, 400120) + Item(30, 430000) + Item(31, 370000);
    return "#ApiName=onRecvDeferQuotation#instID=" + InstId(n % kInstruments) + "#sZipBuff=" + Base64(bytes) + "#";
}

std::vector<std::string> Stream(bool zip)
{
    std::vector<std::string> texts;
    for (int n = 0; n < kStream; ++n)
        texts.push_back(zip ? ZipText(n) : NamedText(n));
    return texts;
}

std::vector<CBroadcastPacket> Decoded(const std::vector<std::string>& texts)
{
    std::vector<CBroadcastPacket> packets(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        packets[i].FromText(texts[i], "#", "=");
    return packets;
}

// Held positions re-priced by every quotation of their instrument: a few
// long and short lots each, their floating profit summed.
struct Position
{
    double openPrice;
    int lots;
    bool isLong;
};
std::vector<std::vector<Position>> g_positions;
double g_floating = 0;

void Reprice(const QtCommon& quote, const QuoteTick&)
{
    const std::string& id = quote.ins.prodCode;
    const int index = std::atoi(id.c_str() + 7); // after "Au(T+D)"
    if (index < 0 || index >= static_cast<int>(g_positions.size()))
        return;
    double sum = 0;
    for (const Position& p : g_positions[index])
        sum += (quote.last - p.openPrice) * p.lots * 1000 * (p.isLong ? 1 : -1);
    g_floating = sum;
}

struct Repricing : RefDataSessionServices
{
    void RepricePositions(const QtCommon& quote, const QuoteTick& tick) override { Reprice(quote, tick); }
} g_repricing;

void DecodePacket(benchmark::State& state)
{
    const std::vector<std::string> texts = Stream(state.range(0) != 0);
    size_t i = 0;
    for (auto _ : state) {
        CBroadcastPacket packet;
        packet.FromText(texts[i++ % texts.size()], "#", "=");
        benchmark::DoNotOptimize(packet);
    }
    state.SetItemsProcessed(state.iterations());
}

// The decoders alone: the packet's fields into a record (the compact form
// includes its Base64 and item expansion).
void DecodeRecord(benchmark::State& state)
{
    const bool zip = state.range(0) != 0;
    const std::vector<CBroadcastPacket> packets = Decoded(Stream(zip));
    size_t i = 0;
    for (auto _ : state) {
        QtCommon record;
        const CBroadcastPacket& packet = packets[i++ % packets.size()];
        if (zip)
            CQuotationStore::DecodeZipQuotation(record, packet);
        else
            CQuotationStore::DecodeQuotation(record, packet);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole store step: decode into the stored record, copy it, re-price,
// pre-orders, bus 5.
void ApplyQuotation(benchmark::State& state)
{
    const std::vector<CBroadcastPacket> packets = Decoded(Stream(state.range(0) != 0));
    CQuotationStore& store = CQuotationStore::GetInstance();
    store.ClearAll();
    const int positionsPerInst = static_cast<int>(state.range(1));
    g_positions.assign(kInstruments, {});
    for (auto& list : g_positions)
        for (int p = 0; p < positionsPerInst; ++p)
            list.push_back(Position{398 + p * 0.1, 1 + p % 3, p % 2 == 0});
    RefDataSessionServices::Install(positionsPerInst > 0 ? &g_repricing : nullptr);
    // The store must hold what the decoder alone makes of the same packet.
    store.OnQuotation(packets[0]);
    QtCommon stored{InsInfo(InstId(0))};
    QtCommon alone;
    if (state.range(0) != 0)
        CQuotationStore::DecodeZipQuotation(alone, packets[0]);
    else
        CQuotationStore::DecodeQuotation(alone, packets[0]);
    if (!store.FindQuote(stored) || stored.last != alone.last || stored.ask[4].lot != alone.ask[4].lot) {
        state.SkipWithError("stored quotation differs from the decoded one");
        return;
    }
    size_t i = 0;
    for (auto _ : state)
        store.OnQuotation(packets[i++ % packets.size()]);
    RefDataSessionServices::Install(nullptr);
    benchmark::DoNotOptimize(g_floating);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Argument: 0 named fields, 1 compact form.
BENCHMARK(DecodePacket)->ArgName("zip")->Arg(0)->Arg(1);
BENCHMARK(DecodeRecord)->ArgName("zip")->Arg(0)->Arg(1);
// Arguments: form, positions held per instrument.
BENCHMARK(ApplyQuotation)->ArgNames({"zip", "positions"})->ArgsProduct({{0, 1}, {0, 10}});

BENCHMARK_MAIN();
