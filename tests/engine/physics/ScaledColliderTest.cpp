// Colliders whose objects game code scales, once or every frame (a fire shrinking
// under the foam): queries and trigger reports follow the new size at once, on
// every kind of collider and wherever it is mounted.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::Ball;
using physics_test::Body;
using physics_test::Box;
using physics_test::Reports;
using testing_support::World;
using Strings = std::vector<std::string>;

enum class Shape { Box, Sphere, Capsule };
enum class Mount {
    Static,             // its own collision object
    KinematicBody,      // the body's only shape
    DynamicBodyChild,   // a child of the compound of a body on the parent
    TriggerOnKinematic  // a trigger following its body
};

struct ScaleCase {
    const char* name;
    Shape shape;
    Mount mount;
};

class ScaledColliderTest : public ::testing::TestWithParam<ScaleCase> {
protected:
    // A collider half a unit deep towards -z at the origin, mounted as the case says;
    // returns the object to scale.
    engine::SceneObject& Mounted(const ScaleCase& c) {
        engine::SceneObject* parent = nullptr;
        if (c.mount == Mount::DynamicBodyChild) {
            parent = &world.scene.CreateObject("Cart");
            Body(*parent, 1.f, false, false);
        }
        engine::SceneObject& thing = world.scene.CreateObject("Thing", parent);
        engine::Collider* collider = nullptr;
        switch (c.shape) {
            case Shape::Box:
                collider = &thing.AddComponent<engine::BoxCollider>();
                break;
            case Shape::Sphere:
                collider = &thing.AddComponent<engine::SphereCollider>();
                break;
            case Shape::Capsule:
                collider = &thing.AddComponent<engine::CapsuleCollider>();  // along y
                break;
        }
        collider->SetTrigger(c.mount == Mount::TriggerOnKinematic);
        if (c.mount == Mount::KinematicBody || c.mount == Mount::TriggerOnKinematic)
            Body(thing, 1.f, false, true);
        return thing;
    }

    // How far a ray along +z from z = -10, x = 0.4 * scale (four fifths of the way
    // to the collider's side, so that it misses the collider at its old size when
    // it grew), runs before it meets the collider (Bullet's convex ray tests are
    // good to about a centimetre at a glancing angle); -1 when it misses.
    float Distance(float scale) {
        RaycastHit hit;
        if (!Physics::Raycast(world.scene, {{0.4f * scale, 0.f, -10.f}, Vec3::Forward()}, 20.f,
                              engine::kAllLayers, hit))
            return -1.f;
        return hit.distance;
    }
    // Where that ray should meet it: a box's face, or the round side of a sphere
    // or of a capsule standing along y.
    static float Expected(Shape shape, float scale) {
        const float half = 0.5f * scale;
        const float x = 0.4f * scale;
        return 10.f - (shape == Shape::Box ? half : std::sqrt(half * half - x * x));
    }

    World world;
};

TEST_P(ScaledColliderTest, QueriesMeetTheColliderAtItsNewSize) {
    const Shape shape = GetParam().shape;
    engine::SceneObject& thing = Mounted(GetParam());
    engine::Transform& t = thing.GetTransform();
    world.Frames(2);
    EXPECT_NEAR(Distance(1.f), Expected(shape, 1.f), 1e-2f);

    t.SetLocalScale(Vec3::One() * 2.f);  // queried before any step
    EXPECT_NEAR(Distance(2.f), Expected(shape, 2.f), 1e-2f);
    world.Frames(1);
    EXPECT_NEAR(Distance(2.f), Expected(shape, 2.f), 1e-2f);

    // Shrunk a little every frame, as a tween does.
    for (int i = 1; i <= 30; ++i) {
        t.SetLocalScale(Vec3::One() * (2.f - 1.75f * static_cast<float>(i) / 30.f));
        world.Frames(1);
    }
    EXPECT_NEAR(Distance(0.25f), Expected(shape, 0.25f), 1e-2f);
    EXPECT_EQ(Distance(1.f), -1.f) << "nothing left where it was larger";
    EXPECT_NEAR(t.Position().z, 0.f, 1e-4f) << "the body stays where it is";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledColliderTest,
    ::testing::Values(ScaleCase{"StaticBox", Shape::Box, Mount::Static},
                      ScaleCase{"StaticSphere", Shape::Sphere, Mount::Static},
                      ScaleCase{"StaticCapsule", Shape::Capsule, Mount::Static},
                      ScaleCase{"KinematicBox", Shape::Box, Mount::KinematicBody},
                      ScaleCase{"KinematicSphere", Shape::Sphere, Mount::KinematicBody},
                      ScaleCase{"ChildBox", Shape::Box, Mount::DynamicBodyChild},
                      ScaleCase{"ChildCapsule", Shape::Capsule, Mount::DynamicBodyChild},
                      ScaleCase{"TriggerBox", Shape::Box, Mount::TriggerOnKinematic},
                      ScaleCase{"TriggerSphere", Shape::Sphere, Mount::TriggerOnKinematic}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(ScaledTriggerTest, AShrinkingTriggerLetsGoOfWhatItNoLongerCoversAndTakesItBackWhenItGrows) {
    World world;
    engine::SceneObject& fire = Box(world.scene, "Fire", {}, {4.f, 2.f, 1.f}, true);
    Body(fire, 1.f, false, true);
    engine::SceneObject& runner = Ball(world.scene, "Runner", {1.5f, 0.f, 0.f}, 0.25f);
    Body(runner, 1.f, false, true);
    auto& seen = runner.AddComponent<Reports>();
    world.Frames(2);
    ASSERT_EQ(seen.Count("Enter Fire"), 1);

    fire.GetTransform().SetLocalScale({0.5f, 1.f, 1.f});  // 2 wide: the runner is outside
    world.Frames(2);
    EXPECT_EQ(seen.Count("Exit Fire"), 1);
    fire.GetTransform().SetLocalScale(Vec3::One());
    world.Frames(2);
    EXPECT_EQ(seen.Count("Enter Fire"), 2);
    EXPECT_EQ(seen.Count("Exit Fire"), 1);
}

}  // namespace
