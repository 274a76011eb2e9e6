// Per-frame cost of the presentation components, with heap allocations per frame
// once warm: animation controllers playing the shipped character controller, and
// particle effects with and without CPU simulation.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain.h"
#include "bench/MeasureFrames.h"
#include "engine/assembly/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/AnimationController.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Runtime.h"

namespace {

// Warm for four seconds: controllers bound, stores reserved, steady particle counts.
void RunFrames(benchmark::State& state, engine::Runtime& runtime) {
    // 240 frames of 1/60 s make the four seconds, twice the particles' 2 s lifetime, so by then as
    // many particles die as are born.
    bench::MeasureFrames(state, 240, [&] { runtime.Frame(1.f / 60.f); });
}

// Sets one trigger on every controller each `period` frames, after the ticks.
class Striker final : public engine::FrameStage {
public:
    // Keeps a reference to the vector, not a copy, so the vector must outlive the striker. The
    // period is a divisor and must not be zero.
    Striker(const std::vector<engine::AnimationController*>& all, int id, int period)
        : all_(all), id_(id), period_(period) {}
    void Advance(float) override {
        // The counter goes up before the test, so with a period of 18 the first blow falls on the
        // 18th frame, not the first, and the next on the 36th.
        if (++frame_ % period_ != 0)
            return;
        for (engine::AnimationController* c : all_)
            c->SetTrigger(id_);
    }

private:
    const std::vector<engine::AnimationController*>& all_;
    int id_;
    int period_;
    int frame_ = 0;
};

// Characters running (six animated parts each), one blow every 0.3 s.
void BM_CharacterControllers(benchmark::State& state) {
    // The registry must hold the engine's types before the loader is asked for an asset of one of
    // them.
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    engine::DirectorySource source(RUNNER_CONTENT_DIR);
    engine::ContentLoader loader(source, registry);
    engine::ContentErrors errors;
    auto* asset = loader.Load<engine::AnimationControllerAsset>(
        "animation/Character.controller.json", errors);
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // needed to keep the null asset out of the controllers below.
    if (asset == nullptr) {
        state.SkipWithError(errors.FormatAll().c_str());
        return;
    }
    engine::Scene scene;
    std::vector<engine::AnimationController*> controllers;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& root = scene.CreateObject("Player " + std::to_string(i));
        engine::SceneObject& model = scene.CreateObject("Model", &root);
        // With the root and the model, the six parts make eight objects per character, 800 for the
        // registered count of 100.
        for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
            scene.CreateObject(part, &model);
        auto& c = root.AddComponent<engine::AnimationController>();
        c.controller = asset;
        // The trigger is set before the first frame, so the change to running falls in the warm-up
        // and not in the measured frames.
        c.SetTrigger(engine::AnimationController::ParameterId("Run"));
        controllers.push_back(&c);
    }
    engine::Runtime runtime(scene);
    // 18 frames of 1/60 s are the 0.3 s between blows.
    Striker striker(controllers, engine::AnimationController::ParameterId("DefaultHit"), 18);
    // This scene has no tweens, so the striker takes their place in the frame loop and its Advance
    // is called from there.
    runtime.SetTweens(&striker);
    RunFrames(state, runtime);
    state.counters["controllers"] = count;
}
BENCHMARK(BM_CharacterControllers)->Arg(100)->Unit(benchmark::kMicrosecond);

// Effects emitting 200 particles a second for 2 s lifetimes: about 400 live each.
void BM_ParticleEffects(benchmark::State& state) {
    const bool simulate = state.range(1) != 0;
    // The switch is static, shared by the effects and not set on each one, so it is set before any
    // is made and put back to false at the end, where the next benchmark would otherwise inherit
    // it.
    engine::ParticleEffect::SetSimulationEnabled(simulate);
    engine::Scene scene;
    const int count = static_cast<int>(state.range(0));
    engine::ParticleEffect* last = nullptr;
    for (int i = 0; i < count; ++i) {
        auto& e = scene.CreateObject("Effect " + std::to_string(i))
                      .AddComponent<engine::ParticleEffect>();
        e.rateOverTime = 200.f;
        e.startLifetime = 2.f;
        e.gravityModifier = 1.f;
        e.SetStartColor({{{{1, 0, 0, 1}, 0.f}, {{1, 1, 0, 1}, 1.f}}, {}},
                        engine::StartColorMode::RandomColor);
        last = &e;
    }
    engine::Runtime runtime(scene);
    RunFrames(state, runtime);
    state.counters["effects"] = count;
    // The effects have equal settings, so the last one's count is reported for each. The pointer
    // is set because both registered runs make 20 effects; a count of zero would leave it null.
    state.counters["particles_each"] = static_cast<double>(last->Particles().size());
    engine::ParticleEffect::SetSimulationEnabled(false);
}
BENCHMARK(BM_ParticleEffects)
    ->Args({20, 1})
    ->Args({20, 0})
    ->ArgNames({"effects", "simulate"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
