// The RFQ quotation store's intake of one broadcast already split into its
// fields: a standard quotation (the compact "sZipBuff" form: Base64 and item
// decoding, then store, copy and publish bus 86 to two subscribers that copy
// the record, as the board and the ticket do), beside the ordinary quotation
// store on a compact quotation of the same size (bus 5, two subscribers);
// and a non-standard book change (bus 88). Goal: 50,000 standard quotations
// a second on one core (20 µs each), at most twice the ordinary store's cost.

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/QtCommon.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

constexpr int kLines = 30;
constexpr int kStream = 300;

std::string Base64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

// One compact item with a four-byte value (header low bits 1).
std::string Item(int id, unsigned value)
{
    return {static_cast<char>((id << 2) | 1), static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xff),
            static_cast<char>((value >> 8) & 0xff), static_cast<char>(value & 0xff)};
}

// A full standard RFQ quotation: day prices, ten levels a side, statistics.
CBroadcastPacket StdPacket(int n)
{
    const unsigned last = 450000 + (n % 50) * 10;
    std::string bytes = Item(0, last) + Item(1, 449500) + Item(2, 451000) + Item(3, 449000);
    for (int level = 0; level < 10; ++level)
        bytes += Item(4 + level, last - (level + 1) * 10) + Item(14 + level, last + (level + 1) * 10) +
                 Item(24 + level, 5000 * (level + 1)) + Item(34 + level, 7000 * (level + 1));
    bytes += Item(44, 150000) + Item(45, 12000) + Item(46, 1000000) + Item(47, 480000000) + Item(50, 449000);
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvRfqQuotationStd");
    p.SetString("instID", "Au99.99_RFQ" + std::to_string(n % kLines));
    p.SetString("instNo", std::to_string(1000 + n % kLines));
    p.SetString("dueDate", "20240109");
    p.SetString("farDueDate", " ");
    p.SetString("ternorName", "SPOT");
    p.SetString("farTernorName", " ");
    p.SetString("tradeType", "s");
    p.SetString("quoteDate", "20240105");
    p.SetString("quoteTime", "093000");
    p.SetString("sequenceNo", std::to_string(n));
    p.SetString("sZipBuff", Base64(bytes));
    return p;
}

// An ordinary deferred quotation in the compact form with about as many
// items (its field table has fewer levels: the same byte count is reached
// with the statistics items).
CBroadcastPacket OrdinaryPacket(int n)
{
    const unsigned last = 400000 + (n % 50) * 10;
    std::string bytes = Item(5, last) + Item(2, 399500) + Item(3, 401000) + Item(4, 399000) + Item(1, 398000) +
                        Item(0, 398500) + Item(36, n * 1000) + Item(37, 93000 + n % 60);
    for (int level = 0; level < 5; ++level) {
        bytes += Item(8 + 2 * level, last - (level + 1) * 10) + Item(9 + 2 * level, 10000 * (level + 1));
        bytes += Item(18 + 2 * level, last + (level + 1) * 10) + Item(19 + 2 * level, 12000 * (level + 1));
    }
    bytes += Item(28, 12000000) + Item(34, 4000000000u) + Item(35, 400120) + Item(30, 430000) + Item(31, 370000);
    while (bytes.size() < 53 * 5)
        bytes += Item(59, 20240105);
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvDeferQuotation");
    p.SetString("instID", "Au(T+D)" + std::to_string(n % kLines));
    p.SetString("sZipBuff", Base64(bytes));
    return p;
}

CBroadcastPacket UnStdPacket(int n)
{
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvRfqQuotationUnStd");
    p.SetString("instID", "Au99.99_RFQ" + std::to_string(n % kLines));
    p.SetString("instNo", std::to_string(1000 + n % kLines));
    p.SetString("dueDate", "20240215");
    p.SetString("tradeType", "f");
    p.SetString("buyOrSell", n % 2 ? "b" : "s");
    p.SetString("price", std::to_string(450 + (n % 20) * 0.05));
    p.SetString("quantity", std::to_string(n % 7));
    p.SetString("quoteTime", "093000");
    return p;
}

// A subscriber that keeps a copy of what it receives, as the widgets do
// before they post to the GUI thread.
template <typename Record>
struct Copier : CSubscriberBase
{
    explicit Copier(int id) : m_id(id) { CMessageBus::Instance().Subscribe(id, this); }
    ~Copier() { CMessageBus::Instance().Unsubscribe(m_id, this); }
    void OnMessage(int, WPARAM w, LPARAM, int) override { last = *reinterpret_cast<const Record*>(w); }
    int m_id;
    Record last;
};

void RfqStdQuotation(benchmark::State& state)
{
    std::vector<CBroadcastPacket> packets;
    for (int n = 0; n < kStream; ++n)
        packets.push_back(StdPacket(n));
    Copier<RfqStdQuote> board(RfqBusMsg::kStdQuote);
    Copier<RfqStdQuote> ticket(RfqBusMsg::kStdQuote);
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    store.OnRecvStdQuotation(packets[0]);
    if (board.last.ask[9].lots != 70 || board.last.bid[9].price != 449.9) {
        state.SkipWithError("decoded quotation differs from the packet");
        return;
    }
    size_t i = 0;
    for (auto _ : state)
        store.OnRecvStdQuotation(packets[i++ % packets.size()]);
    state.SetItemsProcessed(state.iterations());
}

void OrdinaryQuotation(benchmark::State& state)
{
    std::vector<CBroadcastPacket> packets;
    for (int n = 0; n < kStream; ++n)
        packets.push_back(OrdinaryPacket(n));
    Copier<QtCommon> board(5);
    Copier<QtCommon> other(5);
    CQuotationStore& store = CQuotationStore::GetInstance();
    store.ClearAll();
    size_t i = 0;
    for (auto _ : state)
        store.OnQuotation(packets[i++ % packets.size()]);
    state.SetItemsProcessed(state.iterations());
}

void RfqBookChange(benchmark::State& state)
{
    std::vector<CBroadcastPacket> packets;
    for (int n = 0; n < kStream; ++n)
        packets.push_back(UnStdPacket(n));
    Copier<RfqUnStdQuote> board(RfqBusMsg::kUnStdQuote);
    Copier<RfqUnStdQuote> ticket(RfqBusMsg::kUnStdQuote);
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    int seq = 1;
    for (auto _ : state) {
        CBroadcastPacket& p = packets[seq % packets.size()];
        p.SetString("sequenceNo", std::to_string(seq++));  // every change is newer
        store.OnRecvUnStdQuotation(p);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(RfqStdQuotation);
BENCHMARK(OrdinaryQuotation);
BENCHMARK(RfqBookChange);


