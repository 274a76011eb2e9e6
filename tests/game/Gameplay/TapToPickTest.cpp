/*
 * Builds a small scene of items along the camera's line of sight and checks which of them a tap
 * picks. Queued pointer events go through the input on the next frame; the manager on the camera
 * then asks items along the ray and raises a static event for those that agree. The fixture
 * records these events in raised and captures the log. Picked ingredients also grow, so their
 * scale tells which ones were reached.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/Gameplay/IPickUpAbleItem.h"
#include "game/Gameplay/PickUpAbleManager.h"
#include "tests/support/ContentFixture.h"

namespace {

using ::testing::ElementsAre;

// An item that is asked but never agrees.
class ShyItem : public IPickUpAbleItem {
    ENGINE_COMPONENT(ShyItem)
    bool PickUp() override {
        // Counting the calls separates an item that was asked and refused from one the ray never
        // found; both raise nothing.
        ++asked;
        return false;
    }
    int asked = 0;
};

// An ingredient on the tap's way whose group 0 grows it to scale 2, or one
// without an animator.
std::string Ingredient(const std::string& name, float z, int layer, const std::string& collider,
                       bool animated = true) {
    // Builds the JSON in two halves, leaving the component list open after the collider so that
    // either ending can close it. The position lies on the camera's axis, z units ahead.
    const std::string item = R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
                             R"(, "position": [0, 0, )" + std::to_string(z) +
                             R"(], "components": [)" + collider;
    if (!animated)
        return item + R"(, {"type": "PickAbleIngredient"}]})";
    // The animator refers to the ingredient's own object, where the sequence sits. Its one group
    // takes 0.1 s to reach scale 2, and it is told not to use the default click animation.
    return item + R"(, {"type": "PickAbleIngredient", "_animator": ")" + name + R"("},
          {"type": "TweenAppendSequence", "_useDefaultClickAnim": false, "controlableByScript": true,
           "_animationsSequence": [{"animationsSimultanious": [
             {"animType": "scale", "changeVector": [2, 2, 2], "duration": 0.1}]}]}]})";
}

// The same sphere as a trigger and as a solid, so that a test can tell whether the ray takes both
// kinds.
constexpr const char* kTrigger = R"({"type": "SphereCollider", "radius": 0.5, "isTrigger": true})";
constexpr const char* kSolid = R"({"type": "SphereCollider", "radius": 0.5})";

// The camera at the origin looks along +z; the screen's centre sees straight ahead.
class TapToPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        token_ = PickUpAbleManager::OnIngredientClick.Subscribe(
            [this](Temp type) { raised.push_back(type); });
        // Near, Far and Bare should be hit at 5, 12 and 15. Other sits between them at 8 but on
        // layer 7. Beyond, at 1001 with radius 0.5, begins at 1000.5, just past the reach, while
        // the far clip of 2000 keeps the camera from being what rules it out.
        content.AddFile("scenes/Pick.scene.json", std::string(R"({"type": "Scene", "objects": [
          {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "farClip": 2000},
            {"type": "PickUpAbleManager", "_camera": "Camera"}]},
          )") + Ingredient("Near", 5, 8, kTrigger) + "," +
                                                      Ingredient("Far", 12, 8, kSolid) + "," +
                                                      Ingredient("Bare", 15, 8, kSolid, false) +
                                                      "," + Ingredient("Other", 8, 7, kSolid) +
                                                      "," + Ingredient("Beyond", 1001, 8, kSolid) +
                                                      R"(,
          {"name": "Body", "layer": 8, "position": [0, 3, 20], "components": [
             {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "ShyItem"}],
           "children": [{"name": "Shape", "layer": 8, "components": [)" +
                                                      kSolid + "]}]}]}");
        // The shy item sits on the body's object; its collider on a child.
        content.registry.RegisterComponent<ShyItem>();
        // The scene names ShyItem by type, so the type has to be registered before loading.
        ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Pick.scene.json"));
        world.Frames(1);
    }
    // The event is static and outlives the fixture, and the handler holds this; left subscribed,
    // it would write into a destroyed vector during the next test.
    void TearDown() override { PickUpAbleManager::OnIngredientClick.Unsubscribe(token_); }
    void Tap(engine::Vec2 at) {
        // Press and release go into separate frames, so the press is seen on a frame of its own.
        engine::Input::Queue({engine::PointerEventKind::Down, at});
        world.Frames(1);
        engine::Input::Queue({engine::PointerEventKind::Up, at});
        world.Frames(1);
    }
    float ScaleOf(const char* name) {
        return world.scene.FindObject(name)->GetTransform().LocalScale().x;
    }

    testing_support::ContentFixture content;
    testing_support::World world;
    engine::ScopedLogCapture log;
    std::vector<Temp> raised;

private:
    std::uint64_t token_ = 0;
};

TEST_F(TapToPickTest, ATapPicksEveryItemOnTheRayOnLayer8Within1000Units) {
    Tap({540, 960});
    EXPECT_THAT(log.sink.Lines(),
                ElementsAre("[info] Picked Up", "[info] Picked Up", "[info] Picked Up"))
        << "an ingredient without an animator is picked too";
    EXPECT_THAT(raised, ElementsAre(Temp::Something, Temp::Something, Temp::Something));
    // The log and the events are there right after the tap, but the growth takes 0.1 s, so the
    // scales are read some frames later.
    world.Frames(10);
    EXPECT_FLOAT_EQ(ScaleOf("Near"), 2.f) << "a trigger volume counts";
    EXPECT_FLOAT_EQ(ScaleOf("Far"), 2.f);
    EXPECT_FLOAT_EQ(ScaleOf("Other"), 1.f) << "layer 7 is not asked";
    EXPECT_FLOAT_EQ(ScaleOf("Beyond"), 1.f) << "beyond 1000 units";

    Tap({540, 960});
    // Three picks from the second tap join the first three, although the items have already grown.
    EXPECT_EQ(raised.size(), 6u) << "items keep no picked state";
}

TEST_F(TapToPickTest, AMissAHoldAndAnItemThatRefusesRaiseNothing) {
    Tap({100, 100});
    engine::Input::Queue({engine::PointerEventKind::Down, {100, 100}});
    world.Frames(1);
    // The press fell on empty space and the pointer slides onto the items while held, so only the
    // frame of the press may cast a ray.
    engine::Input::Queue({engine::PointerEventKind::Move, {540, 960}});
    world.Frames(3);
    engine::Input::Queue({engine::PointerEventKind::Up, {540, 960}});
    world.Frames(1);
    EXPECT_TRUE(raised.empty()) << "holding the pointer over items does not pick";
    EXPECT_TRUE(log.sink.entries.empty());

    // Straight at the body's object, 3 up and 20 ahead: its collider is on a child.
    engine::Camera* camera = world.scene.FindObject("Camera")->GetComponent<engine::Camera>();
    // Projecting the body's position gives the pixel to tap, so the test does not depend on the
    // camera's field of view.
    const engine::Vec3 screen = camera->WorldToScreenPoint({0, 3, 20});
    auto& shy = *world.scene.FindObject("Body")->GetComponent<ShyItem>();
    Tap({screen.x, screen.y});
    Tap({screen.x, screen.y});
    EXPECT_EQ(shy.asked, 2) << "the body's object carries the item; it is asked on every tap";
    EXPECT_TRUE(raised.empty());
}

}  // namespace
