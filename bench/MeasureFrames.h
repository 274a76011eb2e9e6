// The measuring loop every frame benchmark shares: `warmFrames` frames first (so
// pools, stores and lists reach their steady size), then one frame per benchmark
// iteration, reporting heap allocations per measured frame as "allocs_per_frame".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCounter.h"

namespace bench {

template <class Frame>
void MeasureFrames(benchmark::State& state, int warmFrames, Frame frame) {
    for (int i = 0; i < warmFrames; ++i)
        frame();
    const std::uint64_t before = AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames == 0 ? 0.0
                    : static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}

}  // namespace bench
