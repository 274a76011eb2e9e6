#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/support/OwnContext.h"

namespace {

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    engine::Camera& MakeCamera(const char* name, engine::CameraRenderType type) {
        auto& cam = scene.CreateObject(name).AddComponent<engine::Camera>();
        cam.SetRenderType(type);
        return cam;
    }
    testing_support::OwnContext own;  // a 1080 x 1920 screen of the test's own
    engine::Scene scene;
};

// A 60 degree camera on a 1080 x 1920 screen: tan 30 = 0.577350 vertically and
// 0.577350 x 0.5625 = 0.324760 horizontally, per unit of depth. Screen point
// (px, py) maps to view (0.324760 (2px/1080 - 1), 0.577350 (2py/1920 - 1), 1).
struct ScreenCase {
    engine::Vec2 screen;
    float depth;
    engine::Vec3 world;
};

TEST_F(CameraTest, ScreenToWorldPointsOfAnUnturnedCameraMatchHandComputedValues) {
    auto& cam = scene.CreateObject("Cam").AddComponent<engine::Camera>();
    const ScreenCase cases[] = {
        {{0, 0}, 10.f, {-3.247595f, -5.773503f, 10.f}},      // bottom-left corner
        {{540, 960}, 10.f, {0.f, 0.f, 10.f}},                // centre
        {{1080, 1920}, 10.f, {3.247595f, 5.773503f, 10.f}},  // top-right corner
        // The confetti points on the near plane: y = 0.3 x 0.577350 x (2 x 1536/1920 - 1).
        {{0, 1536}, 0.3f, {-0.0974279f, 0.1039230f, 0.3f}},
        {{1080, 1646}, 0.3f, {0.0974279f, 0.1237695f, 0.3f}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen (" << c.screen.x << ", " << c.screen.y << ")");
        ExpectNear(cam.ScreenToWorldPoint(c.screen, c.depth), c.world);
        const engine::Vec3 back = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 0.05f);
        EXPECT_NEAR(back.y, c.screen.y, 0.05f);
        EXPECT_NEAR(back.z, c.depth, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneOfAMovedAndTurnedCamera) {
    auto& cam = scene.CreateObject("Cam").AddComponent<engine::Camera>();
    {
        // Corner ray of the unturned camera: (0.324760, 0.577350, 1) / 1.199500.
        const engine::Ray r = cam.ScreenPointToRay({1080, 1920});
        ExpectNear(r.direction, {0.270746f, 0.481325f, 0.833680f});
        ExpectNear(r.origin, {0.0974279f, 0.1732051f, 0.3f});
    }
    // The shipped gameplay camera: at (2.5, 7, -5), turned 35 degrees down.
    cam.GetTransform().SetPosition({2.5f, 7.f, -5.f});
    cam.GetTransform().SetEulerAngles({35.f, 0.f, 0.f});
    {
        // The centre ray runs along the view axis: (0, -sin 35, cos 35).
        const engine::Ray r = cam.ScreenPointToRay({540, 960});
        ExpectNear(r.direction, {0.f, -0.573576f, 0.819152f});
        ExpectNear(r.origin, {2.5f, 7.f - 0.3f * 0.573576f, -5.f + 0.3f * 0.819152f});
    }
    {
        // The bottom edge is 30 degrees below the axis: 65 degrees below the horizon.
        // Its near-plane origin is the eye + 0.3 x (view axis - 0.577350 x view up),
        // with view up (0, cos 35, sin 35).
        const engine::Ray r = cam.ScreenPointToRay({540, 0});
        ExpectNear(r.direction, {0.f, -0.906308f, 0.422618f});
        ExpectNear(r.origin, {2.5f, 6.686046f, -4.853601f});
        // It meets the ground (y = 0) 1.735846 units behind the origin.
        const float t = -r.origin.y / r.direction.y;
        EXPECT_NEAR(r.GetPoint(t).z, -1.735846f, 1e-3f);
    }
    ExpectNear(cam.ScreenToWorldPoint({0, 1920}, 10.f), {-0.747595f, 5.993612f, 6.503066f}, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilOneIsSet) {
    auto& cam = scene.CreateObject("Cam").AddComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(cam.Aspect(), 0.5625f);
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.f / 1080.f);
    cam.SetAspect(1.f);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1.f);
    EXPECT_NEAR(cam.ScreenToWorldPoint({1920, 540}, 1.f).x, 0.577350f, 1e-5f)
        << "the set aspect is used for the horizontal extent";
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.f / 1080.f);
}

TEST_F(CameraTest, BelowItsKeptAspectTheCameraSeesAsWideAndWidensVertically) {
    auto& cam = scene.CreateObject("Cam").AddComponent<engine::Camera>();
    cam.SetKeepWidthBelowAspect(0.5625f);
    // At 9:16 and wider, the authored 60 degrees; at 9:21 (1080 x 2520) the width
    // of 9:16: tan(v/2) = 0.577350 x 0.5625 / (1080 / 2520) = 0.757772, v = 74.31.
    struct Case {
        int width;
        int height;
        float fieldOfView;
        float halfWidth;  // seen at depth 1
    };
    for (const Case& c :
         {Case{1080, 1920, 60.f, 0.324760f}, Case{1920, 1080, 60.f, 1.026400f},
          Case{1080, 2520, 74.3077f, 0.324760f}, Case{1080, 2160, 66.0090f, 0.324760f}}) {
        engine::Screen::SetSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_NEAR(cam.FieldOfView(), c.fieldOfView, 1e-3f);
        EXPECT_NEAR(cam.ScreenToWorldPoint({static_cast<float>(c.width), 0.f}, 1.f).x, c.halfWidth,
                    1e-5f);
        const engine::Vec3 top = cam.ScreenToWorldPoint({0.f, static_cast<float>(c.height)}, 1.f);
        EXPECT_NEAR(cam.WorldToScreenPoint(top).y, static_cast<float>(c.height), 0.05f)
            << "the screen mapping and its inverse agree";
    }
    cam.SetKeepWidthBelowAspect(0.f);
    EXPECT_NEAR(cam.FieldOfView(), 60.f, 1e-4f) << "unset: the authored field of view everywhere";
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
    b.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(scene), nullptr) << "an inactive object's camera is not main";
    first.SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(scene), &first);
    (void)other;
}

// The result window's two set-ups: the result camera as an overlay in the
// gameplay camera's stack, or on its own as a base camera with the stack emptied.
TEST_F(CameraTest, RenderOrderDrawsBaseCamerasEachFollowedByItsEnabledOverlays) {
    engine::Camera& gameplay = MakeCamera("Gameplay", engine::CameraRenderType::Base);
    engine::Camera& ui = MakeCamera("UI", engine::CameraRenderType::Overlay);
    engine::Camera& result = MakeCamera("Result", engine::CameraRenderType::Overlay);
    gameplay.Stack() = {&ui, &result};
    std::vector<engine::Camera*> order;

    engine::Camera::RenderOrder(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Camera*>{&gameplay, &ui, &result}));

    result.SetEnabled(false);
    engine::Camera::RenderOrder(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Camera*>{&gameplay, &ui}))
        << "a disabled overlay is skipped";

    gameplay.SetEnabled(false);
    engine::Camera::RenderOrder(scene, order);
    EXPECT_TRUE(order.empty()) << "overlays draw only through an enabled base camera's stack";

    // Result fills the screen: the stack is emptied and the result camera drawn alone.
    gameplay.Stack().clear();
    result.SetRenderType(engine::CameraRenderType::Base);
    result.SetEnabled(true);
    engine::Camera::RenderOrder(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Camera*>{&result}));

    // A base camera left in a stack is not drawn as an overlay.
    gameplay.SetEnabled(true);
    gameplay.Stack() = {&result, &ui};
    engine::Camera::RenderOrder(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Camera*>{&result, &gameplay, &ui}))
        << "base cameras draw in the order they were enabled";

    scene.Destroy(ui.Owner());
    scene.FlushDestroyed();
    engine::Camera::RenderOrder(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Camera*>{&result, &gameplay}))
        << "a destroyed overlay drops out of the stack";
}

}  // namespace
