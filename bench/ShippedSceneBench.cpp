// Frames of the shipped game as runner-sim plays it (the shipped scene and first
// level, saves in memory), with heap allocations per frame: on the menu, and
// while the character runs down the road with the fire behind it, the buoyancy
// pool lifting its crates and the camera rig following. Particles are simulated
// as they are under a drawing backend. A steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "bench/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Shipped {
    engine::ScopedLogCapture log;  // keeps the game's log lines out of the report
    app::GameSession session;

    Shipped() {
        engine::ParticleEffect::SetSimulationEnabled(true);
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        std::vector<std::string> errors;
        if (!session.Start(options, errors))
            std::abort();
    }
    ~Shipped() { engine::ParticleEffect::SetSimulationEnabled(false); }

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

void BM_ShippedMenuFrame(benchmark::State& state) {
    Shipped game;
    game.RunFor(2.f);  // warm: the level built, particle stores reserved, crates afloat
    Measure(state, game);
}
BENCHMARK(BM_ShippedMenuFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The first wall of the first level is reached about 3.8 s after the tap in the
// middle lane; 150 frames from 0.5 s after it stay on open road.
void BM_ShippedRunningFrame(benchmark::State& state) {
    Shipped game;
    game.RunFor(1.f);
    game.Tap({540.f, 960.f});
    game.RunFor(0.5f);
    Measure(state, game);
}
BENCHMARK(BM_ShippedRunningFrame)->Iterations(150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
