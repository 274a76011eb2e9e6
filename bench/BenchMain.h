// The main of every benchmark binary: the allocation counter's self-check first
// (AllocationCounter.h; the binary stops with the paths it did not see), then
// Google Benchmark with the arguments. `--check-allocation-counter` as the only
// argument runs the check alone and says what it saw (the test suite runs it).
#pragma once

namespace bench {
int RunBenchmarks(int argc, char** argv);
}

#define RUNNER_BENCHMARK_MAIN()                  \
    int main(int argc, char** argv) {            \
        return bench::RunBenchmarks(argc, argv); \
    }
