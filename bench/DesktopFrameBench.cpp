// Frame time of the desktop player on the sixth shipped level, split into
// simulating and drawing, at the default window (540 x 960) and a phone-sized
// one (1080 x 1920), with draw calls and heap allocations per frame. The
// autoplayer taps the menu away and steers; after two seconds of warming up, the
// measured frames are the run down the level (walls, pickups, the fire behind,
// a force pad with its barrels, a pool with its crates). Needs a display; run it under Mesa's
// software renderer on a virtual one that outlives each window (one line):
//   xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" env LIBGL_ALWAYS_SOFTWARE=1
//       build/release/bin/bench_desktop
// Draw times include glFinish, so they are the renderer's whole cost, not just
// the time to queue its commands.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/common/Autoplayer.h"
#include "apps/common/GameSession.h"
#include "apps/desktop/DesktopWindow.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/platform/Log.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_DesktopFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    auto window = app::DesktopWindow::Open(width, height, "bench", error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::ScopedLogCapture log;  // keeps the game's log lines out of the report
    app::SessionOptions options;
    options.contentDir = RUNNER_CONTENT_DIR;
    options.startLevel = 5;
    options.screenWidth = static_cast<int>(window->Picture().width);
    options.screenHeight = static_cast<int>(window->Picture().height);
    app::GameSession session;
    std::vector<std::string> errors;
    if (!session.Start(options, errors)) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    auto renderer = engine::GlRenderer::Create(session.GetScene(), session.Loader().Source(),
                                               engine::RenderStyle{}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->SetTarget(window->FramebufferWidth(), window->FramebufferHeight(), window->Picture());
    const float dt = 1.f / 60.f;
    app::Autoplayer player(1);
    // Allocations are counted for simulating and drawing, not for the autoplayer's looking.
    std::uint64_t allocations = 0;
    auto frame = [&](double& simulate, double& draw) {
        player.QueueInput(session.GetRuntime().Now() + dt, dt);
        const std::uint64_t a0 = bench::AllocationCount();
        const auto t0 = Clock::now();
        session.Frame(dt);
        const auto t1 = Clock::now();
        renderer->Draw();
        glFinish();
        const auto t2 = Clock::now();
        allocations += bench::AllocationCount() - a0;
        window->SwapBuffers();
        simulate += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    };
    double simulate = 0.0, draw = 0.0;
    for (int i = 0; i < 120; ++i)
        frame(simulate, draw);  // the menu, the tap, the first steps: batches at their size
    simulate = draw = 0.0;
    allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame(simulate, draw);
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["simulate_ms"] = simulate / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["draw_calls"] = renderer->Stats().drawCalls;
    state.counters["instances"] = renderer->Stats().meshInstances;
    state.counters["shadow_casters"] = renderer->Stats().shadowCasters;
    state.counters["particles"] = renderer->Stats().particles;
    state.counters["quads"] = renderer->Stats().quads;
    state.counters["cameras"] = renderer->Stats().cameras;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_DesktopFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

RUNNER_BENCHMARK_MAIN()
