/*
 * Registers the benchmark groups first, so that the library can then select and run them by its
 * command-line flags.
 */
#include <benchmark/benchmark.h>

void RegisterRecordSetBenchmarks();
void RegisterRecordListBenchmarks();
void RegisterPledgeQueryBenchmarks();
void RegisterRecordCollisionBenchmarks();
void RegisterOrderFlowBenchmarks();

int main(int argc, char** argv)
{
    // Registering already builds the list and collision texts, even for a filtered run.
    RegisterRecordSetBenchmarks();
    RegisterRecordListBenchmarks();
    RegisterPledgeQueryBenchmarks();
    RegisterRecordCollisionBenchmarks();
    RegisterOrderFlowBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
