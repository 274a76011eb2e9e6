// A whole game for tests: the fixture scene under tests/fixtures/game over the
// shipped content, files a test replaces or adds, the frame loop with every
// engine system, saves in memory, analytics events in memory and the log captured,
// all in a session context of its own that is current for the world's life.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "publisher/PublisherSdk.h"
#include "tests/support/ContentFixture.h"

namespace engine {
class Button;
}

namespace testing_support {

class GameWorld {
    engine::SessionContext context_;
    engine::ContextScope bound_{context_};

public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Replaces or adds a content file for this world (call before Start).
    void Put(const std::string& path, const std::string& text) { overrides_.Add(path, text); }
    // Plays the shipped scene instead of the fixture scene (the fixtures' settings
    // and levels still lie over the shipped ones).
    void PutShippedScene();
    // Loads and wakes the scene; fails the test with every content error otherwise.
    bool Start(const std::string& scenePath = "scenes/Main.scene.json");

    engine::Scene& Scene() { return world_.scene; }
    engine::SceneObject& Object(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        T* found = Object(path).GetComponent<T>();
        if (found == nullptr)
            Missing(path);
        return *found;
    }

    void Frames(int count, float dt = 1.f / 60.f) { world_.Frames(count, dt); }
    // Runs until game time reaches `seconds`.
    void RunUntil(double seconds, float dt = 1.f / 60.f) { world_.RunUntil(seconds, dt); }
    void RunFor(double seconds, float dt = 1.f / 60.f) { world_.RunFor(seconds, dt); }
    double Now() const { return world_.runtime.Now(); }

    // Pointer input for the coming frame (screen pixels, origin bottom-left).
    void Down(engine::Vec2 at);
    void Move(engine::Vec2 at);
    void Up(engine::Vec2 at);
    // Down in the coming frame, up in the one after (two frames run).
    void Tap(engine::Vec2 at);
    // Taps the centre of a button's rectangle.
    void Click(engine::Button& button);

    engine::MemoryStore store;
    publisher::MemoryEventSink events;
    engine::ScopedLogCapture log;

private:
    [[noreturn]] void Missing(const std::string& path);

    engine::MemorySource overrides_;
    engine::DirectorySource fixtures_;
    engine::DirectorySource shipped_;
    engine::LayeredSource source_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::ContentLoader> loader_;
    World world_{context_};
};

}  // namespace testing_support
