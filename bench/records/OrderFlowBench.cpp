// The fixing-price order flow query ("F407") read by the auction store
// (`CFPAgInfoMgr::LoadOrderFlow`) through the client's request path, the
// library replaced by the tests' fake handler: a million one-item rows
// ("a｜∧", 7 bytes each, none of the instrument) and 50,000 full rows of the
// instrument (each kept as an order, which is what the store is for). In the
// same run: the list alone read one row at a time, and the anchor, the list
// with every row kept as a list of its own, as the store read it before.
//
// Counters: `answer_bytes`; `peak_per_answer`, the highest heap while the
// query runs over the answer's text (the answer, its pair text, the list);
// `held_per_answer`, what the store holds after it; `orders`.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "HeapCount.h"
#include "client/comm/CAlmList.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "tests/client/comm/FakeCommHandler.h"

namespace {

constexpr const char* kItem = "\xEF\xBD\x9C";
constexpr const char* kRow = "\xE2\x88\xA7";
constexpr const char* kProd = "Ag(T+D)";

struct FlowCase
{
    const char* label;
    std::string list;
    size_t orders;
};

const std::vector<FlowCase>& Cases()
{
    static const std::vector<FlowCase> cases = [] {
        std::vector<FlowCase> all;
        std::string tiny;
        for (int i = 0; i < 1000000; ++i)
            tiny.append("a").append(kItem).append(kRow);
        all.push_back({"one_item_rows_1m", std::move(tiny), 0});
        std::string full;
        constexpr int kOrders = 50000;
        for (int i = 0; i < kOrders; ++i) {
            const std::string items[] = {"20230105", "O" + std::to_string(i), "L" + std::to_string(i), kProd, "1", "1",
                                         "b", "5700", "10", "", "", "0", "T1", "10:01:02", "", "", "", "", "1", "1",
                                         "0016"};
            for (const std::string& item : items)
                full.append(item).append(kItem);
            full += kRow;
        }
        all.push_back({"order_rows_50000", std::move(full), kOrders});
        return all;
    }();
    return cases;
}

std::string AnswerOf(const FlowCase& c) { return "#rsp_msg=ok#oper_flag=1#htm_orderInfoData=" + c.list + "#"; }

void BM_OrderFlowLoad(benchmark::State& state, const FlowCase* c)
{
    FakeCommHandler comm;
    const std::string answer = AnswerOf(*c);
    comm.answers["F407"] = {0, "00000000", answer};
    comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=1000000001#member_id=0016#"};
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.Clear();
    session.SetLoginUserId("1000000001");
    session.SetSession("S0123456789", "key");
    session.GetCustMemberId();
    size_t read = c->orders;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = bench::LiveHeapBytes();
        bench::ResetPeakHeap();
        {
            CFPAgInfoMgr store;
            store.SetCurGameId("1");
            store.SetCurProdCode(kProd);
            state.ResumeTiming();
            store.ReloadOrders();
            state.PauseTiming();
            CFPAgInfoMgr::OrderMap orders;
            if (c->orders > 0)
                store.GetOrders(orders);
            state.counters["held_per_answer"] =
                static_cast<double>(bench::LiveHeapBytes() - before) / static_cast<double>(answer.size());
            state.counters["orders"] = static_cast<double>(orders.size());
            read = orders.size();
        }
        state.counters["peak_per_answer"] =
            static_cast<double>(bench::PeakHeapBytes() - before) / static_cast<double>(answer.size());
        state.ResumeTiming();
    }
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
    session.Clear();
    if (read != c->orders)
        state.SkipWithError("the orders of the instrument were not all read");
}

// The list read as the store now reads it, one row at a time: `held_per_text`
// the list itself, `peak_per_text` the list and the row being read.
void BM_ListReadEveryRow(benchmark::State& state, const FlowCase* c)
{
    for (auto _ : state) {
        const size_t before = bench::LiveHeapBytes();
        bench::ResetPeakHeap();
        CAlmList list(c->list, 0);
        const size_t held = bench::LiveHeapBytes() - before;
        size_t items = 0;
        for (size_t pos = 0; pos < list.Count(); ++pos)
            items += list.GetChild(pos).Count();
        state.counters["held_per_text"] = static_cast<double>(held) / static_cast<double>(c->list.size());
        state.counters["peak_per_text"] =
            static_cast<double>(bench::PeakHeapBytes() - before) / static_cast<double>(c->list.size());
        benchmark::DoNotOptimize(items);
    }
    state.counters["text_bytes"] = static_cast<double>(c->list.size());
}

// Anchor: the list and every row kept as a list of its own.
void BM_ListKeepEveryRow(benchmark::State& state, const FlowCase* c)
{
    for (auto _ : state) {
        const size_t before = bench::LiveHeapBytes();
        CAlmList list(c->list, 0);
        std::vector<CAlmList> rows;
        for (size_t pos = 0; pos < list.Count(); ++pos) {
            CAlmList row = list.GetChild(pos);
            if (row.Count() > 0)
                rows.push_back(std::move(row));
        }
        state.counters["held_per_text"] =
            static_cast<double>(bench::LiveHeapBytes() - before) / static_cast<double>(c->list.size());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["text_bytes"] = static_cast<double>(c->list.size());
}

} // namespace

void RegisterOrderFlowBenchmarks()
{
    for (const FlowCase& c : Cases()) {
        benchmark::RegisterBenchmark((std::string("BM_OrderFlowLoad/") + c.label).c_str(), BM_OrderFlowLoad, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_ListReadEveryRow/") + c.label).c_str(), BM_ListReadEveryRow,
                                     &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_ListKeepEveryRow/") + c.label).c_str(), BM_ListKeepEveryRow,
                                     &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}
