// Camera rigs and their registry: lookups by type and by the hash of the name,
// moves that kill the previous one, resets to the pivot.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/Visual/Cameras/CameraUnit.h"
#include "game/Visual/Cameras/CamerasManager.h"
#include "tests/support/ContentFixture.h"

namespace {

using TELO::Visual::Cameras::CameraAnimSettings;
using TELO::Visual::Cameras::CamerasManager;
using TELO::Visual::Cameras::CameraTypes;
using TELO::Visual::Cameras::CameraUnit;

// The registry first, then rigs: two named "Rig", two of type mainCamera, one
// with a pivot and a camera below an inactive child and an active one.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Registry", "components": [{"type": "CamerasManager"}]},
    {"name": "Rig", "components": [{"type": "CameraUnit", "_cameraType": "mainCamera"}]},
    {"name": "Rig", "components": [{"type": "CameraUnit", "_cameraType": "mainCamera"}]},
    {"name": "Crane", "components": [{"type": "CameraUnit", "_defaultTransformPivot": "Home"}],
     "children": [
       {"name": "Off", "active": false, "components": [{"type": "Camera"}]},
       {"name": "Lens", "components": [{"type": "Camera"}]}]},
    {"name": "Home", "position": [0, 10, -5], "rotation": [30, 0, 0]},
    {"name": "Target", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Left", "position": [10, 0, 0], "rotation": [0, 270, 0]}]})";

// The signed difference of two angles in degrees, in (-180, 180].
float AngleBetween(float a, float b) {
    // fmod keeps the sign of a - b and its result is less than a full turn from 0, so a single
    // correction below is enough: 200 and -20 differ by 220, which becomes -140.
    float d = std::fmod(a - b, 360.f);
    if (d > 180.f)
        d -= 360.f;
    if (d <= -180.f)
        d += 360.f;
    return d;
}

class CamerasTest : public ::testing::Test {
protected:
    // No frame is run here: the lookups are expected to work as soon as the scene has loaded.
    CamerasTest() {
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
    }
    // Rigs are reached by root index because two share a name: 0 is the registry, 1 and 2 the rigs
    // named Rig, 3 the crane. Destroying a root may shift the indexes.
    CameraUnit& Unit(std::size_t root) {
        return *world.scene.Roots().at(root)->GetComponent<CameraUnit>();
    }
    engine::Transform& At(const char* path) { return world.scene.FindObject(path)->GetTransform(); }
    CamerasManager& registry() { return *CamerasManager::Instance(); }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(CamerasTest, LookupsReturnTheFirstRegisteredMatchAndPassOverDestroyedRigs) {
    EXPECT_EQ(registry().GetCameraByType(CameraTypes::mainCamera), &Unit(1));
    EXPECT_EQ(registry().GetCameraByType(CameraTypes::other), &Unit(3)) << "other unless authored";
    EXPECT_EQ(Unit(1).Id(), Unit(2).Id()) << "equal names, equal ids";
    // The id is signed, so the 32-bit hash 2795319881 reads as this negative number.
    EXPECT_EQ(Unit(1).Id(), -1499647415) << "the same id in every run: FNV-1a of \"Rig\"";
    EXPECT_EQ(registry().GetCameraById(Unit(1).Id()), &Unit(1));
    EXPECT_EQ(registry().GetCameraById(12345), nullptr);
    EXPECT_EQ(Unit(3).CameraComponent(),
              world.scene.FindObject("Crane/Lens")->GetComponent<engine::Camera>())
        << "the first camera on an active object";

    // Taken before the destroy, while index 2 still means the second rig.
    CameraUnit& second = Unit(2);
    world.scene.Destroy(*world.scene.Roots()[1]);
    world.Frames(1);
    EXPECT_EQ(registry().GetCameraByType(CameraTypes::mainCamera), &second);
    EXPECT_EQ(registry().GetCameraById(second.Id()), &second);
}

// Chains three moves on one rig, each beginning where the last one left it: by settings for the
// move alone, by settings with a rotation, then by a time alone.
TEST_F(CamerasTest, AMoveWithoutRotationKeepsTheRigsTurnAndASecondMoveStartsWhereItIs) {
    CameraUnit& crane = Unit(3);
    engine::Transform& rig = crane.GetTransform();
    rig.SetEulerAngles({0, 0, 20});
    // These settings carry a time and an ease for the move only, so Target's yaw of 90 must not
    // touch the roll of 20. Half of a linear second from x 0 to 10 gives 5.
    crane.MoveCameraToTransform(&At("Target"), CameraAnimSettings(1.f, engine::Ease::Linear));
    world.RunFor(0.5);
    EXPECT_NEAR(rig.Position().x, 5.f, 0.1f);
    EXPECT_NEAR(rig.EulerAngles().z, 20.f, 1e-3f) << "no rotation data: the turn stays";

    const engine::Vec3 halfway = rig.Position();
    crane.MoveCameraToTransform(
        &At("Home"), CameraAnimSettings(1.f, engine::Ease::Linear, 1.f, engine::Ease::Linear));
    world.Frames(1);
    // Starting over from the origin would put the rig about 5 units off, and a jump to Home about
    // 12, both well outside the 0.5.
    EXPECT_LT((rig.Position() - halfway).Length(), 0.5f) << "from the partly moved place";
    world.RunFor(1.0);
    EXPECT_LT((rig.Position() - engine::Vec3{0, 10, -5}).Length(), 1e-3f);
    EXPECT_NEAR(rig.EulerAngles().x, 30.f, 1e-2f);
    EXPECT_NEAR(rig.EulerAngles().z, 0.f, 1e-2f);

    crane.MoveCameraToTransform(&At("Target"), 0.5f);
    world.RunFor(0.6);
    EXPECT_LT((rig.Position() - engine::Vec3{10, 0, 0}).Length(), 1e-3f) << "the time-only move";
    EXPECT_NEAR(rig.EulerAngles().y, 90.f, 1e-2f) << "which turns too";
}

// Three rigs at the origin move to a target turned 270 degrees, halfway through:
// the time-only move eases both tweens by the tweening library's default ease and
// turns the short way (-90 degrees, not +270); a move by settings gives its
// rotation the rotation time and ease, its move the move time and ease.
TEST_F(CamerasTest, AMoveEasesAndTimesEachTweenAsAskedAndTurnsTheShortWay) {
    // Asked from the engine instead of written as a number, so the test follows whichever ease is
    // the default.
    const float byDefault = engine::EvaluateEase(engine::Ease::Unset, 0.5f);
    const struct {
        const char* what;
        std::size_t rig;  // root index
        std::function<void(CameraUnit&, engine::Transform&)> move;
        float x;    // halfway
        float yaw;  // halfway
    } cases[] = {
        {"one second, the default ease", 1,
         [](CameraUnit& u, engine::Transform& to) { u.MoveCameraToTransform(&to, 1.f); },
         10.f * byDefault, -90.f * byDefault},
        {"turning in half the move time", 2,
         [](CameraUnit& u, engine::Transform& to) {
             // Half a second ends the turn, at -90, and covers half of the move, at 5.
             u.MoveCameraToTransform(
                 &to, CameraAnimSettings(1.f, engine::Ease::Linear, 0.5f, engine::Ease::Linear));
         },
         5.f, -90.f},
        {"moving in half the turn time", 3,
         [](CameraUnit& u, engine::Transform& to) {
             // The other way round: the move has arrived at 10 and the turn is halfway, at -45.
             // The long way round would stand at +135, half a turn away.
             u.MoveCameraToTransform(
                 &to, CameraAnimSettings(0.5f, engine::Ease::Linear, 1.f, engine::Ease::Linear));
         },
         10.f, -45.f},
    };
    // All three start before the clock runs, so one half second serves every case.
    for (const auto& c : cases)
        c.move(Unit(c.rig), At("Left"));
    world.RunFor(0.5);
    for (const auto& c : cases) {
        const engine::Transform& rig = Unit(c.rig).GetTransform();
        EXPECT_NEAR(rig.Position().x, c.x, 1e-3f) << c.what;
        // The yaw may be read back as 315 where -45 is expected, so the angles are compared modulo
        // a full turn.
        EXPECT_NEAR(AngleBetween(rig.EulerAngles().y, c.yaw), 0.f, 1e-2f) << c.what;
    }
}

// A move to a target that is gone still ends the running move, with either kind
// of move: the rig stops where it is.
TEST_F(CamerasTest, AMoveToNoTargetStopsTheRunningMove) {
    const std::function<void(CameraUnit&)> toNothing[] = {
        [](CameraUnit& u) { u.MoveCameraToTransform(nullptr, 1.f); },
        [](CameraUnit& u) {
            u.MoveCameraToTransform(nullptr, CameraAnimSettings(1.f, engine::Ease::Linear));
        },
    };
    for (std::size_t i = 0; i < std::size(toNothing); ++i) {
        // A fresh rig for each overload, roots 1 and 2, so neither case starts from the other's
        // stopped place.
        CameraUnit& rig = Unit(1 + i);
        rig.MoveCameraToTransform(&At("Target"), CameraAnimSettings(1.f, engine::Ease::Linear));
        world.RunFor(0.25);
        const engine::Vec3 stopped = rig.GetTransform().Position();
        toNothing[i](rig);
        world.RunFor(1.0);
        // Exactly equal after longer than the rest of the move: a tween still running would have
        // brought the rig to x 10.
        EXPECT_EQ(rig.GetTransform().Position(), stopped) << "move " << i;
    }
}

TEST_F(CamerasTest, AResetSnapsToThePivotAndCancelsAMoveButWithoutAPivotChangesNothing) {
    // Root 1 has no pivot authored, so the reset has to leave the running move alone, not only the
    // place.
    CameraUnit& free = Unit(1);
    free.MoveCameraToTransform(&At("Target"), CameraAnimSettings(1.f, engine::Ease::Linear));
    world.RunFor(0.25);
    free.ResetTransform();
    world.RunFor(1.0);
    EXPECT_LT((free.GetTransform().Position() - engine::Vec3{10, 0, 0}).Length(), 1e-3f)
        << "no pivot: the move runs on";

    CameraUnit& crane = Unit(3);
    crane.MoveCameraToTransform(&At("Target"), CameraAnimSettings(1.f, engine::Ease::Linear));
    world.RunFor(0.25);
    crane.ResetTransform();
    // Checked without a frame in between: the reset sets the place at once.
    EXPECT_EQ(crane.GetTransform().Position(), At("Home").Position());
    world.RunFor(1.0);
    // The move had 0.75 seconds left; had it survived, it would have drawn the rig away to Target.
    EXPECT_EQ(crane.GetTransform().Position(), At("Home").Position()) << "the move was killed";
    EXPECT_NEAR(crane.GetTransform().EulerAngles().x, 30.f, 1e-2f);
}

// Builds its own scene, since the fixture's holds a registry.
TEST(CamerasRegistryTest, ARigWithoutARegistryIsAnError) {
    testing_support::ContentFixture content;
    testing_support::World world;
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Rig", "components": [{"type": "CameraUnit"}]}]})");
    // Captured before the load, because the rig reports while the scene loads. The load still
    // succeeds, and the list must hold this one line alone.
    engine::ScopedLogCapture log;
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    EXPECT_EQ(log.sink.Lines(),
              std::vector<std::string>{"[error] no CamerasManager to register the camera rig with "
                                       "(context: Rig)"});
}

}  // namespace
