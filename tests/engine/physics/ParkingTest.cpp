// Objects far from every moving body leave the lists Bullet's step walks and
// come back before anything can touch them: the lists hold the stretch around
// the movers however long the track, a fast body meets a far wall when it would
// have met a near one, touching idle objects stay, moved ones come back at once,
// and queries and sweeps find what is parked.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::Ball;
using physics_test::Body;
using physics_test::Box;
using physics_test::Reports;

class ParkingTest : public ::testing::Test {
protected:
    // The names of the objects whose colliders are in the step's lists now.
    std::set<std::string> InWorld() {
        std::set<std::string> names;
        btCollisionWorld& bullet =
            world.scene.Extension<engine::PhysicsWorld>().Bullet().Dynamics();
        for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
            const btCollisionObject& object = *bullet.getCollisionObjectArray()[i];
            if (object.getUserIndex() == engine::kColliderObject) {
                names.insert(static_cast<const engine::ColliderProxy*>(object.getUserPointer())
                                 ->collider->Owner()
                                 .Name());
            } else if (object.getUserIndex() == engine::kBodyObject) {
                names.insert(static_cast<const engine::BodyProxy*>(object.getUserPointer())
                                 ->rigidbody->Owner()
                                 .Name());
            }
        }
        return names;
    }
    bool IsIn(const std::string& name) { return InWorld().count(name) > 0; }

    // Walls beside the path every `gap` units from z = 10 on, alternately static
    // boxes and kinematic bodies.
    void Row(int walls, float gap) {
        for (int i = 0; i < walls; ++i) {
            engine::SceneObject& wall =
                Box(world.scene, "Wall" + std::to_string(i),
                    {3.f, 0.f, 10.f + gap * static_cast<float>(i)}, {1.f, 2.f, 1.f});
            if (i % 2 == 1)
                Body(wall, 1.f, false, true);
        }
    }

    engine::Rigidbody& Thrown(const std::string& name, Vec3 at, Vec3 velocity) {
        engine::Rigidbody& body = Body(Ball(world.scene, name, at, 0.5f), 1.f, false);
        body.SetVelocity(velocity);
        return body;
    }

    testing_support::World world;
};

TEST_F(ParkingTest, TheWorldHoldsTheStretchAroundTheMoversHoweverLongTheTrack) {
    Row(400, 5.f);  // 2000 units
    engine::Rigidbody& runner = Thrown("Runner", {0.f, 0.f, 0.f}, {0.f, 0.f, 20.f});
    std::size_t most = 0;
    for (int frame = 0; frame < 5000 && runner.Position().z < 1900.f; ++frame) {
        world.Frames(1, 0.02f);
        if (frame < 2)
            continue;  // newcomers leave after their first step
        const std::set<std::string> in = InWorld();
        most = std::max(most, in.size());
        // Every wall the runner could reach within a second is in the world.
        const float z = runner.Position().z;
        for (int i = 0; i < 400; ++i) {
            const float wallZ = 10.f + 5.f * static_cast<float>(i);
            if (std::abs(wallZ - z) < 8.f) {
                ASSERT_TRUE(in.count("Wall" + std::to_string(i))) << "wall " << i << " at " << z;
            }
        }
    }
    EXPECT_GT(runner.Position().z, 1900.f);
    EXPECT_LT(most, 20u) << "at most a few walls around the runner";
}

// Thrown at a wall far beyond every reach, and at the same wall near enough to be
// in the world all along: contact begins after as many steps, at the same depth.
TEST_F(ParkingTest, AFastBodyMeetsAParkedWallAfterAsManyStepsAsAStandingOne) {
    auto stepsToContact = [&](float distance) {
        testing_support::World local;
        engine::SceneObject& wall = Box(local.scene, "Wall", {0.f, 0.f, distance}, {4.f, 4.f, 1.f});
        Body(wall, 1.f, false, true);
        engine::Rigidbody& ball = Body(Ball(local.scene, "Ball", {}, 0.5f), 1.f, false);
        auto& reports = ball.Owner().AddComponent<Reports>();
        local.Frames(2, 0.02f);
        EXPECT_EQ(local.scene.Extension<engine::PhysicsWorld>()
                      .Bullet()
                      .Dynamics()
                      .getNumCollisionObjects(),
                  distance > 20.f ? 1 : 2);
        ball.SetVelocity({0.f, 0.f, 40.f});
        int steps = 0;
        while (reports.Count("Begin Wall") == 0 && steps < 1000) {
            local.Frames(1, 0.02f);
            ++steps;
        }
        return std::make_pair(steps, ball.Position().z - distance);
    };
    const auto near = stepsToContact(6.f);
    const auto far = stepsToContact(206.f);
    EXPECT_EQ(near.first + 250, far.first) << "200 units at 0.8 a step";
    EXPECT_NEAR(near.second, far.second, 1e-3f);
}

// A trigger over an idle kinematic body touches it, so neither leaves the world
// however far the movers go: the trigger hears Stay every step and never Exit.
TEST_F(ParkingTest, IdleObjectsThatTouchStayInTheWorldAndKeepTheirReports) {
    engine::SceneObject& block = Box(world.scene, "Block", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    Body(block, 1.f, false, true);
    engine::SceneObject& volume =
        Box(world.scene, "Volume", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true);
    auto& reports = volume.AddComponent<Reports>();
    Box(world.scene, "Lonely", {0.f, 0.f, 4.f}, {1.f, 1.f, 1.f});
    Thrown("Runner", {0.f, 0.f, -20.f}, {0.f, 0.f, -20.f});
    world.Frames(200, 0.02f);
    EXPECT_TRUE(IsIn("Block"));
    EXPECT_TRUE(IsIn("Volume"));
    EXPECT_FALSE(IsIn("Lonely"));
    EXPECT_EQ(reports.Count("Enter Block"), 1);
    EXPECT_EQ(reports.Count("Exit Block"), 0);
    EXPECT_EQ(reports.Count("Stay Block"), 199);
}

TEST_F(ParkingTest, AParkedObjectThatGameCodeMovesComesBackAtOnce) {
    engine::SceneObject& gate = Box(world.scene, "Gate", {0.f, 0.f, 100.f}, {4.f, 4.f, 1.f});
    Body(gate, 1.f, false, true);
    engine::Rigidbody& ball = Body(Ball(world.scene, "Ball", {}, 0.5f), 1.f, false);
    auto& reports = ball.Owner().AddComponent<Reports>();
    world.Frames(3, 0.02f);
    ASSERT_FALSE(IsIn("Gate"));
    gate.GetTransform().SetPosition({0.f, 0.f, 0.9f});
    world.Frames(1, 0.02f);
    EXPECT_TRUE(IsIn("Gate"));
    EXPECT_EQ(reports.Count("Begin Gate"), 1) << "the step after the move";
}

// A ball at rest falls asleep beside a gate, which then leaves the lists (no
// mover is left); thrown at it again, the ball finds it back before they touch,
// though its reach is where the last search for parked objects looked.
TEST_F(ParkingTest, ABodyWakingBesideAnObjectThatParkedWhileItSleptFindsItBack) {
    engine::SceneObject& gate = Box(world.scene, "Gate", {0.f, 0.f, 3.f}, {4.f, 4.f, 1.f});
    Body(gate, 1.f, false, true);
    engine::Rigidbody& ball = Body(Ball(world.scene, "Ball", {}, 0.5f), 1.f, false);
    auto& reports = ball.Owner().AddComponent<Reports>();
    world.Frames(3, 0.02f);
    ASSERT_TRUE(IsIn("Gate")) << "within the awake ball's reach";
    world.Frames(200, 0.02f);
    ASSERT_FALSE(IsIn("Gate")) << "left once the ball slept";
    ball.SetVelocity({0.f, 0.f, 5.f});
    world.Frames(1, 0.02f);
    EXPECT_TRUE(IsIn("Gate"));
    world.Frames(40, 0.02f);
    EXPECT_EQ(reports.Count("Begin Gate"), 1);
    EXPECT_LT(ball.Position().z, 2.5f - 0.5f + 0.01f) << "stopped by the gate";
}

TEST_F(ParkingTest, QueriesAndSweepsFindParkedColliders) {
    Box(world.scene, "Near", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f});
    engine::SceneObject& far = Box(world.scene, "Far", {0.f, 0.f, 300.f}, {1.f, 1.f, 1.f});
    Box(world.scene, "FarVolume", {0.f, 0.f, 320.f}, {1.f, 1.f, 1.f}, true);
    engine::SceneObject& runner = world.scene.CreateObject("Runner");
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(2.f);
    Body(runner, 1.f, false).SetFreezeRotation(Vec3::One());
    world.Frames(3, 0.02f);
    ASSERT_FALSE(IsIn("Far"));
    ASSERT_FALSE(IsIn("FarVolume"));

    std::vector<RaycastHit> hits;
    Physics::RaycastAll(world.scene, {{0.f, 0.f, 10.f}, Vec3::Forward()}, 1000.f,
                        engine::kAllLayers, hits, QueryTriggers::Include);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Owner().Name(), "Far");
    EXPECT_NEAR(hits[0].distance, 289.5f, 5e-3f);  // Bullet's ray cast tolerance
    EXPECT_EQ(hits[1].collider->Owner().Name(), "FarVolume");
    std::vector<engine::Collider*> found;
    Physics::OverlapSphere(world.scene, {0.f, 0.f, 302.f}, 2.f, engine::kAllLayers,
                           QueryTriggers::Ignore, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->Owner(), &far);

    // A long jump of the runner stops short of the parked box in the way.
    runner.GetTransform().SetPosition({0.f, 0.f, 400.f});
    world.Frames(1, 0.02f);
    EXPECT_NEAR(runner.GetTransform().Position().z, 4.5f - 0.4f - 0.005f, 2e-3f)
        << "stopped by Near first";
    runner.GetTransform().SetPosition({0.f, 3.f, 200.f});  // over Near
    world.Frames(1, 0.02f);
    runner.GetTransform().SetPosition({0.f, 0.f, 400.f});
    world.Frames(1, 0.02f);
    EXPECT_LT(runner.GetTransform().Position().z, 299.5f) << "stopped by the parked Far";
}

TEST_F(ParkingTest, ParkedCollidersCanBeSwitchedOffRelayeredAndDestroyed) {
    engine::SceneObject& far = Box(world.scene, "Far", {0.f, 0.f, 300.f}, {1.f, 1.f, 1.f});
    engine::SceneObject& other = Box(world.scene, "Other", {0.f, 0.f, 310.f}, {1.f, 1.f, 1.f});
    Thrown("Runner", {}, {0.f, 0.f, -5.f});
    world.Frames(3, 0.02f);
    ASSERT_FALSE(IsIn("Far"));
    far.SetLayer(9);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(world.scene, {{0.f, 0.f, 10.f}, Vec3::Forward()}, 1000.f, 1u << 9, hit))
        << "counted on its new layer while parked";
    EXPECT_EQ(&hit.collider->Owner(), &far);
    far.SetActive(false);
    EXPECT_FALSE(
        Physics::Raycast(world.scene, {{0.f, 0.f, 10.f}, Vec3::Forward()}, 1000.f, 1u << 9, hit));
    far.SetActive(true);
    world.Frames(3, 0.02f);
    EXPECT_TRUE(
        Physics::Raycast(world.scene, {{0.f, 0.f, 10.f}, Vec3::Forward()}, 1000.f, 1u << 9, hit));
    world.scene.Destroy(other);
    world.scene.Destroy(far);
    world.Frames(2, 0.02f);
    EXPECT_FALSE(Physics::Raycast(world.scene, {{0.f, 0.f, 10.f}, Vec3::Forward()}, 1000.f,
                                  engine::kAllLayers, hit));
}

}  // namespace
