// Frame time of the desktop player, split into simulating and drawing, at the
// default window (540 x 960) and a phone-sized one (1080 x 1920), with draw
// calls and heap allocations per frame. Needs a display; run it under Mesa's
// software renderer on a virtual one (one line):
//   xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/release/bin/bench_desktop
// Draw times include glFinish, so they are the renderer's whole cost, not just
// the time to queue its commands.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "apps/common/GameSession.h"
#include "apps/desktop/DesktopWindow.h"
#include "bench/AllocationCounter.h"
#include "engine/platform/Device.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The desktop test scene with the shipped font and animation controllers.
std::string BenchContent() {
    const fs::path dir = fs::temp_directory_path() / "runner-bench-desktop";
    fs::remove_all(dir);
    fs::copy(fs::path(RUNNER_FIXTURES_DIR) / "desktop", dir, fs::copy_options::recursive);
    for (const char* folder : {"fonts", "animation"})
        fs::copy(fs::path(RUNNER_CONTENT_DIR) / folder, dir / folder, fs::copy_options::recursive);
    return dir.string();
}

void BM_DesktopFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    auto window = app::DesktopWindow::Open(width, height, "bench", error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::SessionOptions options;
    options.contentDir = BenchContent();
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
    auto frame = [&](double& simulate, double& draw) {
        const auto t0 = Clock::now();
        session.Frame(dt);
        const auto t1 = Clock::now();
        renderer->Draw();
        glFinish();
        const auto t2 = Clock::now();
        window->SwapBuffers();
        simulate += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    };
    double simulate = 0.0, draw = 0.0;
    for (int i = 0; i < 120; ++i)
        frame(simulate, draw);  // warm: particle stores and batches at their size
    simulate = draw = 0.0;
    const std::uint64_t before = bench::AllocationCount();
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
    state.counters["particles"] = renderer->Stats().particles;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
}
BENCHMARK(BM_DesktopFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
