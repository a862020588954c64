// The benchmark programs' main: Google Benchmark's own, with the shared
// fixtures destroyed after the run and before the program's statics go.
#include "bench_fixture.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    BenchSupport::ReleaseFixtures();
    benchmark::Shutdown();
    return 0;
}
