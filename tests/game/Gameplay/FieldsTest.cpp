// Force and buoyancy fields acting on bodies in a small physics scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/Gameplay/BuoyancyFIeld.h"
#include "tests/support/ContentFixture.h"

namespace {

class FieldsTest : public ::testing::Test {
protected:
    // Wraps the comma-separated object texts in a scene and loads it into the world. It returns
    // nothing because gtest allows fatal assertions in void functions alone.
    void Load(const std::string& objects) {
        content.AddFile("s.json", R"({"type": "Scene", "objects": [)" + objects + "]}");
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    }
    // The path has to name an object of the loaded scene that carries a Rigidbody; both lookups
    // are dereferenced without a check.
    engine::Rigidbody& Body(const char* path) {
        return *world.scene.FindObject(path)->GetComponent<engine::Rigidbody>();
    }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(FieldsTest, TwoBodiesMakeTheBuoyancyClockRunTwiceAsFastAndAnExitSetsItBack) {
    Load(R"({"name": "Field", "components": [{"type": "BuoyancyFIeld"},
                {"type": "BoxCollider", "isTrigger": true, "size": [20, 200, 20]}]},
            {"name": "A", "position": [-2, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
            {"name": "B", "position": [2, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
    auto& field = *world.scene.FindObject("Field")->GetComponent<BuoyancyFIeld>();
    world.RunUntil(0.2, 0.02f);  // ten physics steps, both bodies inside all along
    // Each body inside adds a third of the step to the one shared clock. From 1.5, ten steps with
    // two bodies give 1.5 + 20 * 0.00667, about 1.633; a clock counted once per step would stop
    // near 1.567.
    EXPECT_NEAR(field.Time(), 1.5f + 10 * 2 * (0.02f / 3.f), 1e-4f);
    EXPECT_GT(Body("A").Velocity().y, 5.f) << "lifted at several times gravity";

    world.scene.FindObject("A")->GetTransform().SetPosition({100, 0, 0});  // A leaves the field
    // Read before the frame that handles the exit, because the expected value starts from it:
    // gravity first takes off 9.81 * 0.02, about 0.196, then the rest is divided by three.
    const float ay = Body("A").Velocity().y;
    world.Frames(1, 0.02f);
    // The extra third of a step leaves room for B, which is still inside and may add its share
    // after the exit has set the clock to 0.1.
    EXPECT_LT(field.Time(), 0.1f + 0.02f / 3.f + 1e-4f)
        << "back to 0.1 for the body that stays too";
    EXPECT_NEAR(Body("A").Velocity().y, (ay - 9.81f * 0.02f) / 3.f, 0.5f)
        << "damped by three on leaving";
}

TEST_F(FieldsTest, AForceFieldDropsHorizontalSpeedAndPullsTowardsItsCentreLine) {
    Load(R"({"name": "Field", "components": [{"type": "ForceField", "_force": 10},
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
            {"name": "Fast", "position": [-1, 0, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]},
            {"name": "Centred", "position": [0, 0, 1], "components": [
                {"type": "Rigidbody", "useGravity": false, "mass": 2}, {"type": "SphereCollider", "radius": 0.2}]})");
    // Set after loading and before the first frame, so the field meets this speed on its first
    // step. The box reaches 2 units from its centre, so both bodies start inside it.
    Body("Fast").SetVelocity({30, 0, 0});
    Body("Centred").SetVelocity({0, 0, 0});
    world.Frames(1, 0.02f);
    const engine::Vec3 v = Body("Fast").Velocity();
    // Speed replaced by the pull: distance about 1 to 0.4, times force 10 and step 0.02, mass 1.
    EXPECT_GT(v.x, 0.f);
    // The largest pull is distance 1 * force 10 * 0.02 / mass 1 = 0.2, so 0.25 leaves some slack
    // while any noticeable remainder of the 30 would fail.
    EXPECT_LT(v.x, 0.25f) << "the entering speed of 30 is gone";
    EXPECT_NEAR(v.z, 0.f, 1e-4f);
    EXPECT_NEAR(Body("Centred").Velocity().x, 0.f, 1e-5f) << "no pull on the centre line";
    // Distance 1 * 10 * 0.02 = 0.2, halved by the mass of 2 to 0.1, and negative because the
    // centre lies towards smaller z.
    EXPECT_NEAR(Body("Centred").Velocity().z, -10.f * 0.02f * 1.f / 2.f, 1e-3f)
        << "divided by the mass";
}

}  // namespace
