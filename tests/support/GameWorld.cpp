/*
 * Content is looked up through three layers: a test's own files, then the fixtures, then the
 * shipped content. The constructor registers the types, builds the loader on those layers and
 * points storage and analytics at this object's members. A test adds its files, calls Start once
 * they are in place, then queues pointer events and runs frames to have them handled.
 */
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assembly/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/TestTypes.h"

namespace testing_support {

// The shipped scene is copied into the override layer because the fixture scene has the same path
// and would otherwise hide it.
void GameWorld::PutShippedScene() {
    std::string error;
    Put("scenes/Main.scene.json", shipped_.Read("scenes/Main.scene.json", error).value_or(""));
}

GameWorld::GameWorld()
    : fixtures_(std::string(RUNNER_FIXTURES_DIR) + "/game"),
      shipped_(RUNNER_CONTENT_DIR),
      source_({&overrides_, &fixtures_, &shipped_}) {
    engine::RegisterEngineTypes(registry_);
    RegisterGameTypes(registry_);
    RegisterTestTypes(registry_);
    loader_ = std::make_unique<engine::ContentLoader>(source_, registry_);
    engine::Screen::SetSize(1080, 1920);
    // A fixed seed gives each world the same starting point for its random numbers.
    engine::Random::SetSeed(1);
    engine::Storage::SetCurrent(&store);
    publisher::PublisherSdk::Instance().SetSink(&events);
}

GameWorld::~GameWorld() = default;

bool GameWorld::Start(const std::string& scenePath) {
    engine::ContentErrors errors;
    if (!loader_->LoadScene(world_.scene, scenePath, errors)) {
        ADD_FAILURE() << "scene '" << scenePath << "' did not load:\n" << errors.FormatAll();
        return false;
    }
    world_.scene.WakeAll();
    return true;
}

engine::SceneObject& GameWorld::Object(const std::string& path) {
    engine::SceneObject* found = world_.scene.FindObject(path);
    // Missing does not return, so the dereference below is reached only with a found object.
    if (found == nullptr)
        Missing(path);
    return *found;
}

void GameWorld::Missing(const std::string& path) {
    ADD_FAILURE() << "no object or component at '" << path << "'";
    // Callers are promised a reference and there is no object to give them, so the run ends here.
    std::abort();
}

void GameWorld::Down(engine::Vec2 at) {
    engine::Input::Queue({engine::PointerEventKind::Down, at});
}
void GameWorld::Move(engine::Vec2 at) {
    engine::Input::Queue({engine::PointerEventKind::Move, at});
}
void GameWorld::Up(engine::Vec2 at) {
    engine::Input::Queue({engine::PointerEventKind::Up, at});
}

void GameWorld::Tap(engine::Vec2 at) {
    Down(at);
    // This frame separates the press from the release, so they are handled in different frames.
    Frames(1);
    Up(at);
    Frames(1);
}

void GameWorld::Click(engine::Button& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    // On failure ASSERT_NE returns from Click, so no tap is queued.
    ASSERT_NE(rect, nullptr) << "the button has no layout rectangle";
    const engine::Rect r = rect->ScreenRect();
    Tap(r.Center());
}

}  // namespace testing_support
