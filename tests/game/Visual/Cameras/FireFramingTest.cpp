// Where the foam finale's camera stands: the fire across the share of the width
// asked for, its middle where asked on the screen, and never past the character
// by more than allowed, on the 9:16 screen and a taller one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/Visual/Cameras/FireFraming.h"
#include "tests/support/ContentFixture.h"

namespace {

using TELO::Visual::Cameras::FireFraming;

class FireFramingTest : public ::testing::Test {
protected:
    FireFramingTest() {
        content.AddFile("s.json", R"({"type": "Scene", "objects": [
            {"name": "Rig", "components": [{"type": "FireFraming", "_view": "View",
               "_camera": "Rig/Camera", "_fill": 0.8, "_pitch": 12, "_height": 0.6,
               "_lookBack": [0, 3, 3], "_beyond": 1}],
             "children": [{"name": "Camera", "components": [{"type": "Camera",
               "fieldOfView": 66, "keepWidthBelowAspect": 0.5625}]}]},
            {"name": "View"}]})");
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
    }
    const FireFraming& Framing() {
        return *world.scene.FindObject("Rig")->GetComponent<FireFraming>();
    }
    engine::Camera& Camera() {
        return *world.scene.FindObject("Rig/Camera")->GetComponent<engine::Camera>();
    }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(FireFramingTest, TheFireFillsItsShareOfTheWidthAboveTheMiddleOnEveryPhoneShape) {
    const engine::Vec3 fire{2.5f, 0.5f, 40.f};
    for (const float aspect : {9.f / 16.f, 9.f / 21.f}) {
        SCOPED_TRACE(aspect);
        Camera().SetAspect(aspect);
        const float tanHeight = std::tan(Camera().FieldOfView() * 0.5f * 3.14159265f / 180.f);
        const engine::Vec3 at =
            Framing().CameraPosition(fire, 1.f, 60.f, tanHeight * aspect, tanHeight);
        // Put the camera there, turned back down the track and 12 degrees down.
        engine::Transform& t = Camera().GetTransform();
        t.SetPosition(at);
        t.SetRotation(engine::Quat::Euler({12.f, 180.f, 0.f}));
        const float width = static_cast<float>(engine::Screen::Width());
        const engine::Vec3 left = Camera().WorldToScreenPoint(fire + engine::Vec3{-4.f, 1.2f, 0.f});
        const engine::Vec3 right = Camera().WorldToScreenPoint(fire + engine::Vec3{4.f, 1.2f, 0.f});
        EXPECT_NEAR(std::fabs(right.x - left.x) / width, 0.8f, 0.01f) << "8 units across 80 %";
        EXPECT_NEAR(left.y / static_cast<float>(engine::Screen::Height()), 0.6f, 0.01f)
            << "its middle at 60 % of the height";
        EXPECT_LT(at.z, 60.f) << "on the character's side of the fire, short of it";
        EXPECT_GT(at.z, fire.z);
    }
}

TEST_F(FireFramingTest, AFireCloseBehindTheCharacterIsSeenFromNoFurtherThanAllowed) {
    Camera().SetAspect(9.f / 16.f);
    const float tanHeight = std::tan(33.f * 3.14159265f / 180.f);
    const engine::Vec3 fire{2.5f, 0.5f, 40.f};
    const engine::Vec3 far =
        Framing().CameraPosition(fire, 1.f, 80.f, tanHeight * 0.5625f, tanHeight);
    for (const float shorter : {1.f, 3.f}) {
        SCOPED_TRACE(shorter);
        // A character that stands before where the camera would, by more than `_beyond`.
        const float character = far.z - 1.f - shorter;
        const engine::Vec3 near =
            Framing().CameraPosition(fire, 1.f, character, tanHeight * 0.5625f, tanHeight);
        EXPECT_NEAR(near.z, character + 1.f, 1e-3f) << "no more than 1 unit past it";
        const engine::Vec3 aim = fire + engine::Vec3{0.f, 1.2f, 0.f};  // the fire's middle
        EXPECT_LT((near - aim).Length(), (far - aim).Length()) << "closer, on the same line";
        EXPECT_NEAR(engine::Dot((near - aim).Normalized(), (far - aim).Normalized()), 1.f, 1e-5f);
    }
    // A quarter closer at most: past that it stands where it must.
    const engine::Vec3 closest =
        Framing().CameraPosition(fire, 1.f, 40.5f, tanHeight * 0.5625f, tanHeight);
    const engine::Vec3 aim = fire + engine::Vec3{0.f, 1.2f, 0.f};
    EXPECT_NEAR((closest - aim).Length() / (far - aim).Length(), 0.75f, 1e-4f);
}

}  // namespace
