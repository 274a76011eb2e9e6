// 1,000 running tweens (positions, rotations both ways, scales, anchored positions
// and colours, looping without end): time per frame and heap allocations per frame
// once warm.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/MeasureFrames.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::LoopType;
using engine::Tweens;

// The index picks the kind of tween by its remainder by 6 and the duration by its remainder by 7,
// so kinds and durations mix: index 8 gives kind 2 lasting 0.6 s. Durations run from 0.5 to 1.1 s,
// which keeps the loops from all ending on the same frame.
void StartTween(engine::SceneObject& o, int i) {
    engine::Transform& t = o.GetTransform();
    const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    switch (i % 6) {
        case 0:
            Tweens::Move(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            // 720 degrees is the same orientation as the start, so only a rotation that goes the
            // full way has anything to turn.
            Tweens::LocalRotate(t, {0, 720, 0}, d, engine::RotateMode::FullWay).SetLoops(-1);
            break;
        case 2:
            Tweens::Rotate(t, {0, 30, 0}, d).SetLoops(-1, LoopType::Incremental);
            break;
        case 3:
            Tweens::Scale(t, {2, 2, 2}, d).SetEase(engine::Ease::OutElastic).SetLoops(-1);
            break;
        case 4:
            Tweens::AnchorPos(o.AddComponent<engine::RectTransform>(), {100, 50}, d)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        default:
            Tweens::ColorTo(o.AddComponent<engine::Image>(), engine::Color::Black(), d)
                .SetEase(engine::Ease::InOutFlash)
                .SetLoops(-1, LoopType::Yoyo);
            break;
    }
}

void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("Root");
    for (int i = 0; i < count; ++i)
        StartTween(scene.CreateObject("Tweened " + std::to_string(i), &root), i);
    engine::Runtime runtime(scene);
    // The tweens were started before the runtime existed; handing it the scene's tween system is
    // what makes its frames advance them.
    auto& tweens = scene.Extension<engine::TweenSystem>();
    runtime.SetTweens(&tweens);
    // 120 frames are 2 s, longer than the longest duration of 1.1 s, so each tween has passed a
    // loop end before measuring starts.
    bench::MeasureFrames(state, 120, [&] { runtime.Frame(1.f / 60.f); });
    // The tweens loop without end, so this should equal the count asked for; a lower number means
    // some have stopped.
    state.counters["running"] = static_cast<double>(tweens.RunningCount());
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Kill-and-restart churn: every frame 100 of the 1,000 tweens are killed and made
// again, as camera moves and fire shrinks do; pooled, so still no allocation.
void BM_TweenChurn(benchmark::State& state) {
    engine::Scene scene;
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < 1000; ++i) {
        engine::Transform& t = scene.CreateObject("T" + std::to_string(i)).GetTransform();
        Tweens::Scale(t, {2, 2, 2}, 1.f).SetLoops(-1, LoopType::Yoyo);
        targets.push_back(&t);
    }
    engine::Runtime runtime(scene);
    runtime.SetTweens(&scene.Extension<engine::TweenSystem>());
    // Carries on from frame to frame, so 100 restarts a frame go round all 1,000 targets in 10
    // frames.
    std::size_t next = 0;
    auto frame = [&] {
        for (int k = 0; k < 100; ++k) {
            engine::Transform& t = *targets[next];
            next = (next + 1) % targets.size();
            // The old tween has to go first, or each round would add another one to the same
            // transform and the load would grow.
            Tweens::Kill(t);
            // 0.25 s is 15 frames, but the target's turn comes again after 10, so the tween is
            // killed midway and the number running stays steady.
            Tweens::Scale(t, {0.5f, 0.5f, 0.5f}, 0.25f).SetEase(engine::Ease::InSine);
        }
        runtime.Frame(1.f / 60.f);
    };
    bench::MeasureFrames(state, 120, frame);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
