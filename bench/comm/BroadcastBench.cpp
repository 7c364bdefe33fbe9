// The client's side of a broadcast, from the library's callback to the store:
// the callback converts and queues, the receiver thread decodes, dispatches by
// name and the handler updates the quotation store or the order book. Each
// message carries its number, so the subscriber at the end of the road can
// tell how long that message took since the callback was entered.
//
// Reported: messages per second (items_per_second), and the latency from the
// callback's entry to the store's bus message in microseconds (median and 99th
// percentile), and for the callback alone its own duration.

#include <benchmark/benchmark.h>

#include "client/comm/BrcHandler.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/OrderInfo.h"
#include "client/refdata/QtCommon.h"
#include "client/session/COrderHandler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBatch = 20000;
const char* const kInstruments[] = {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"};

// Counts the store's messages and the latency of each, found by its number.
class EndOfRoad : public CSubscriberBase
{
public:
    EndOfRoad()
    {
        CMessageBus::Instance().Subscribe(BusMsgId::kQuotation, this);
        CMessageBus::Instance().Subscribe(BusMsgId::kOrder, this);
    }
    ~EndOfRoad() { CMessageBus::Instance().UnsubscribeAll(this); }

    void Arm(std::vector<Clock::time_point>* sent, std::vector<double>* latencies)
    {
        m_sent = sent;
        m_latencies = latencies;
        m_done = 0;
    }
    void OnMessage(int msgId, WPARAM w, LPARAM, int) override
    {
        int index = -1;
        if (msgId == BusMsgId::kQuotation)
            index = reinterpret_cast<const QtCommon*>(w)->sequenceNo;
        else
            index = std::atoi(reinterpret_cast<const OrderInfo*>(w)->applyTime.c_str());
        const auto now = Clock::now();
        if (m_sent && index >= 0 && index < static_cast<int>(m_sent->size()))
            (*m_latencies)[index] = std::chrono::duration<double, std::micro>(now - (*m_sent)[index]).count();
        m_done.fetch_add(1, std::memory_order_release);
    }
    void WaitFor(int n) const
    {
        while (m_done.load(std::memory_order_acquire) < n)
            std::this_thread::yield();
    }

private:
    std::vector<Clock::time_point>* m_sent = nullptr;
    std::vector<double>* m_latencies = nullptr;
    std::atomic<int> m_done{0};
};

std::string QuotationText(int index)
{
    CBroadcastPacket p;
    const double last = 450 + (index % 100) * 0.01;
    p.SetString("ApiName", "onRecvDeferQuotation");
    p.SetString("instID", kInstruments[index % 4]);
    p.SetInt("sequenceNo", index);
    p.SetString("quoteDate", "20261217");
    p.SetString("quoteTime", "093015");
    p.SetDouble("last", last);
    p.SetDouble("open", 449.5);
    p.SetDouble("high", 452.0);
    p.SetDouble("low", 449.0);
    p.SetDouble("lastSettle", 449.6);
    p.SetDouble("lastClose", 449.6);
    for (int level = 1; level <= 5; ++level) {
        p.SetDouble("bid" + std::to_string(level), last - 0.01 * level);
        p.SetInt("bidLot" + std::to_string(level), 10 + level);
        p.SetDouble("ask" + std::to_string(level), last + 0.01 * level);
        p.SetInt("askLot" + std::to_string(level), 20 + level);
    }
    p.SetInt("volume", 35600);
    p.SetDouble("turnOver", 16100000.5);
    p.SetDouble("average", 450.8);
    return p.Encode();
}

std::string OrderReturnText(int index)
{
    CBroadcastPacket p;
    p.SetString("ApiName", "onRecvRtnDeferOrder");
    p.SetString("instID", kInstruments[1 + index % 3]);
    p.SetString("localOrderNo", "B" + std::to_string(index % 200));
    p.SetString("orderNo", "9" + std::to_string(100000 + index % 200));
    p.SetString("buyOrSell", index % 2 ? "b" : "s");
    p.SetString("offSetFlag", "0");
    p.SetString("price", "451.80");
    p.SetString("amount", "2");
    p.SetString("remainAmount", "2");
    p.SetString("status", "o");
    p.SetString("applyTime", std::to_string(index));
    p.SetString("RspCode", "RSP000000");
    return p.Encode();
}

double Percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// Throughput: a burst of messages through the callback, timed until the last
// one has reached its store.
void RunStream(benchmark::State& state, std::string (*make)(int))
{
    std::vector<std::string> texts;
    texts.reserve(kBatch);
    for (int i = 0; i < kBatch; ++i)
        texts.push_back(make(i));
    CBroadcastReciver& receiver = CBroadcastReciver::Instance();
    receiver.Start();
    EndOfRoad end;
    std::vector<Clock::time_point> sent(kBatch);
    std::vector<double> latencies(kBatch, 0.0);
    for (auto _ : state) {
        COrderHandler::Instance().Clear();
        end.Arm(&sent, &latencies);
        for (int i = 0; i < kBatch; ++i)
            OnApiBroadcast(texts[i].c_str(), static_cast<int>(texts[i].size()), "bench");
        end.WaitFor(kBatch);
    }
    receiver.StopAndJoin();
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_msg"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Latency: one message at a time, from the callback's entry until its store
// has published it, so no message waits behind another. It includes waking the
// receiver thread, which a busy stream does not pay; a handler that publishes
// before its last steps (order returns) can find the next message already
// queued and seem faster.
void RunPaced(benchmark::State& state, std::string (*make)(int))
{
    constexpr int kCount = 2000;
    std::vector<std::string> texts;
    for (int i = 0; i < kCount; ++i)
        texts.push_back(make(i));
    CBroadcastReciver& receiver = CBroadcastReciver::Instance();
    receiver.Start();
    EndOfRoad end;
    std::vector<Clock::time_point> sent(kCount);
    std::vector<double> latencies(kCount, 0.0);
    std::vector<double> all;
    for (auto _ : state) {
        COrderHandler::Instance().Clear();
        end.Arm(&sent, &latencies);
        for (int i = 0; i < kCount; ++i) {
            sent[i] = Clock::now();
            OnApiBroadcast(texts[i].c_str(), static_cast<int>(texts[i].size()), "bench");
            end.WaitFor(i + 1);
        }
        all.insert(all.end(), latencies.begin(), latencies.end());
    }
    receiver.StopAndJoin();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["latency_median_us"] = Percentile(all, 0.5);
    state.counters["latency_p99_us"] = Percentile(all, 0.99);
}

// Deferred quotations, named fields, four instruments in turn.
void BM_QuotationStream(benchmark::State& state)
{
    RunStream(state, &QuotationText);
}
BENCHMARK(BM_QuotationStream)->Unit(benchmark::kMillisecond)->UseRealTime();

// Order returns of 200 open deferred orders, merged into the order book.
void BM_OrderReturnStream(benchmark::State& state)
{
    RunStream(state, &OrderReturnText);
}
BENCHMARK(BM_OrderReturnStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuotationLatency(benchmark::State& state)
{
    RunPaced(state, &QuotationText);
}
BENCHMARK(BM_QuotationLatency)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OrderReturnLatency(benchmark::State& state)
{
    RunPaced(state, &OrderReturnText);
}
BENCHMARK(BM_OrderReturnLatency)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding, dispatch and the store update alone, on the calling thread: the
// capacity of one core running the receiver.
void BM_DispatchOnOneCore(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i)
        texts.push_back(QuotationText(i));
    size_t i = 0;
    for (auto _ : state)
        BrcHandler::OnRevPacket(texts[i++ % texts.size()]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchOnOneCore);

// The callback alone, on the library's thread: its duration per call.
void BM_CallbackDuration(benchmark::State& state)
{
    const std::string text = QuotationText(1);
    CBroadcastReciver& receiver = CBroadcastReciver::Instance();
    receiver.SetDispatcher([](CBroadcastPacket&) {});
    receiver.Start();
    std::vector<double> durations;
    durations.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = Clock::now();
        OnApiBroadcast(text.c_str(), static_cast<int>(text.size()), "bench");
        durations.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (durations.size() % 4096 == 0) {
            // Let the receiver drain so the queue does not grow without bound.
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state.ResumeTiming();
        }
    }
    receiver.StopAndJoin();
    receiver.SetDispatcher(nullptr);
    state.counters["callback_median_us"] = Percentile(durations, 0.5);
    state.counters["callback_p99_us"] = Percentile(durations, 0.99);
}
BENCHMARK(BM_CallbackDuration);

} // namespace

BENCHMARK_MAIN();
