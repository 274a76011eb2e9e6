// Frames of the shipped game as runner-sim plays it (the shipped scene and first
// level, saves in memory), with heap allocations per frame: on the menu, and
// while the character runs down the road with the fire behind it and the camera
// rig following. Particles are simulated as they are under a drawing backend. A
// steady frame allocates nothing. And the autoplayer's look ahead: one route plan
// over the start of the last level, the busiest stretch of track the levels have
// (a plan allocates nothing once its buffers have grown).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/LevelView.h"
#include "apps/common/RoutePlanner.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Shipped {
    app::GameSession session;
    engine::ScopedLogCapture log;  // keeps the game's log lines out of the report

    explicit Shipped(int level = 0) {
        engine::ParticleEffect::SetSimulationEnabled(true);
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.startLevel = level;
        std::vector<std::string> errors;
        if (!session.Start(options, errors))
            std::abort();
    }

    void RunFor(float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame)
            session.Frame(kFrame);
    }
    void Tap(engine::Vec2 at) {
        engine::Input::Queue({engine::PointerEventKind::Down, at});
        session.Frame(kFrame);
        engine::Input::Queue({engine::PointerEventKind::Up, at});
        session.Frame(kFrame);
    }
};

void Measure(benchmark::State& state, Shipped& game) {
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        game.session.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

// Measures the frames that come `seconds` after a tap on the menu in the middle lane.
void MeasureAfterTap(benchmark::State& state, float seconds) {
    Shipped game;
    game.RunFor(1.f);
    game.Tap({540.f, 960.f});
    game.RunFor(seconds);
    Measure(state, game);
}

void BM_ShippedMenuFrame(benchmark::State& state) {
    Shipped game;
    game.RunFor(2.f);  // warm: the level built, particle stores reserved, crates afloat
    Measure(state, game);
}
BENCHMARK(BM_ShippedMenuFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The first block of the first level is reached about 3.8 s after the tap in the
// middle lane; 150 frames from 0.5 s after the tap stay on open road.
void BM_ShippedRunningFrame(benchmark::State& state) {
    MeasureAfterTap(state, 0.5f);
}
BENCHMARK(BM_ShippedRunningFrame)->Iterations(150)->Unit(benchmark::kMicrosecond);

// The bare hand striking the wood block in the middle of the first level: a blow
// every 0.3 s, each a copy of the hit clip started again through the sound manager
// and pooled sparks shown again through the effect controller. Warm for five
// blows (the copy and the sparks made, the window animations' routines pooled),
// then 60 frames (three blows) before the final blow.
void BM_ShippedStrikingFrame(benchmark::State& state) {
    MeasureAfterTap(state, 5.2f);
}
BENCHMARK(BM_ShippedStrikingFrame)->Iterations(60)->Unit(benchmark::kMicrosecond);

// The shipped rules: tools 5/10/20, bare hand 1, a blow every 0.3 s, sets of five.
void BM_AutoplayerRoutePlan(benchmark::State& state) {
    Shipped game(19);
    game.RunFor(1.f);
    game.Tap({540.f, 960.f});
    game.RunFor(0.5f);
    const app::LevelView view = app::LookAtLevel();
    app::RouteRules rules;
    rules.bareHand = {1, 0.5f};
    rules.tools = {{{5, 0.35f}, {10, 0.5f}, {20, 0.6f}}};
    app::RoutePlanner planner;
    planner.Plan(view, rules, {}, 5.f);  // grows the buffers
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t plans = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(planner.Plan(view, rules, {}, 5.f));
        ++plans;
    }
    state.counters["things_seen"] = static_cast<double>(view.things.size());
    state.counters["allocs_per_plan"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(plans);
}
BENCHMARK(BM_AutoplayerRoutePlan)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
