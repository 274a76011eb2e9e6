// The case the game lives on: a dynamic character with frozen rotation, moved by
// its own code writing its transform every frame, runs into a standing wall.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Vec3;
using physics_test::Body;
using physics_test::Box;
using physics_test::Reports;

// Moves its object by `velocity` every frame tick, as the character's code does.
class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)
public:
    Vec3 velocity{};

protected:
    void OnTick(float dt) override {
        engine::Transform& t = GetTransform();
        t.SetPosition(t.Position() + velocity * dt);
    }
};

struct Case {
    const char* name;
    float frameTime;
    bool kinematicWall;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CharacterWallTest : public ::testing::TestWithParam<Case> {
protected:
    static constexpr float kRadius = 0.5f;
    static constexpr float kSpeed = 10.f;  // the fastest the game runs
    // The wall block spans x -1..1 and z 10..16: a front face and a long side.
    static constexpr float kFront = 10.f;
    static constexpr float kSide = 1.f;

    void SetUp() override {
        Box(world.scene, "Floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 60.f});
        engine::SceneObject& wall = Box(world.scene, "Wall", {0.f, 1.f, 13.f}, {2.f, 2.f, 6.f});
        if (GetParam().kinematicWall)
            Body(wall, 1.f, false, true);

        engine::SceneObject& player = world.scene.CreateObject("Player");
        player.SetTag("Player");
        player.GetTransform().SetPosition({0.f, 1.f, 0.f});
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(kRadius);
        capsule.SetHeight(2.f);
        body = &Body(player);
        body->SetFreezeRotation(Vec3::One());
        runner = &player.AddComponent<Runner>();
        reports = &player.AddComponent<Reports>();
    }

    // Runs for `seconds` at the case's frame time, tracking how deep the
    // character's body ever got into the wall's front and side.
    void Run(Vec3 velocity, float seconds) {
        runner->velocity = velocity;
        const int frames = static_cast<int>(seconds / GetParam().frameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.runtime.Frame(GetParam().frameTime);
            const Vec3 p = body->Position();
            if (std::abs(p.x) < kSide) {
                frontDepth = std::max(frontDepth, p.z + kRadius - kFront);
                ASSERT_LT(p.z, kFront) << "went into the wall";
            }
            if (p.z > kFront)
                sideDepth = std::max(sideDepth, kSide - (p.x - kRadius));
        }
    }

    testing_support::World world;
    engine::Rigidbody* body = nullptr;
    Runner* runner = nullptr;
    Reports* reports = nullptr;
    float frontDepth = -1.f;
    float sideDepth = -1.f;
};

TEST_P(CharacterWallTest, PressingIsOneContactUntilSteeringAwayAndComingBackIsANewOne) {
    Run({0.f, 0.f, kSpeed}, 1.f);
    ASSERT_EQ(reports->Count("Begin Wall"), 1) << "reached the wall";
    Run({0.f, 0.f, kSpeed}, 5.f);
    EXPECT_EQ(reports->Count("Begin Wall"), 1) << "one contact however long it presses";
    EXPECT_EQ(reports->Count("End Wall"), 0);
    EXPECT_LE(frontDepth, 0.03f);
    EXPECT_NEAR(body->Position().z, kFront - kRadius, 0.03f) << "held at the wall";
    EXPECT_NEAR(body->Position().y, 1.f, 0.05f) << "still standing on the floor";

    // Steer right while still running: it slides off the front and runs past the side.
    Run({8.f, 0.f, kSpeed}, 0.3f);
    Run({0.f, 0.f, kSpeed}, 0.15f);
    EXPECT_EQ(reports->Count("End Wall"), 1);
    EXPECT_GT(body->Position().z, kFront) << "running alongside the wall";

    // Steer back into the wall's side while running on.
    Run({-8.f, 0.f, kSpeed}, 0.3f);
    EXPECT_EQ(reports->Count("Begin Wall"), 2);
    EXPECT_EQ(reports->Count("End Wall"), 1);
    EXPECT_LE(sideDepth, 0.03f);
    EXPECT_EQ(reports->Count("Begin Floor"), 1) << "the floor contact never flickered";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CharacterWallTest,
                         ::testing::Values(Case{"StaticWallAt30", 1.f / 30.f, false},
                                           Case{"StaticWallAt60", 1.f / 60.f, false},
                                           Case{"StaticWallAt144", 1.f / 144.f, false},
                                           Case{"KinematicWallAt30", 1.f / 30.f, true},
                                           Case{"KinematicWallAt60", 1.f / 60.f, true},
                                           Case{"KinematicWallAt144", 1.f / 144.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
