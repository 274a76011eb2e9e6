#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/WorldPointerRaycaster.h"
#include "tests/support/ContentFixture.h"

namespace {

class Clicked : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Clicked)
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// A tap on the screen centre reaches the solid box straight ahead of the main
// camera through the physics world; a trigger volume in front of it does not catch it.
TEST(EngineSystemsTest, PointerTapsReachSolidCollidersThroughThePhysicsWorld) {
    testing_support::ContentFixture content;
    content.registry.RegisterComponent<Clicked>();
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Volume", "position": [0, 0, 5], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}, {"type": "Clicked"}]},
        {"name": "Box", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Clicked"}]}]})");
    testing_support::World world;
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    world.Frames(1, 0.02f);
    engine::Input::Queue({engine::PointerEventKind::Down, {540, 960}});
    world.Frames(1, 0.02f);
    engine::Input::Queue({engine::PointerEventKind::Up, {540, 960}});
    world.Frames(1, 0.02f);
    EXPECT_EQ(world.scene.FindObject("Box")->GetComponent<Clicked>()->clicks, 1);
    EXPECT_EQ(world.scene.FindObject("Volume")->GetComponent<Clicked>()->clicks, 0);
}

// The pointer's world part: only solid colliders on the camera's event layers can
// be hit, counted afresh when layers change; while nothing on those layers can be
// hit it leaves the world alone (moved bodies are swept in the physics step),
// and a ray it casts sees what game code moved.
TEST(EngineSystemsTest, ThePointersWorldPartSeesSolidsOnTheAskedLayersAndSyncsOnlyToCast) {
    testing_support::World world;
    engine::WorldPointerRaycaster& raycaster =
        *world.scene.Service<engine::WorldPointerRaycaster>();
    engine::SceneObject& box = world.scene.CreateObject("Box");
    box.GetTransform().SetPosition({0.f, 0.f, 10.f});
    box.AddComponent<engine::BoxCollider>();
    const engine::Ray ray{{}, engine::Vec3::Forward()};
    const std::uint32_t mask = 1u << 8;
    auto firstHit = [&]() -> const engine::SceneObject* {
        std::vector<engine::PointerHit> all;
        raycaster.Raycast(ray, mask, all);
        engine::PointerHit first;
        if (!raycaster.RaycastFirst(ray, mask, first)) {
            EXPECT_TRUE(all.empty());
            return nullptr;
        }
        EXPECT_EQ(all.size(), 1u);
        return first.object;
    };
    EXPECT_EQ(firstHit(), nullptr) << "a solid on layer 0 only";
    box.SetLayer(8);
    EXPECT_EQ(firstHit(), &box);
    box.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(firstHit(), nullptr) << "triggers are no pointer targets";
    box.GetComponent<engine::BoxCollider>()->SetTrigger(false);
    EXPECT_EQ(firstHit(), &box);
    box.SetActive(false);
    EXPECT_EQ(firstHit(), nullptr);

    engine::SceneObject& crate = world.scene.CreateObject("Crate");
    crate.AddComponent<engine::BoxCollider>();
    engine::Rigidbody& body = crate.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    crate.GetTransform().SetPosition({3.f, 0.f, 0.f});
    EXPECT_EQ(firstHit(), nullptr);
    EXPECT_FLOAT_EQ(body.Position().x, 0.f) << "nothing to hit: no sync";
    world.Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(body.Position().x, 3.f) << "moved in the physics step";

    box.SetActive(true);
    box.GetTransform().SetPosition({0.f, 0.f, 20.f});
    crate.GetTransform().SetPosition({0.f, 0.f, 5.f});
    EXPECT_EQ(firstHit(), &box) << "the crate is on layer 0";
    EXPECT_FLOAT_EQ(body.Position().z, 5.f) << "the ray's sync moved it";
}

}  // namespace
