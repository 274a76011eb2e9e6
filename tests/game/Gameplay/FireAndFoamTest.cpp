// The following fire and the end-of-level foam sequence, in the fixture scene.
#include <gtest/gtest.h>

#include "engine/render/AnimationController.h"
#include "engine/render/ParticleEffect.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/FollowingFire.h"
#include "tests/support/GameWorld.h"

namespace {

// Tests drive the fire and the end-of-level controller directly through these accessors. Each test
// calls Start itself, because the step count has to be in the scene before the scene is loaded.
class FireAndFoamTest : public ::testing::Test {
protected:
    // An empty argument runs the fixture scene as it stands. Otherwise the text is pasted in
    // unquoted as a JSON number, so Start("0") yields "NumOfTaps": 0 right after the controller's
    // type.
    void Start(const std::string& numOfTaps = "") {
        if (!numOfTaps.empty()) {
            std::string error;
            engine::DirectorySource fixtures(std::string(RUNNER_FIXTURES_DIR) + "/game");
            std::string scene = fixtures.Read("scenes/Main.scene.json", error).value_or("");
            const std::string from = R"("type": "EndOfLevelController", )";
            // If the scene could not be read or its spelling changed, find returns npos and
            // replace throws std::out_of_range, so a test cannot go on with the wrong step count.
            scene.replace(scene.find(from), from.size(),
                          from + R"("NumOfTaps": )" + numOfTaps + ", ");
            game.Put("scenes/Main.scene.json", scene);
        }
        ASSERT_TRUE(game.Start());
        game.Frames(1);
    }
    FollowingFire& Fire() { return game.Get<FollowingFire>("Level/Fire"); }
    EndOfLevelController& End() { return *EndOfLevelController::Instance(); }
    engine::Vec3 Scale(const char* path) { return game.Object(path).GetTransform().LocalScale(); }
    // Holds the pointer down for `seconds` from the next frame on, then lifts it.
    void Hold(double seconds) {
        game.Down({540, 900});
        game.RunFor(seconds);
        game.Up({540, 900});
        // The extra frame lets the release be taken in before the caller looks at the result.
        game.Frames(1);
    }

    testing_support::GameWorld game;
};

TEST_F(FireAndFoamTest, TheFireAdvancesAtItsSpeedAndResetsToItsStart) {
    Start();
    Fire().StartMoving(1.75f);
    game.RunFor(2.0);
    // Two seconds at 1.75 units per second cover 3.5 units, from -3.6 to -0.1.
    EXPECT_NEAR(game.Object("Level/Fire").GetTransform().Position().z, -3.6f + 3.5f, 0.05f);
    // The ember sits two levels below the fire and gets an odd scale, so a reset that reached past
    // the direct children would show up as 1 instead of 0.3.
    game.Object("Level/Fire/FlameB/Ember").GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    Fire().ScaleDown(10, 10);
    game.RunFor(0.3);
    Fire().ResetObj();
    EXPECT_EQ(game.Object("Level/Fire").GetTransform().Position(),
              (engine::Vec3{2.5f, 0.5f, -3.6f}));
    EXPECT_EQ(Scale("Level/Fire"), engine::Vec3::One());
    EXPECT_EQ(Scale("Level/Fire/FlameA"), engine::Vec3::One());
    EXPECT_EQ(Scale("Level/Fire/FlameB/Ember"), (engine::Vec3{0.3f, 0.3f, 0.3f}))
        << "deeper parts keep their scale";
    const float z = game.Object("Level/Fire").GetTransform().Position().z;
    game.RunFor(0.5);
    EXPECT_EQ(game.Object("Level/Fire").GetTransform().Position().z, z) << "the reset stopped it";
}

TEST_F(FireAndFoamTest, ScaleDownShrinksToTheShareOfStepsLeftFromWhereTheTweenStands) {
    Start();
    Fire().ScaleDown(1, 10);
    game.RunFor(0.3);
    // One step of ten done leaves (10 - 1) / 10 = 0.9 of the full size, on the fire and on its
    // child alike.
    EXPECT_NEAR(Scale("Level/Fire").x, 0.9f, 1e-4f);
    EXPECT_NEAR(Scale("Level/Fire/FlameA").x, 0.9f, 1e-4f);
    Fire().ScaleDown(2, 10);
    // Six frames are too few for the shrink towards 0.8 to be over, so the next call meets a
    // running tween. If that call restarted from full size, the next reading would not be below
    // midway.
    game.Frames(6);
    const float midway = Scale("Level/Fire").x;
    EXPECT_LT(midway, 0.9f);
    Fire().ScaleDown(10, 10);  // the running tween is dropped where it stands
    game.Frames(1);
    EXPECT_LT(Scale("Level/Fire").x, midway);
    game.RunFor(0.3);
    EXPECT_EQ(Scale("Level/Fire"), engine::Vec3{});
}

TEST_F(FireAndFoamTest, HoldingForALittleMoreThanFiveSecondsWinsAndOneFrameTapsAddNothing) {
    Start();
    game.Tap({540, 960});  // leave the menu: play
    End().StartEndOfLevel();
    EXPECT_TRUE(End().isEndOfLevel());
    EXPECT_FALSE(game.Object("Player").ActiveSelf());
    EXPECT_TRUE(game.Object("Cameras/CameraRig/Camera/FoamHose").ActiveSelf());
    EXPECT_TRUE(game.Object("UI/Gameplay/TapText").ActiveSelf());
    for (int i = 0; i < 20; ++i)
        game.Tap({540, 900});
    // Twenty presses in a row must leave the progress at exactly 0, so quick tapping cannot
    // replace holding.
    EXPECT_NEAR(Scale("Level/Fire").x, 1.f, 1e-4f) << "a tap of one frame adds no time";
    EXPECT_FLOAT_EQ(End().Progress(), 0.f);

    Hold(0.4);
    game.RunFor(0.3);
    EXPECT_NEAR(Scale("Level/Fire").x, 1.f, 1e-4f) << "0.4 s of holding is not a step";
    // Progress includes the unfinished step: 0.4 s of the 5 s needed is 0.08, although the fire
    // has not shrunk yet.
    EXPECT_NEAR(End().Progress(), 0.4f / 5.f, 0.01f) << "the held time counts towards a step";
    Hold(0.15);
    game.RunFor(0.3);
    EXPECT_NEAR(Scale("Level/Fire").x, 0.9f, 1e-3f) << "holds add up across releases";
    // 0.4 + 0.15 = 0.55 s: one step of 0.5 s is worth 0.1, and the 0.05 s left over adds 0.01.
    EXPECT_NEAR(End().Progress(), 0.1f + 0.05f / 5.f, 0.01f) << "one step and a little more";

    Hold(4.4);
    // 0.55 + 4.4 = 4.95 s is nine whole steps, leaving a tenth of the size; the next 0.3 s crosses
    // the tenth step at 5 s.
    EXPECT_NEAR(Scale("Level/Fire").x, 0.1f, 1e-3f);
    EXPECT_EQ(game.events.lines.size(), 1u) << "not out yet after about 4.9 s of holding";
    Hold(0.3);
    ASSERT_EQ(game.events.lines.size(), 2u) << "out after a little more than 5 s";
    EXPECT_EQ(game.events.lines[1], R"({"status":"Complete","progression":"Level_0","score":0})");
    EXPECT_FLOAT_EQ(End().Progress(), 1.f);
    EXPECT_FALSE(End().isEndOfLevel());
    EXPECT_TRUE(game.Object("Player").ActiveSelf());
    EXPECT_FALSE(game.Object("Cameras/CameraRig/Camera/FoamHose").ActiveSelf());
    EXPECT_FALSE(game.Object("UI/Gameplay/TapText").ActiveSelf());
}

TEST_F(FireAndFoamTest, AFingerStillHeldFromSteeringSpraysAtOnce) {
    Start();
    game.Tap({540, 960});
    game.Down({540, 900});
    game.Frames(2);  // the press is a frame old: no press event comes any more
    End().StartEndOfLevel();
    EXPECT_TRUE(
        game.Get<engine::ParticleEffect>("Cameras/CameraRig/Camera/FoamHose/Spray").IsPlaying());
    // 0.6 s is just over one step of 0.5 s, so the fire shrinks only if the time held after the
    // start is counted without a new press.
    game.RunFor(0.6);
    EXPECT_LT(Scale("Level/Fire").x, 1.f) << "held time counts from the first frame";
}

TEST_F(FireAndFoamTest, WithNoStepsTheLevelIsWonInTheSameFrame) {
    Start("0");
    game.Tap({540, 960});
    End().StartEndOfLevel();
    // No frame is stepped after StartEndOfLevel, so the second event line proves that the win came
    // within that call.
    EXPECT_EQ(game.events.lines.size(), 2u);
    EXPECT_TRUE(GameManager::Instance()->Won());
    EXPECT_FALSE(End().isEndOfLevel());
}

TEST_F(FireAndFoamTest, TheCameraRigGetsEolAndResetTriggers) {
    Start("1");
    game.Tap({540, 960});
    End().StartEndOfLevel();
    game.Frames(1);
    EXPECT_EQ(game.Get<engine::AnimationController>("Cameras/CameraRig").CurrentStateName(), "EOL");
    // With one step configured, 0.6 s of holding is enough to win; the second after it gives the
    // rig time to get back to its Gameplay state.
    Hold(0.6);
    game.RunFor(1.0);
    EXPECT_EQ(game.Get<engine::AnimationController>("Cameras/CameraRig").CurrentStateName(),
              "Gameplay");
}

}  // namespace
