// The wide table of empty rows as the answer of a pledge flow query
// ("5034") through the client's own request path: the typed request of the
// communication core, the answer's pair text decoded, the record set read
// from its field and handed back to the caller. Only the library is replaced
// (the fake handler of the tests answers at once).

#include <benchmark/benchmark.h>

#include <string>

#include "HeapCount.h"
#include "RecordCorpus.h"
#include "client/comm/RecordSetAnswer.h"
#include "client/storage/ImpawnRequestApi.h"
#include "tests/client/comm/FakeCommHandler.h"

namespace {

void BM_PledgeFlowQueryWide(benchmark::State& state)
{
    const bench::Table table = bench::MakeTable(bench::WideShape());
    const std::string answer = "#rsp_msg=ok#oper_flag=1#htm_impawn_flow_detail=" + bench::RecordSetText(table) + "#";
    FakeCommHandler comm;
    comm.answers["5034"] = {0, "00000000", answer};
    {
        const size_t before = bench::LiveHeapBytes();
        bench::ResetPeakHeap();
        RecordSetAnswer rows;
        Req5034 request;
        ImpawnRequestApi::Instance().QueryImpawnFlow(rows, request, "查询质押流水信息", CommHandlerBase::kNotifyNever);
        state.counters["peak_bytes"] = static_cast<double>(bench::PeakHeapBytes() - before);
        if (rows.records.RowCount() != table.rows.size()) {
            state.SkipWithError("the answer's rows were not read");
            return;
        }
    }
    for (auto _ : state) {
        RecordSetAnswer rows;
        Req5034 request;
        ImpawnRequestApi::Instance().QueryImpawnFlow(rows, request, "查询质押流水信息", CommHandlerBase::kNotifyNever);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
}

} // namespace

void RegisterPledgeQueryBenchmarks()
{
    benchmark::RegisterBenchmark("BM_PledgeFlowQuery/wide1500x1700", BM_PledgeFlowQueryWide)
        ->Unit(benchmark::kMillisecond);
}
