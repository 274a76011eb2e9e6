#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/PointerHandlers.h"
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
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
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
    engine::Input::Reset();
}

}  // namespace
