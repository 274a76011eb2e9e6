// Whole-level scenarios: the character runs into walls and through pickups in
// small test levels (tests/fixtures/game/levels), with the real physics.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/GameWorld.h"

namespace {

class WallsAndPickupsTest : public ::testing::Test {
protected:
    // Plays the one level named (levels/<name>.json) from the menu on.
    void Play(const std::string& level) {
        // Replaces the list of levels by one with a single entry, stored before Start so that the
        // game builds this level and no other.
        game.Put("settings/Levels.json",
                 R"({"type": "LevelsData", "_levels": ["levels/)" + level + R"(.setting.json"]})");
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        game.Tap({540, 960});
    }
    // The level's object under LevelPivot bears the level's name, so levelName_ must be set to the
    // name given to Play before this is called.
    Obstacle& Wall(const std::string& name) {
        return game.Get<Obstacle>("Level/LevelPivot/" + levelName_ + "/" + name);
    }
    // Runs until `done` holds or `limit` seconds pass; returns the game time it held.
    template <class F>
    double RunUntilTrue(F done, double limit = 20.0) {
        // The limit is in game time, counted from this call. The condition is tested before the
        // first frame, so one that already holds costs no time. Running out of time returns as
        // well, without a failure, so the tests check the awaited state afterwards.
        const double end = game.Now() + limit;
        while (!done() && game.Now() < end)
            game.Frames(1);
        return game.Now();
    }

    testing_support::GameWorld game;
    // Set by each test next to Play, which does not fill it in itself.
    std::string levelName_;
};

TEST_F(WallsAndPickupsTest, TheBareHandBreaksATenPointWallInTenBlowsThreeSecondsAfterTheTouch) {
    levelName_ = "Wall";
    Play("Wall");
    Obstacle& wall = Wall("WoodWall (1)");
    const auto& label = game.Get<engine::TextLabel>("Level/LevelPivot/Wall/WoodWall (1)/Label");
    // The label is read once the wall has been given its set; before that its text does not have
    // to show the hit points.
    RunUntilTrue([&] { return wall.Set() != nullptr; });
    EXPECT_EQ(label.Text(), "10");
    // Both times are taken at the first frame where the condition holds, so their difference can
    // be off by about a frame; the tolerance of 0.05 covers that.
    const double firstBlow = RunUntilTrue([&] { return wall.CurrentHp() == 9; });
    const double breaking = RunUntilTrue([&] { return wall.CurrentHp() <= 0; });
    // The clock starts at the first blow, which takes 10 to 9. Nine blows remain, 9 * 0.3 = 2.7 s;
    // with the wait before the first one that makes the 3 s since the touch.
    EXPECT_NEAR(breaking - firstBlow, 2.7, 0.05) << "nine more blows at 0.3 s";
    EXPECT_EQ(label.Text(), "") << "the label empties on the breaking blow";
    EXPECT_LT(game.Object("Player").GetTransform().Position().z, 8.f) << "held back by the wall";

    // Just over the bare hand's 0.5 s. The hit points are gone at the last blow, but the pieces
    // are released and the collider switched off after this delay.
    game.RunFor(0.55);  // the bare hand's breaking time: pieces fly, the collider is off
    auto& piece = game.Get<engine::Rigidbody>("Level/LevelPivot/Wall/WoodWall (1)/Pieces/Left");
    EXPECT_FALSE(piece.IsKinematic());
    EXPECT_GT(piece.Velocity().Length(), 0.1f);
    EXPECT_FALSE(game.Get<engine::BoxCollider>("Level/LevelPivot/Wall/WoodWall (1)").Enabled());
    // The broken wall stays active for a while so that its pieces can be seen flying. By then the
    // character must be past it, since the collider went first.
    game.RunFor(2.0);
    EXPECT_FALSE(game.Object("Level/LevelPivot/Wall/WoodWall (1)").ActiveSelf())
        << "gone after 2 s more";
    EXPECT_GT(game.Object("Player").GetTransform().Position().z, 9.f) << "the character runs on";
}

TEST_F(WallsAndPickupsTest, AnAxePickedUpOnTheWayBreaksTheWallInTwoBlowsAndIsSpent) {
    levelName_ = "AxeWall";
    Play("AxeWall");
    // Damage 5 stands for the axe in hand, against 1 for the bare hand, so it serves as the sign
    // that the pickup has been touched.
    RunUntilTrue([&] { return PlayerStatsInstance::Instance()->damagePS() == 5; }, 5.0);
    EXPECT_EQ(PlayerStatsInstance::Instance()->damagePS(), 5) << "the axe was picked up";
    EXPECT_TRUE(game.Object("Player/Model/ArmR/Hand/Axe").ActiveSelf());
    game.RunFor(0.3);
    EXPECT_EQ(game.Scene().FindObject("Level/LevelPivot/AxeWall/Axe"), nullptr)
        << "removed after its _destrTime";

    Obstacle& wall = Wall("WoodWall (1)");
    // An axe blow takes 5 of the 10 points, so the wall goes from 10 to 5 to 0 and there is one
    // interval of 0.3 s between the two blows.
    const double firstBlow = RunUntilTrue([&] { return wall.CurrentHp() == 5; });
    const double breaking = RunUntilTrue([&] { return wall.CurrentHp() <= 0; });
    EXPECT_NEAR(breaking - firstBlow, 0.3, 0.05);
    game.RunFor(0.35 + 0.3);
    // The tool is spent when the wall has finished breaking, not at the last blow, which is why
    // the test runs on before it looks.
    EXPECT_EQ(PlayerStatsInstance::Instance()->damagePS(), 1)
        << "every broken wall spends the tool";
    EXPECT_FALSE(game.Object("Player/Model/ArmR/Hand/Axe").ActiveSelf());
}

TEST_F(WallsAndPickupsTest, TheFireCatchesACharacterHeldAtAWallAndTheLevelIsLost) {
    levelName_ = "IronWall";
    Play("IronWall");
    // The first line comes with the start of play, the second with the end of the level.
    RunUntilTrue([&] { return game.events.lines.size() == 2; }, 12.0);
    ASSERT_EQ(game.events.lines.size(), 2u);
    EXPECT_EQ(game.events.lines[1], R"({"status":"Fail","progression":"Level_0","score":0})");
    // Measured on the whole game clock, so it holds the run up to the wall as well as the time the
    // fire needs to close the gap.
    EXPECT_NEAR(game.Now(), 6.0, 1.0)
        << "the fire gains 1.75 units a second on a character at rest";
    // The fire and the character are left together for a while: a second catch would add a third
    // line.
    game.RunFor(3.0);
    EXPECT_EQ(game.events.lines.size(), 2u) << "the level ends once";
}

TEST_F(WallsAndPickupsTest, AThiefWallTakesTheFirstCompleteSetInSlotOrder) {
    levelName_ = "Thieves";
    Play("Thieves");
    // Ten of each make one complete set in both slots, so the wall has a choice and the order of
    // the slots decides it.
    for (int i = 0; i < 10; ++i) {
        PlayerStatsInstance::Instance()->AddToEquip(Equip::shoes);
        PlayerStatsInstance::Instance()->AddToEquip(Equip::hat);
    }
    RunUntilTrue([&] { return PlayerStatsInstance::Instance()->EquipCount(Equip::hat) == 0; }, 5.0);
    EXPECT_EQ(PlayerStatsInstance::Instance()->EquipCount(Equip::hat), 0)
        << "hat before shoes, whatever the wall names";
    EXPECT_EQ(PlayerStatsInstance::Instance()->EquipCount(Equip::shoes), 10);
    // Still the line from the start of play alone.
    EXPECT_EQ(game.events.lines.size(), 1u) << "a set was there to take: the level goes on";
}

TEST_F(WallsAndPickupsTest, AThiefWallWithNothingToTakeLosesTheLevelAtTheTouchAndIsStillHit) {
    levelName_ = "Thieves";
    Play("Thieves");
    // No equipment is added, so the same level finds no set of ten to take.
    RunUntilTrue([&] { return game.events.lines.size() == 2; }, 5.0);
    ASSERT_EQ(game.events.lines.size(), 2u);
    EXPECT_EQ(game.events.lines[1], R"({"status":"Fail","progression":"Level_0","score":0})");
    // Well before the six seconds or so the fire needs for a character held at a wall, so the loss
    // must come from the touch.
    EXPECT_LT(game.Now(), 3.0);
}

TEST_F(WallsAndPickupsTest, ACharacterWhoDiedAtAThiefWallLiesStillWhenItBreaksUntilTheNextSetUp) {
    levelName_ = "Thieves";
    Play("Thieves");
    const auto& animator = game.Get<engine::AnimationController>("Player");
    RunUntilTrue([&] { return game.events.lines.size() == 2; }, 5.0);
    ASSERT_EQ(game.events.lines.size(), 2u) << "lost at the touch";
    // Lets the animator act on the death before the state is read.
    game.Frames(2);
    ASSERT_EQ(animator.CurrentStateName(), "Death");
    // The wall is struck on, breaks, and spends the tool: "Tool" goes back to 0.
    Obstacle& wall = Wall("ThiefWall (1)");
    // Keeps the first state other than "Death" together with its time. A check at the end alone
    // would miss a character that stood up for a moment and fell again.
    std::string stoodUp;
    // The condition doubles as an observer: it looks at the animator once a frame and lets the run
    // end when the wall's object has been switched off.
    RunUntilTrue([&] {
        if (stoodUp.empty() && animator.CurrentStateName() != "Death")
            stoodUp = animator.CurrentStateName() + " at " + std::to_string(game.Now());
        return !wall.Owner().ActiveSelf();
    });
    EXPECT_FALSE(wall.Owner().ActiveSelf()) << "the wall broke";
    // Covers what follows the break, such as the tool parameter going back to 0, which must not
    // wake the character either.
    game.RunFor(1.0);
    EXPECT_EQ(stoodUp, "") << "the dead pose holds while the wall is struck and breaks";
    EXPECT_EQ(animator.CurrentStateName(), "Death");

    // The same parameter may now lead out of the death pose, because the level has been set up
    // anew.
    game.Click(game.Get<engine::Button>("UI/Result/Lose/Retry"));  // the level is set up again
    game.Frames(2);
    EXPECT_NE(animator.CurrentStateName(), "Death");
}

}  // namespace
