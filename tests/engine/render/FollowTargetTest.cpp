/*
 * Loads a small scene in which two objects follow Runner and checks where simulated frames take
 * them: Rig through per-axis weights and an offset, Soft through smoothing over time.
 */
#include <gtest/gtest.h>

#include "engine/render/FollowTarget.h"
#include "tests/support/ContentFixture.h"

namespace {

TEST(FollowTargetTest, FollowsOnWeightedAxesAndSmoothsIndependentlyOfFrameRate) {
    testing_support::ContentFixture content;
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Runner", "position": [2, 1, 10]},
        {"name": "Rig", "position": [0, 0, 0], "components": [
            {"type": "FollowTarget", "target": "Runner", "offset": [0, 5, -6], "axes": [0.5, 1, 1]}]},
        {"name": "Soft", "components": [
            {"type": "FollowTarget", "target": "Runner", "offset": [0, 0, 0], "smoothing": 0.5}]}]})");
    testing_support::World world;
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    world.Frames(1);
    const engine::Vec3 rig = world.scene.FindObject("Rig")->GetTransform().Position();
    // Runner's position plus the offset is (2, 6, 4). Rig starts at the origin, so x covers half
    // of the 2 units while y and z go all the way.
    EXPECT_FLOAT_EQ(rig.x, 1.f) << "half weight on x";
    EXPECT_FLOAT_EQ(rig.y, 6.f);
    EXPECT_FLOAT_EQ(rig.z, 4.f);

    // After 0.5 s of smoothing with time constant 0.5 s, 1 - 1/e of the way is covered,
    // whether in 30 or in 120 frames.
    for (float dt : {1.f / 60.f, 1.f / 240.f}) {
        // Each frame length gets a fresh world, so both runs start from z = 0.
        testing_support::World w;
        ASSERT_TRUE(content.LoadScene(w.scene, "s.json"));
        w.RunUntil(0.5, dt);
        const engine::Vec3 soft = w.scene.FindObject("Soft")->GetTransform().Position();
        // 10 * (1 - 1/e) is about 6.32.
        EXPECT_NEAR(soft.z, 10.f * (1.f - std::exp(-1.f)), 0.01f) << dt;
    }
}

}  // namespace
