// The shipped levels' game frames timed back to back as the browser's build times
// them (apps/common/LevelFrames.h): the native side of scripts/bench-web.sh's
// browser-over-native figures.
//   BM_LevelFrames/level:L   one level; Time is a frame (the replayed span over its
//                            frames), counters frames and won
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/common/LevelFrames.h"
#include "apps/common/PlayerOptions.h"
#include "bench/BenchMain.h"

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_LevelFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const app::LevelFrames timed = app::TimeLevelFrames(app::DefaultContentDirectory(), level, Now);
    if (!timed.error.empty()) {
        state.SkipWithError(timed.error.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(timed.seconds / static_cast<double>(timed.frames));
    state.counters["frames"] = static_cast<double>(timed.frames);
    state.counters["won"] = timed.won ? 1 : 0;
}

BENCHMARK(BM_LevelFrames)
    ->ArgName("level")
    ->DenseRange(0, 19)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
