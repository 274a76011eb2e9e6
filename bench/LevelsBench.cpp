// The twenty shipped levels played as `runner-sim --autoplay --levels 0-19` plays
// them: the same session (shipped content, fresh saves in memory, seed 1, a
// 1080 x 1920 screen, 1/60 s frames, particles not simulated, as without a
// drawing backend) and the same level check (LevelCheck.h: the autoplayer with
// its finger, the pointer, contacts and loose bodies, retries, the recorder),
// measured frame by frame (PlayMeter.h) with Bullet's world steps timed inside
// the same frames (BulletStepClock.h). One row per level and one for all:
//   Time                 the game frame, per frame (manual time)
//   frame_over_bullet    the game frames' time over the Bullet steps they ran
//   bullet_us            Bullet's steps per frame: the physics floor of this world
//   sweep_us, sweeps     the swept moves of placed bodies (the character's), per
//                        frame, and their number: engine work within the frame
//   autoplayer_us, record_us   the simulator's own parts, per frame
//   sim_x_realtime       game seconds over the simulator's seconds (one thread)
//   allocs_<cause>       heap allocations of the game frames of each cause
//                        (FrameCauses.h); allocs_other should be 0
//   frames_<cause>       the frames of each cause
//   tool_allocs          the autoplayer's and the recorder's (not the game's)
// Then the same session plays a second round of twenty levels, as
// `runner-sim --autoplay --levels 0-39` goes on after the last one (the game
// draws levels beyond the twentieth at random from the twenty), one row for all
// of it: what a session allocates once every level has been played, its pools
// grown to their size. `--runs N` (before the benchmark flags) plays all of it
// N times, each in a session of its own, and sums; then one more session samples
// the physics floor (BareFloor.h) every kFloorEvery frames that stepped, for
// the counters floor_step_us, sampled_step_us (the in-frame steps of the same
// frames) and step_over_floor, unless `--no-floor`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/headless/LevelCheck.h"
#include "bench/BenchMain.h"
#include "bench/PlayReport.h"
#include "engine/platform/Device.h"
#include "game/PlayerStats/PlayerStatistics.h"

namespace {

constexpr int kLevels = 20;
int g_runs = 1;
bool g_floor = true;

constexpr int kFloorEvery = 7;  // frames that stepped, between floor samples

struct Played {
    std::vector<bench::PlayFigures> levels;  // the first round's, one per level
    bench::PlayFigures secondRound;
    int won = 0;  // levels won in the first round
    int wonSecond = 0;
    // The whole session (the content loaded, both rounds played) and its Bullet steps.
    double sessionSeconds = 0.0;
    double sessionBulletSeconds = 0.0;
};

using Clock = std::chrono::steady_clock;

// One session of forty levels; with `floor`, the floor is sampled (and only the
// floor figures of that session are meant to be kept).
Played PlayOnce(bool floor) {
    const Clock::time_point start = Clock::now();
    const bench::BulletSteps bulletBefore = bench::BulletStepTotals();
    app::GameSession session;
    engine::Device::Set(engine::DeviceType::Desktop, "headless simulator", "runner-sim");
    app::SessionOptions options;
    options.contentDir = app::DefaultContentDirectory();
    options.startLevel = 0;
    std::vector<std::string> errors;
    bench::PlayMeter meter(1.f / 60.f, [] {
        return std::min(TELO::PlayerStats::PlayerStatistics::Level(), 2 * kLevels - 1);
    });
    if (!session.Start(options, errors)) {
        std::fprintf(stderr, "the shipped scene did not start: %s\n",
                     errors.empty() ? "?" : errors.front().c_str());
        std::exit(1);
    }
    if (floor)
        meter.SampleFloor(session.GetScene(), session.GetScene().Settings().fixedStep, kFloorEvery);
    app::LevelCheckOptions check;
    check.firstLevel = 0;
    check.lastLevel = 2 * kLevels - 1;
    check.observer = &meter;
    std::vector<app::LevelOutcome> outcomes;
    std::string error;
    if (!app::RunLevelCheck(session, check, outcomes, error)) {
        std::fprintf(stderr, "the level check failed: %s\n", error.c_str());
        std::exit(1);
    }
    Played played;
    played.sessionSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    played.sessionBulletSeconds =
        static_cast<double>(bench::BulletStepTotals().nanoseconds - bulletBefore.nanoseconds) *
        1e-9;
    std::vector<bench::PlayFigures> byLevel = meter.ByKey();
    byLevel.resize(2 * kLevels);
    played.levels.assign(byLevel.begin(), byLevel.begin() + kLevels);
    played.secondRound = bench::Sum({byLevel.begin() + kLevels, byLevel.end()});
    for (const app::LevelOutcome& o : outcomes)
        (o.last.level < kLevels ? played.won : played.wonSecond) += o.last.won ? 1 : 0;
    return played;
}

const Played& Play() {
    static const Played all = [] {
        Played sum;
        sum.levels.resize(kLevels);
        for (int run = 0; run < g_runs; ++run) {
            const Played once = PlayOnce(false);
            for (int i = 0; i < kLevels; ++i)
                sum.levels[static_cast<std::size_t>(i)] += once.levels[static_cast<std::size_t>(i)];
            sum.secondRound += once.secondRound;
            sum.won += once.won;
            sum.wonSecond += once.wonSecond;
            sum.sessionSeconds += once.sessionSeconds;
            sum.sessionBulletSeconds += once.sessionBulletSeconds;
        }
        if (!g_floor)
            return sum;
        // One more session for the floor, on the same frames (play is deterministic).
        const Played sampled = PlayOnce(true);
        for (int i = 0; i < kLevels; ++i)
            sum.levels[static_cast<std::size_t>(i)].floor =
                sampled.levels[static_cast<std::size_t>(i)].floor;
        sum.secondRound.floor = sampled.secondRound.floor;
        bench::RequireBulletSteps(bench::Sum(sum.levels));
        return sum;
    }();
    return all;
}

void BM_ShippedLevel(benchmark::State& state) {
    const bench::PlayFigures& level = Play().levels[static_cast<std::size_t>(state.range(0))];
    bench::Report(state, level);
}

void BM_ShippedLevels(benchmark::State& state) {
    bench::Report(state, bench::Sum(Play().levels));
    state.counters["won"] = static_cast<double>(Play().won) / g_runs;
    state.counters["session_s"] = Play().sessionSeconds / g_runs;
    state.counters["session_over_bullet"] =
        Play().sessionBulletSeconds > 0.0 ? Play().sessionSeconds / Play().sessionBulletSeconds
                                          : 0.0;
}

void BM_ShippedLevelsSecondRound(benchmark::State& state) {
    bench::Report(state, Play().secondRound);
    state.counters["won"] = static_cast<double>(Play().wonSecond) / g_runs;
}

}  // namespace

BENCHMARK(BM_ShippedLevel)
    ->DenseRange(0, kLevels - 1)
    ->ArgName("level")
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_ShippedLevels)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ShippedLevelsSecondRound)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size();) {
        if (std::strcmp(args[i], "--runs") == 0 && i + 1 < args.size()) {
            g_runs = std::max(1, std::atoi(args[i + 1]));
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (std::strcmp(args[i], "--no-floor") == 0) {
            g_floor = false;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    int count = static_cast<int>(args.size());
    return bench::RunBenchmarks(count, args.data());
}
