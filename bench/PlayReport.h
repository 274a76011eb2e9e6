// Puts PlayFigures into a benchmark's row: the game frame's mean time as the row's
// (manual) time and the rest as counters (LevelsBench.cpp lists them).
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlayMeter.h"

namespace bench {

void Report(benchmark::State& state, const PlayFigures& figures);
PlayFigures Sum(const std::vector<PlayFigures>& figures);
// Stops the program when Bullet's steps were not seen (BulletStepClock.h).
void RequireBulletSteps(const PlayFigures& figures);

}  // namespace bench
