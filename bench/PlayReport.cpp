/*
 * Turns summed figures of play into the counters of one benchmark row. The play has been measured
 * beforehand, so the benchmark loop only hands over the mean game frame as its time. Counters
 * ending in _us are means in microseconds, while frames, steps, sweeps and allocations are totals
 * over the play. Sum joins several keys into one set of figures first, and RequireBulletSteps ends
 * the process when the step timing saw nothing.
 */
#include "bench/PlayReport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {
namespace {

// The endings of the counter names, as in allocs_swap; they must differ, or one cause would
// overwrite another's counters.
const char* CauseKey(Cause cause) {
    switch (cause) {
        case Cause::LevelSwap:
            return "swap";
        case Cause::LevelStartOrEnd:
            return "start_end";
        case Cause::WallBreak:
            return "break";
        case Cause::Pickup:
            return "pickup";
        case Cause::SoundCopy:
            return "sound";
        case Cause::Other:
            return "other";
    }
    return "?";
}

}  // namespace

void Report(benchmark::State& state, const PlayFigures& f) {
    // With no frames the divisor is 1, so the means come out as 0 and not as NaN.
    const double frames = f.frames > 0 ? static_cast<double>(f.frames) : 1.0;
    // Takes effect for benchmarks registered with UseManualTime. 600 frames that took 0.3 s report
    // 0.0005 s, whatever the number of iterations.
    for (auto _ : state)
        state.SetIterationTime(f.frameSeconds / frames);
    state.counters["frames"] = static_cast<double>(f.frames);
    state.counters["bullet_us"] = f.bulletSeconds / frames * 1e6;
    state.counters["frame_over_bullet"] = f.FrameOverBullet();
    state.counters["sweep_us"] = f.sweepSeconds / frames * 1e6;
    state.counters["sweeps"] = static_cast<double>(f.sweeps);
    state.counters["autoplayer_us"] = f.inputSeconds / frames * 1e6;
    state.counters["record_us"] = f.recordSeconds / frames * 1e6;
    state.counters["sim_x_realtime"] = f.SpeedOverRealTime();
    state.counters["steps"] = static_cast<double>(f.bulletSteps);
    for (std::size_t i = 0; i < kCauses; ++i) {
        const std::string key = CauseKey(static_cast<Cause>(i));
        state.counters["allocs_" + key] = static_cast<double>(f.allocationsBy[i]);
        state.counters["frames_" + key] = static_cast<double>(f.framesBy[i]);
        state.counters["allocating_frames_" + key] = static_cast<double>(f.allocatingFramesBy[i]);
    }
    state.counters["bullet_allocs"] = static_cast<double>(f.bulletAllocations);
    // Without samples these counters are left out of the row, which also avoids dividing by zero
    // steps.
    if (f.floor.samples > 0) {
        state.counters["floor_samples"] = static_cast<double>(f.floor.samples);
        state.counters["floor_step_us"] =
            f.floor.floorSeconds / static_cast<double>(f.floor.steps) * 1e6;
        // Divided by steps, not samples, because one frame can hold several physics steps.
        state.counters["sampled_step_us"] =
            f.floor.inFrameSeconds / static_cast<double>(f.floor.inFrameSteps) * 1e6;
        state.counters["step_over_floor"] = f.floor.InFrameOverFloor();
    }
    state.counters["tool_allocs"] = static_cast<double>(f.toolAllocations);
}

PlayFigures Sum(const std::vector<PlayFigures>& figures) {
    PlayFigures total;
    for (const PlayFigures& f : figures)
        total += f;
    return total;
}

// Without this check a missing step clock would pass as a plausible row, with bullet_us and
// frame_over_bullet at 0. Figures without frames are let through, as they have no steps to show.
void RequireBulletSteps(const PlayFigures& figures) {
    if (figures.frames > 0 && figures.bulletSteps == 0) {
        std::fprintf(stderr,
                     "no Bullet step was timed: the binary is not linked with the wrap of "
                     "stepSimulation, or the engine no longer calls it directly "
                     "(bench/BulletStepClock.h)\n");
        std::exit(1);
    }
}

}  // namespace bench
