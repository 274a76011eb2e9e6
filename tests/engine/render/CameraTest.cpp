#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(1080, 1920); }
    engine::Scene scene;
};

// A 60 degree camera at the origin looking along +z: tan(30) = 0.57735, aspect 0.5625.
TEST_F(CameraTest, ScreenPointsMapThroughTheFrustum) {
    auto& cam = scene.CreateObject("Cam").AddComponent<engine::Camera>();
    const engine::Ray centre = cam.ScreenPointToRay({540, 960});
    EXPECT_NEAR(centre.direction.z, 1.f, 1e-6f);
    EXPECT_NEAR(centre.origin.z, 0.3f, 1e-6f) << "rays start on the near plane";

    const engine::Vec3 topRight = cam.ScreenToWorldPoint({1080, 1920}, 10.f);
    EXPECT_NEAR(topRight.x, 10.f * 0.57735f * 0.5625f, 1e-3f);
    EXPECT_NEAR(topRight.y, 10.f * 0.57735f, 1e-3f);
    EXPECT_NEAR(topRight.z, 10.f, 1e-4f);

    const engine::Vec3 back = cam.WorldToScreenPoint(topRight);
    EXPECT_NEAR(back.x, 1080.f, 0.05f);
    EXPECT_NEAR(back.y, 1920.f, 0.05f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto& other = scene.CreateObject("Other").AddComponent<engine::Camera>();
    engine::SceneObject& a = scene.CreateObject("A");
    a.SetTag("MainCamera");
    auto& first = a.AddComponent<engine::Camera>();
    engine::SceneObject& b = scene.CreateObject("B");
    b.SetTag("MainCamera");
    auto& second = b.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(scene), &first);
    first.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(scene), &second);
    (void)other;
}

}  // namespace
