// The confetti emitters at the screen's edges in front of a camera.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "tests/support/ContentFixture.h"

namespace {

// A camera turned to look along +x, so that its right is world -z: the offsets
// and the push forward follow the world's axes, not the camera's.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Cam", "position": [3, 2, 1], "rotation": [0, 90, 0],
     "components": [{"type": "Camera", "nearClip": 0.5}]},
    {"name": "Left"}, {"name": "Right"},
    {"name": "Win", "active": false, "components": [{"type": "PlacingConfetti", "camera": "Cam",
      "left": "Left", "right": "Right", "offset": 1.5}]}]})";

class PlacingConfettiTest : public ::testing::Test {
protected:
    PlacingConfettiTest() {
        engine::Screen::SetSize(1080, 1920);
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
    }

    engine::Vec3 At(const char* path) {
        return world.scene.FindObject(path)->GetTransform().Position();
    }
    // The screen point (and depth) where an emitter was before its world shifts.
    engine::Vec3 ScreenPointOf(engine::Vec3 placed, float outwards) {
        const auto& cam = *world.scene.FindObject("Cam")->GetComponent<engine::Camera>();
        return cam.WorldToScreenPoint(placed - engine::Vec3{outwards, 0.f, 5.f});
    }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(PlacingConfettiTest, EachEnableSetsTheEmittersAtTheEdgesThenShiftsThemOnWorldAxes) {
    EXPECT_EQ(At("Left"), (engine::Vec3{0, 0, 0})) << "nothing before the first enable";
    world.scene.FindObject("Win")->SetActive(true);
    const engine::Vec3 left = ScreenPointOf(At("Left"), -1.5f);
    const engine::Vec3 right = ScreenPointOf(At("Right"), 1.5f);
    EXPECT_NEAR(left.x, 0.f, 1e-2f);
    EXPECT_NEAR(left.y, 1536.f, 1e-2f) << "1920 - 1920/5";
    EXPECT_NEAR(right.x, 1080.f, 1e-2f);
    EXPECT_NEAR(right.y, 1646.f, 1e-2f) << "1920 - 1920/7 in whole pixels";
    EXPECT_NEAR(left.z, 0.5f, 1e-4f) << "at the near clip distance";

    world.scene.FindObject("Cam")->GetTransform().SetPosition({3, 12, 1});
    world.scene.FindObject("Win")->SetActive(false);
    world.scene.FindObject("Win")->SetActive(true);
    EXPECT_NEAR(ScreenPointOf(At("Left"), -1.5f).y, 1536.f, 1e-2f);
    EXPECT_NEAR(At("Left").y, 12.f + (1536.f / 960.f - 1.f) * 0.5f * std::tan(0.5236f), 1e-3f)
        << "placed again for the moved camera";
}

}  // namespace
