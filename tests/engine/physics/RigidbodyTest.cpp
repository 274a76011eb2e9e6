/*
 * Checks how bodies answer to forces, to an explosion and to positions written straight into their
 * transforms. A test builds a world, acts on a body or its transform, runs frames and reads the
 * result back from both. Tests of written moves run a frame before the move in question, so that
 * the physics holds a starting place from which the next frame can carry out the move. Expected
 * resting places follow from box faces and the radius or half height of the moving shape.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::ForceMode;
using engine::Vec3;
using physics_test::Body;
using physics_test::Box;
using testing_support::World;

// Length of one frame in seconds. The force test counts on Frame(kStep) running exactly one
// physics step of this length.
constexpr float kStep = 0.02f;

struct ModeCase {
    const char* name;
    ForceMode mode;
    bool perMass;   // the velocity change is divided by the mass
    bool overStep;  // the velocity change is spread over the step

    // GoogleTest finds this by argument lookup and prints the case's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class ForceModeTest : public ::testing::TestWithParam<ModeCase> {};

// A push of 2 on mass 4 must give 2 / 4 * 0.02 = 0.01 for Force, 2 * 0.02 = 0.04 for Acceleration,
// 0.5 for Impulse and 2 for VelocityChange. The modes spread over the step show nothing until the
// step has run; the other two change the velocity at once.
TEST_P(ForceModeTest, ChangesVelocityAsDocumentedForTwoMasses) {
    const ModeCase c = GetParam();
    World world;
    for (const float mass : {1.f, 4.f}) {
        // Both balls share one world, so they are set apart at x 10 and x 40 and cannot touch.
        engine::SceneObject& ball =
            physics_test::Ball(world.scene, "Ball", {mass * 10.f, 0, 0}, 0.5f);
        engine::Rigidbody& body = Body(ball, mass, false);
        body.AddForce({0.f, 0.f, 2.f}, c.mode);
        const float instant = c.overStep ? 0.f : (c.perMass ? 2.f / mass : 2.f);
        EXPECT_FLOAT_EQ(body.Velocity().z, instant) << "mass " << mass << ", before the step";
        world.runtime.Frame(kStep);
        const float expected = (c.perMass ? 2.f / mass : 2.f) * (c.overStep ? kStep : 1.f);
        EXPECT_NEAR(body.Velocity().z, expected, 1e-5f) << "mass " << mass << ", after the step";
        world.runtime.Frame(kStep);
        EXPECT_NEAR(body.Velocity().z, expected, 1e-5f) << "forces last one step";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ModeCase{"Force", ForceMode::Force, true, true},
                      ModeCase{"Acceleration", ForceMode::Acceleration, false, true},
                      ModeCase{"Impulse", ForceMode::Impulse, true, false},
                      ModeCase{"VelocityChange", ForceMode::VelocityChange, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, KinematicPiecesStayUntilReleasedThenTheExplosionScattersTheNearerFaster) {
    World world;
    Box(world.scene, "Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
    const Vec3 centre{0.f, 1.3f, 0.f};
    const float distances[] = {1.f, 2.f, 3.5f, 6.f};  // the last one beyond the radius
    std::vector<engine::Rigidbody*> pieces;
    for (const float d : distances) {
        engine::SceneObject& piece = Box(world.scene, "Piece", {d, 1.3f, 0.f}, {0.3f, 0.3f, 0.3f});
        pieces.push_back(&Body(piece, 1.f, false, true));
    }
    world.RunUntil(1.0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->GetTransform().Position(), (Vec3{distances[i], 1.3f, 0.f}))
            << "kinematic pieces stand still";
    }

    for (engine::Rigidbody* piece : pieces) {
        // The release comes before the push, so the impulse acts on a body that is already
        // dynamic. Velocities are read before any further frame, so gravity has not yet added to
        // them.
        piece->SetUseGravity(true);
        piece->SetKinematic(false);
        piece->AddExplosionForce(10.f, centre, 5.f, 1.f, ForceMode::Impulse);
    }
    // The nearest: falloff 1 - 1/5, pushed away from (0, 0.3, 0), i.e. along (1, 1, 0).
    const Vec3 v = pieces[0]->Velocity();
    EXPECT_NEAR(v.x, 8.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(v.y, 8.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-6f);
    // By the same falloff the impulses are 8, 6 and 3, then 0 for the piece at distance 6, outside
    // the radius of 5.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LT(pieces[i]->Velocity().Length(), pieces[i - 1]->Velocity().Length());
    EXPECT_GT(pieces[2]->Velocity().y, 0.f) << "lifted";
    EXPECT_EQ(pieces[3]->Velocity(), Vec3{}) << "beyond the radius";

    // RunUntil takes a time on the world's clock, not a duration, so this runs 0.2 s more. The
    // nearest piece covers about 5.66 * 0.2 = 1.1 in x, well over the 0.5 asked for.
    world.RunUntil(1.2);
    EXPECT_GT(pieces[0]->GetTransform().Position().x, distances[0] + 0.5f) << "flying";
    const Vec3 far = pieces[3]->GetTransform().Position();
    EXPECT_FLOAT_EQ(far.x, distances[3]) << "only falls";
    EXPECT_LT(far.y, 1.3f);
}

TEST(RigidbodyTest, WrittenTransformsMoveBodiesKinematicOnesExactlyDynamicOnesKeepTheirVelocity) {
    World world;
    engine::SceneObject& lift = Box(world.scene, "Lift", {0.f, 0.f, 0.f}, Vec3::One());
    const engine::Rigidbody& kinematic = Body(lift, 1.f, false, true);
    engine::SceneObject& drifter = Box(world.scene, "Drifter", {10.f, 0.f, 0.f}, Vec3::One());
    engine::Rigidbody& dynamic = Body(drifter, 1.f, false);
    dynamic.SetVelocity({1.f, 0.f, 0.f});
    world.runtime.Frame(kStep);

    lift.GetTransform().SetPosition({0.f, 3.f, 0.f});
    // Puts x back to 10 after the first frame's drift, so one more step at velocity 1 ends at
    // 10.02. The 5 units in y are a change of place and must not show up as further motion.
    drifter.GetTransform().SetPosition({10.f, 5.f, 0.f});
    world.runtime.Frame(kStep);
    EXPECT_EQ(kinematic.Position(), (Vec3{0.f, 3.f, 0.f}));
    EXPECT_EQ(lift.GetTransform().Position(), (Vec3{0.f, 3.f, 0.f}));
    EXPECT_NEAR(dynamic.Position().x, 10.f + kStep, 1e-5f);
    EXPECT_NEAR(dynamic.Position().y, 5.f, 1e-5f);
    EXPECT_EQ(drifter.GetTransform().Position(), dynamic.Position()) << "written back";
    EXPECT_NEAR(dynamic.Velocity().x, 1.f, 1e-5f);
}

TEST(RigidbodyTest, WrittenMovesStopAtWallsHoweverLongAndOnlyATeleportCrossesThem) {
    World world;
    Box(world.scene, "Wall", {0.f, 0.f, 5.f}, {4.f, 4.f, 0.5f});
    engine::SceneObject& runner = physics_test::Ball(world.scene, "Runner", {}, 0.5f);
    const engine::Rigidbody& body = Body(runner, 1.f, false);
    const auto& reports = runner.AddComponent<physics_test::Reports>();
    engine::Transform& t = runner.GetTransform();
    // Where the ball's centre rests against the wall: centre 5, less half the thickness, less the
    // radius, which is 4.25.
    const float held = 5.f - 0.25f - 0.5f;

    t.SetPosition({0.f, 0.f, 2.5f});
    world.runtime.Frame(kStep);
    t.SetPosition({0.f, 0.f, 5.f});  // a run into the wall
    world.runtime.Frame(kStep);
    EXPECT_NEAR(body.Position().z, held, 0.01f) << "held in front of it";
    EXPECT_EQ(reports.log, (std::vector<std::string>{"Begin Wall"}));

    // The goal is clear of the wall, so a test of the end position alone would let the ball
    // through. The path between has to be checked.
    t.SetPosition({0.f, 0.f, 20.f});  // a jump far past it in one write
    world.runtime.Frame(kStep);
    EXPECT_NEAR(body.Position().z, held, 0.01f) << "still held: a move, however long";
    EXPECT_NEAR(t.Position().z, held, 0.01f);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"Begin Wall"}));

    // Unlike a written position, this changes the place without a sweep. The contact must then
    // end, and the second frame shows that the ball stays where it was put.
    engine::Physics::Teleport(t, {0.f, 0.f, 20.f});  // put down on the far side
    EXPECT_EQ(t.Position().z, 20.f);
    world.runtime.Frame(kStep);
    world.runtime.Frame(kStep);
    EXPECT_EQ(body.Position().z, 20.f) << "nothing drags it back to the wall";
    EXPECT_EQ(t.Position().z, 20.f);
    EXPECT_EQ(body.Velocity(), Vec3{});
    EXPECT_EQ(reports.log, (std::vector<std::string>{"Begin Wall", "End Wall"}));
}

// The block's near side is at x 2, so a capsule of radius 0.4 must stop at 1.6. All three goals
// lie beyond the block and still over the floor, which reaches to x 2000; only the length of the
// jump differs.
TEST(RigidbodyTest, ASidewaysJumpAcrossTheTrackInOneFrameStopsAtTheBlockBetween) {
    // The character (a capsule standing on the floor) and a block in the middle lane.
    for (const float to : {5.f, 20.f, 1000.f}) {
        SCOPED_TRACE(to);
        World world;
        Box(world.scene, "Floor", {0.f, -0.5f, 0.f}, {4000.f, 1.f, 20.f});
        Box(world.scene, "Block", {2.5f, 1.f, 0.f}, {1.f, 2.f, 1.f});
        engine::SceneObject& player = world.scene.CreateObject("Player");
        player.GetTransform().SetPosition({0.5f, 1.f, 0.f});
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.f);
        engine::Rigidbody& body = Body(player);
        body.SetFreezeRotation(Vec3::One());
        world.runtime.Frame(kStep);

        player.GetTransform().SetPosition({to, 1.f, 0.f});
        // The first frame carries out the move; the others check that the capsule does not work
        // its way into the block afterwards.
        for (int i = 0; i < 5; ++i) {
            world.runtime.Frame(kStep);
            EXPECT_LE(body.Position().x, 2.f - 0.4f + 0.01f) << "never inside the block";
        }
        EXPECT_NEAR(body.Position().x, 2.f - 0.4f, 0.02f) << "stopped at its side";
        EXPECT_NEAR(player.GetTransform().Position().x, body.Position().x, 1e-5f);
    }
}
// Written moves of a capsule on a floor box: the floor under a run never holds
// it back, but what it runs or drops into does, however low.
TEST(RigidbodyTest, AWrittenMoveRidesOverTheFloorAndStopsAtAKerbOrOnTheFloorBelow) {
    // Moves a capsule (radius 0.4, its rounded bottom's centre 0.6 under its
    // centre) from `start` to `goal` in one write; where the physics puts it.
    auto move = [](Vec3 start, Vec3 goal) {
        World world;
        Box(world.scene, "Floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 40.f});
        Box(world.scene, "Kerb", {0.f, 0.15f, 3.f}, {4.f, 0.3f, 1.f});
        engine::SceneObject& player = world.scene.CreateObject("Player");
        player.GetTransform().SetPosition(start);
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.f);
        // Gravity is off, so the written move alone decides where the capsule ends.
        engine::Rigidbody& body = Body(player, 1.f, false);
        body.SetFreezeRotation(Vec3::One());
        world.runtime.Frame(kStep);
        player.GetTransform().SetPosition(goal);
        world.runtime.Frame(kStep);
        return body.Position();
    };
    // Stays clear of the kerb, whose front is at z 2.5, while the capsule reaches only z 1.9. The
    // floor it touches all along is the one thing that could stop it.
    const Vec3 run = move({0.f, 1.f, 0.f}, {1.5f, 1.f, 1.5f});
    EXPECT_NEAR(run.x, 1.5f, 1e-4f);
    EXPECT_NEAR(run.z, 1.5f, 1e-4f) << "the floor is not in the way";
    // The kerb's top (y 0.3) lies under the rounded bottom's centre (y 0.4): the
    // capsule slides up its edge but not through it.
    EXPECT_LT(move({0.f, 1.f, 0.f}, {0.f, 1.f, 6.f}).z, 3.f);
    // The goal lies wholly beneath the floor box, where nothing overlaps. The sweep has to stop at
    // the floor's top, y 0, which puts the centre one half height above it.
    const Vec3 drop = move({0.f, 4.f, 0.f}, {0.f, -2.f, 0.f});
    EXPECT_NEAR(drop.y, 1.f, 0.01f) << "set down on the floor, not in it";
}

// A component of 1 freezes that axis and 0 leaves it free. The impulse and the spin are given
// after the freeze and must leave exactly zero, while half a second of gravity brings y to about
// -4.9.
TEST(RigidbodyTest, FrozenAxesKeepTheirVelocityAtZero) {
    World world;
    engine::SceneObject& ball = physics_test::Ball(world.scene, "Ball", {0.f, 5.f, 0.f}, 0.5f);
    engine::Rigidbody& body = Body(ball);
    body.SetFreezePosition({1.f, 0.f, 1.f});
    body.SetFreezeRotation(Vec3::One());
    body.AddForce({3.f, 0.f, 3.f}, ForceMode::Impulse);
    body.SetAngularVelocity({1.f, 2.f, 3.f});
    world.RunUntil(0.5);
    EXPECT_EQ(body.Velocity().x, 0.f);
    EXPECT_EQ(body.Velocity().z, 0.f);
    EXPECT_LT(body.Velocity().y, -4.f) << "falling is not frozen";
    EXPECT_EQ(body.AngularVelocity(), Vec3{});
    EXPECT_EQ(ball.GetTransform().Position().x, 0.f);
}

// The second that passes while the ball is inactive must not move it. Once active again it runs
// from 1.0 to 1.5 with its kept velocity of 2, which gives z 1; had the velocity been lost, it
// would still be at 0.
TEST(RigidbodyTest, VelocityAndFlagsOutlastDeactivation) {
    World world;
    engine::SceneObject& ball = physics_test::Ball(world.scene, "Ball", {0.f, 0.f, 0.f}, 0.5f);
    engine::Rigidbody& body = Body(ball, 1.f, false);
    body.SetVelocity({0.f, 0.f, 2.f});
    ball.SetActive(false);
    EXPECT_EQ(body.Velocity(), (Vec3{0.f, 0.f, 2.f}));
    world.RunUntil(1.0);
    EXPECT_EQ(ball.GetTransform().Position(), Vec3{}) << "out of the world";
    ball.SetActive(true);
    world.RunUntil(1.5);
    EXPECT_NEAR(ball.GetTransform().Position().z, 1.f, 0.05f);
}

}  // namespace
