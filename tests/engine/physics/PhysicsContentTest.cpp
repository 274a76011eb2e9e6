/*
 * Loads scenes written as JSON through the content fixture and checks both ends of the path: the
 * values read back from the components, and the motion and queries they lead to in a running
 * world. Values outside their range take one of two routes. Set from code, they are replaced by
 * usable ones and an error goes to the log; written in a content file, they make the load fail and
 * are gathered in a list of errors.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Vec3;

TEST(PhysicsContentTest, AuthoredBodiesCollidersAndSettingsLoadAndSimulate) {
    testing_support::ContentFixture content;
    testing_support::World world;
    // In place before the bad values are set below, because their messages are looked up in its
    // sink at the end.
    engine::ScopedLogCapture log;
    content.AddFile("s.json", R"({"type": "Scene",
        "settings": {"gravity": [0, -20, 0]},
        "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Player", "position": [0, 1.5, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody", "mass": 70, "freezeRotation": [1, 1, 1]}]},
        {"name": "Gate", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 2, "center": [0, 0, 5]}]}]})");
    // The lookups below dereference what they find, so a failed load has to end the test here.
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    // Values set from code are still made usable at run time, with an error.
    engine::SceneObject& bad = world.scene.CreateObject("Bad");
    bad.GetTransform().SetPosition({10.f, 0.f, 0.f});
    bad.AddComponent<engine::CapsuleCollider>().SetDirection(5);
    engine::Rigidbody& badBody = bad.AddComponent<engine::Rigidbody>();
    badBody.SetKinematic(true);
    badBody.SetMass(-1.f);

    engine::SceneObject& player = *world.scene.FindObject("Player");
    const auto& body = *player.GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body.Mass(), 70.f);
    EXPECT_EQ(body.FreezeRotation(), Vec3::One());
    EXPECT_EQ(player.GetComponent<engine::CapsuleCollider>()->Radius(), 0.4f);
    EXPECT_EQ(engine::Physics::Gravity(world.scene), (Vec3{0.f, -20.f, 0.f}));

    // The floor's top is at -0.5 + 0.5 = 0 and the capsule's half height is 0.9, so the player
    // drops from 1.5 and comes to rest with its centre at 0.9.
    world.RunUntil(1.5);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.9f, 0.02f) << "stands on the floor";
    std::vector<engine::Collider*> found;
    // The probe is 1 unit from the trigger's centre at (0, 0, 5), inside its radius of 2. Around
    // the object's own position, the origin, the trigger would end about 3 units short of it.
    engine::Physics::OverlapSphere(world.scene, {0.f, 1.f, 5.f}, 0.1f, engine::kAllLayers,
                                   engine::QueryTriggers::Include, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Owner().Name(), "Gate") << "the sphere sits at its centre offset";

    EXPECT_TRUE(log.sink.Contains(
        "[error] CapsuleCollider.direction of 'Bad': expected 0, 1 or 2 (the x, y or z axis), "
        "found 5; using 1 (context: Bad)"));
    EXPECT_TRUE(log.sink.Contains(
        "[error] Rigidbody.mass of 'Bad': expected a mass of at least 0.001, found -1; using "
        "0.001 (context: Bad)"));
}

TEST(PhysicsContentTest, AuthoredShapesAndMassesOutsideTheirRangesDoNotLoad) {
    testing_support::ContentFixture content;
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Bad", "components": [
            {"type": "CapsuleCollider", "direction": 5, "radius": -1},
            {"type": "Rigidbody", "mass": -1}]}]})");
    engine::Scene scene;
    engine::ContentErrors errors;
    EXPECT_FALSE(content.Loader().LoadScene(scene, "s.json", errors));
    std::vector<std::string> lines;
    // Comparing the formatted lines as one list checks their number, wording and order. One load
    // reports all three mistakes, and radius comes before direction although the file has them the
    // other way round.
    for (const engine::ContentError& e : errors.All())
        lines.push_back(e.Format());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "s.json: object 'Bad': field 'CapsuleCollider.radius': expected a number "
                         "from 0 to 100000, found -1",
                         "s.json: object 'Bad': field 'CapsuleCollider.direction': expected an "
                         "integer from 0 to 2, found 5",
                         "s.json: object 'Bad': field 'Rigidbody.mass': expected a number from "
                         "0.001 to 1000000, found -1"}));
}

}  // namespace
