// Pointer routing while a finger is held and moving (as during steering) over a
// canvas of 60 interface elements, with a camera and a full-screen 2D box behind
// them: time per frame and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/MeasureFrames.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"

namespace {

void BM_PointerHeld(benchmark::State& state) {
    engine::SessionContext context;
    const engine::ContextScope bound(context);
    engine::Screen::SetSize(1080, 1920);
    engine::Scene scene;
    engine::SceneObject& camera = scene.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    engine::SceneObject& background = scene.CreateObject("Background", &camera);
    background.GetTransform().SetLocalPosition({0, 0, 100});
    background.AddComponent<engine::BoxCollider2D>().SetSize({1000, 1000});
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 60; ++i) {
        engine::SceneObject& e = scene.CreateObject("Element " + std::to_string(i), &canvas);
        auto& rect = e.AddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition(
            {static_cast<float>(i % 6) * 150.f - 400.f, static_cast<float>(i / 6) * 150.f - 700.f});
        e.AddComponent<engine::Image>();
        if (i % 3 == 0)
            e.AddComponent<engine::Button>();
    }
    engine::Runtime runtime(scene);
    runtime.SetPointerRouting(&scene.Extension<engine::PointerRouter>());

    int step = 0;
    auto frame = [&] {
        const float x = 100.f + static_cast<float>(step++ % 880);
        engine::Input::Queue({engine::PointerEventKind::Move, {x, 900.f}});
        runtime.Frame(1.f / 60.f);
    };
    engine::Input::Queue({engine::PointerEventKind::Down, {100.f, 900.f}});
    bench::MeasureFrames(state, 1000, frame);  // warm: the finger has crossed every element once
}
BENCHMARK(BM_PointerHeld)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
