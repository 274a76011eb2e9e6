/*
 * Checks how a background under a camera is placed and sized when its object is created: it goes
 * one unit in front of the far plane, and its sprite and collider take the size of the view there.
 * Each test writes a small scene as JSON, loads it, which runs the creation, and reads the results
 * back from the components. The screen size is static state shared between tests, so a test whose
 * result depends on the aspect sets it before loading.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BoxCollider2D.h"
#include "tests/support/ContentFixture.h"

namespace {

// One row of the table: the texts build the scene and the numbers are what must come out. At
// distance z the height is 2 * z * tan(fieldOfView / 2), and the width is that height times the
// aspect.
struct FitCase {
    const char* name;
    const char* camera;      // the camera's fields
    const char* components;  // the background's other components
    float z;                 // expected local z
    float width, height;     // expected size of what is present
    engine::Vec2 offset{};   // the collider's authored offset, which the fit leaves alone
};

// The controller's entry follows c.components directly, so a fragment that is not empty must end
// in a comma or the JSON does not parse.
std::string Scene(const FitCase& c) {
    return std::string(R"({"type": "Scene", "objects": [
      {"name": "Camera", "components": [{"type": "Camera", )") +
           c.camera + R"(}], "children": [
        {"name": "Background", "position": [0, 0, 5], "components": [)" +
           c.components + R"({"type": "BackgroundController"}]}]}]})";
}

// The fit in 32-bit floats, on a portrait screen whose own aspect (0.5) is not the
// one asked of the camera.
TEST(BackgroundControllerTest, FillsTheViewJustInsideTheFarPlane) {
    // In the first row z is 1000 - 1 = 999, the height 2 * 999 * tan 30 = 1153.546 and the width
    // 1153.546 * 0.5625 = 648.870. The other rows have z = 101 - 1 = 100 and a height of 2 * 100 *
    // 1 = 200; where no aspect is authored, the width is 200 * 1000 / 2000 = 100.
    const FitCase cases[] = {
        {"a 9:16 portrait camera",
         R"("farClip": 1000, "fieldOfView": 60, "aspect": 0.5625)",
         R"({"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "offset": [3, 4]}, )",
         999.f,
         648.870f,
         1153.546f,
         {3, 4}},
        {"tan 45 is 1", R"("farClip": 101, "fieldOfView": 90, "aspect": 1)",
         R"({"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, )", 100.f, 200.f, 200.f},
        {"the screen's aspect when the camera has none", R"("farClip": 101, "fieldOfView": 90)",
         R"({"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, )", 100.f, 100.f, 200.f},
        {"no collider: the sprite is still sized", R"("farClip": 101, "fieldOfView": 90)",
         R"({"type": "SpriteRenderer"}, )", 100.f, 100.f, 200.f},
        {"no sprite: the collider is still sized", R"("farClip": 101, "fieldOfView": 90)",
         R"({"type": "BoxCollider2D"}, )", 100.f, 100.f, 200.f},
    };
    for (const FitCase& c : cases) {
        testing_support::ContentFixture content;
        testing_support::World world;
        // Must come before the load, because a camera without an aspect takes the screen's and the
        // fit reads it during creation.
        engine::Screen::SetSize(1000, 2000);
        content.AddFile("scenes/Fit.scene.json", Scene(c));
        ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Fit.scene.json")) << c.name;
        engine::SceneObject& background = *world.scene.FindObject("Camera/Background");
        const engine::Vec3 p = background.GetTransform().LocalPosition();
        // The authored z of 5 is replaced, not added to.
        EXPECT_EQ(p, (engine::Vec3{0, 0, c.z})) << c.name;
        if (const auto* sprite = background.GetComponent<engine::SpriteRenderer>()) {
            EXPECT_NEAR(sprite->size.x, c.width, 1e-3f) << c.name;
            EXPECT_NEAR(sprite->size.y, c.height, 1e-3f) << c.name;
        }
        if (const auto* box = background.GetComponent<engine::BoxCollider2D>()) {
            EXPECT_NEAR(box->Size().x, c.width, 1e-3f) << c.name;
            EXPECT_NEAR(box->Size().y, c.height, 1e-3f) << c.name;
            EXPECT_EQ(box->Offset(), c.offset) << c.name << ": the offset is not touched";
            if (const auto* sprite = background.GetComponent<engine::SpriteRenderer>()) {
                // Compared without a tolerance, unlike the sizes above: both components must hold
                // the very same floats.
                EXPECT_EQ(box->Size(), sprite->size) << c.name << ": the same size, exactly";
            }
        }
    }
}

TEST(BackgroundControllerTest, WithoutACameraNothingIsMovedOrSized) {
    testing_support::ContentFixture content;
    testing_support::World world;
    // Lonely has no camera above it at all, while Off/Background has one whose object is inactive.
    content.AddFile("scenes/Fit.scene.json", R"({"type": "Scene", "objects": [
      {"name": "Lonely", "position": [1, 2, 3], "components": [
        {"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, {"type": "BackgroundController"}]},
      {"name": "Off", "active": false, "components": [{"type": "Camera"}], "children": [
        {"name": "Background", "position": [1, 2, 3], "components": [
          {"type": "SpriteRenderer"}, {"type": "BackgroundController"}]}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Fit.scene.json"));
    engine::SceneObject& lonely = *world.scene.FindObject("Lonely");
    EXPECT_EQ(lonely.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 3}));
    // (1, 1) is the size both components have when the scene authors none.
    EXPECT_EQ(lonely.GetComponent<engine::SpriteRenderer>()->size, (engine::Vec2{1, 1}));
    EXPECT_EQ(lonely.GetComponent<engine::BoxCollider2D>()->Size(), (engine::Vec2{1, 1}));

    // An inactive camera object is not looked at; the fit waits for the object's creation,
    // which runs when it is first active, and the camera is found then.
    engine::SceneObject& off = *world.scene.FindObject("Off");
    off.SetActive(true);
    // The whole position is overwritten, (1, 2, 3) becoming (0, 0, 999). The camera authors no
    // farClip, and the result is that of a far plane at 1000.
    EXPECT_EQ(world.scene.FindObject("Off/Background")->GetTransform().LocalPosition(),
              (engine::Vec3{0, 0, 999}));
}

TEST(BackgroundControllerTest, LaterChangesOfTheCameraAreNotFollowed) {
    testing_support::ContentFixture content;
    testing_support::World world;
    engine::Screen::SetSize(1000, 2000);
    content.AddFile("scenes/Fit.scene.json", R"({"type": "Scene", "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "farClip": 101, "fieldOfView": 90}],
       "children": [{"name": "Background", "components": [
          {"type": "SpriteRenderer"}, {"type": "BackgroundController"}]}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Fit.scene.json"));
    // The screen's aspect goes from 0.5 to 2, so a repeated fit would make the sprite 400 wide
    // instead of 100.
    engine::Screen::SetSize(2000, 1000);
    world.Frames(2);
    EXPECT_EQ(
        world.scene.FindObject("Camera/Background")->GetComponent<engine::SpriteRenderer>()->size,
        (engine::Vec2{100, 200}))
        << "the aspect is the camera's at the moment of creation";
}

}  // namespace
