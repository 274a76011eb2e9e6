/*
 * Runs the registered benchmarks only once the allocation counter has proved itself, and returns 1
 * if that check or the arguments fail.
 */
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/AllocationCounter.h"

namespace bench {

int RunBenchmarks(int argc, char** argv) {
    std::string error;
    if (!CheckAllocationCounter(error)) {
        std::fprintf(stderr, "allocation counter: %s\n", error.c_str());
        return 1;
    }
    // Handled before Google Benchmark parses the arguments, which would reject this flag as
    // unrecognised.
    if (argc == 2 && std::strcmp(argv[1], "--check-allocation-counter") == 0) {
        std::printf("allocation counter: every path counted, Bullet's allocator included\n");
        return 0;
    }
    // Initialize removes the flags it knows from argv and lowers argc, so whatever remains is
    // reported as an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
