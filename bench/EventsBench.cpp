// Authored events firing: a class-wide event heard by an EventListener and a
// button's authored click, each making four calls (a sound, an effect, an
// object's active flag, an animation trigger) on a scene of 100 listeners. Time
// per frame and heap allocations per frame once warm (expected: none).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain.h"
#include "bench/MeasureFrames.h"
#include "engine/assembly/EngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"

namespace {

// The listeners' JSON refers to this event by the name it is registered under, "Bench.Ping", while
// the measured loop raises it directly.
engine::Event<int> Ping;

// The button and each listener share this list, so a frame with 100 listeners makes 101 x 4 = 404
// calls. The targets are object names from BenchScene and have to match them.
constexpr const char* kCalls = R"([
    {"target": "Speaker", "type": "AudioSource", "operation": "Play"},
    {"target": "Sparks", "type": "ParticleEffect", "operation": "Play"},
    {"target": "Flag", "type": "SceneObject", "operation": "SetActive", "argument": true},
    {"target": "Rig", "type": "AnimationController", "operation": "SetTrigger",
     "argument": "Hit"}])";

// Builds the five fixed objects, then `listeners` more named Ear0, Ear1 and so on. Flag needs no
// component, as SetActive is addressed to the object itself.
std::string BenchScene(int listeners) {
    std::string objects = R"(
        {"name": "Speaker", "components": [{"type": "AudioSource"}]},
        {"name": "Sparks", "components": [{"type": "ParticleEffect", "looping": false}]},
        {"name": "Flag"},
        {"name": "Rig", "components": [{"type": "AnimationController",
                                        "controller": "Rig.controller.json"}]},
        {"name": "Button", "components": [{"type": "Button", "onClick": )" +
                          std::string(kCalls) + "}]}";
    for (int i = 0; i < listeners; ++i) {
        // Each piece starts with a comma, which stays valid JSON because the fixed objects come
        // before it; with 0 listeners nothing is appended.
        objects += R"(, {"name": "Ear)" + std::to_string(i) +
                   R"(", "components": [{"type": "EventListener", "event": "Bench.Ping",
                   "response": )" +
                   kCalls + "}]}";
    }
    return R"({"type": "Scene", "objects": [)" + objects + "]}";
}

void BM_AuthoredEvents(benchmark::State& state) {
    // Types and the event are registered before loading, since the scene's JSON names both.
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    registry.RegisterEvent("Bench.Ping", Ping);
    engine::MemorySource source;
    // Hit is declared as a Trigger to suit the SetTrigger call in kCalls. The only transition
    // leads to Blow and none leads back to Idle.
    source.Add("Rig.controller.json", R"({"type": "AnimationControllerAsset",
        "parameters": [{"name": "Hit", "type": "Trigger"}],
        "states": [{"name": "Idle"}, {"name": "Blow"}],
        "transitions": [{"to": "Blow", "restart": true, "blend": 0,
                         "conditions": [{"parameter": "Hit", "mode": "Trigger"}]}]})");
    source.Add("s.json", BenchScene(static_cast<int>(state.range(0))));
    engine::ContentLoader loader(source, registry);
    engine::ContentErrors errors;
    engine::Scene scene;
    // SkipWithError only marks the run as failed, so the return is needed to keep the lookups
    // below off a scene that did not load.
    if (!loader.LoadScene(scene, "s.json", errors)) {
        state.SkipWithError(errors.FormatAll().c_str());
        return;
    }
    scene.WakeAll();
    // `tone` keeps ownership of the clip and the source gets only its address, so it must stay in
    // scope for all measured frames.
    const auto tone = engine::AudioClip::Tone("Beep", 0.1f);
    scene.FindObject("Speaker")->GetComponent<engine::AudioSource>()->clip = tone.get();
    engine::Runtime runtime(scene);
    // Looked up once here, which keeps the search by name out of the measured frames.
    auto* button = scene.FindObject("Button")->GetComponent<engine::Button>();
    bench::MeasureFrames(state, 120, [&] {
        // Both events fire before the frame runs, so the work they start is part of the same
        // measurement.
        Ping.Raise(1);
        button->onClick.Invoke();
        runtime.Frame(1.f / 60.f);
    });
}
// The argument is the listener count that state.range(0) reads.
BENCHMARK(BM_AuthoredEvents)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
