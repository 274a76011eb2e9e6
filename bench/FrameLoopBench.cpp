// The frame loop with 1,000 ticking components, each with a routine that waits
// half a second at a time: time per frame and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/MeasureFrames.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
public:
    float total = 0.f;
    int wakes = 0;

    engine::Routine Pulse() {
        for (;;) {
            ++wakes;
            co_await engine::WaitSeconds{0.5f};
        }
    }

protected:
    void OnStart() override { StartRoutine(Pulse()); }
    void OnTick(float dt) override { total += dt; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("Root");
    for (int i = 0; i < count; ++i) {
        scene.CreateObject("Ticker " + std::to_string(i), &root).AddComponent<Ticker>();
    }
    engine::Runtime runtime(scene);
    // Warm for two seconds: starts done, routines waiting.
    bench::MeasureFrames(state, 120, [&] { runtime.Frame(1.f / 60.f); });
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
