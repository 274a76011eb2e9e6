// Content held in memory for tests: add files, load scenes and templates with the
// engine's, the game's and the test support's types registered.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assembly/EngineSystems.h"
#include "engine/content/ContentLoader.h"
#include "engine/runtime/Runtime.h"

namespace testing_support {

class ContentFixture {
public:
    ContentFixture();

    void AddFile(const std::string& path, const std::string& text) { source.Add(path, text); }
    // Loads and wakes a scene; fails the current test with every error otherwise.
    bool LoadScene(engine::Scene& scene, const std::string& path);
    engine::ContentLoader& Loader() { return *loader; }

    engine::MemorySource source;
    engine::TypeRegistry registry;
    std::unique_ptr<engine::ContentLoader> loader;
    engine::ContentErrors errors;
};

// A live scene with its frame loop and every engine system (physics, pointer routing,
// tweens). It runs in a session context of its own, current for the world's life (the
// last world made is current; each frame runs in its own world's), or in one given.
class World {
public:
    World() : World(std::make_unique<engine::SessionContext>()) {}
    // A world in `context`, which its owner keeps and makes current.
    explicit World(engine::SessionContext& context) : scene(context), runtime(scene) {
        engine::AttachSceneSystems(runtime);
    }

private:
    explicit World(std::unique_ptr<engine::SessionContext> own)
        : ownContext_(std::move(own)),
          bound_(std::in_place, *ownContext_),
          scene(*ownContext_),
          runtime(scene) {
        engine::AttachSceneSystems(runtime);
    }

    std::unique_ptr<engine::SessionContext> ownContext_;
    std::optional<engine::ContextScope> bound_;

public:
    engine::Scene scene;
    engine::Runtime runtime;

    void Frames(int count, float dt = 1.f / 60.f) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(dt);
    }
    // Runs frames until game time reaches `seconds` (to within half a frame, so float
    // frame times that do not add up exactly give the expected frame count).
    void RunUntil(double seconds, float dt = 1.f / 60.f) {
        while (runtime.Now() + 0.5 * dt < seconds)
            runtime.Frame(dt);
    }
    void RunFor(double seconds, float dt = 1.f / 60.f) { RunUntil(runtime.Now() + seconds, dt); }
};

}  // namespace testing_support
