// A wall's sign says go or no-go by one rule (the character gets through the
// wall with what it holds before the fire arrives; a thief wall also wants a
// complete set) and gets out of the way once the wall is passed or the level is
// over.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/ObstacleSign.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/GameWorld.h"

namespace {

using Look = ObstacleSign::Look;

TEST(ObstacleSignRuleTest, AWallIsGoWhenItBreaksBeforeTheFireArrives) {
    struct Case {
        const char* what;
        int hitPoints, damage;
        float breakTime, distance, gap;
        bool go;
    };
    // Blows 0.3 s apart; the character runs at 3, the fire at 1.75.
    const Case cases[] = {
        // 10 blows and 0.5 s: 3.5 s held, the fire gains 6.1 on a gap of 5.6.
        {"ten points by hand at the start", 10, 1, 0.5f, 0.f, 5.6f, false},
        // 12 units run first: the fire falls 5 behind, 10.6 - 6.1 = 4.5 left.
        {"ten points by hand, run up to", 10, 1, 0.5f, 12.f, 5.6f, true},
        // 2 axe blows and 0.35 s: 0.95 s held, 1.7 gained.
        {"ten points with the axe", 10, 5, 0.35f, 0.f, 5.6f, true},
        {"ninety-nine by hand from far", 99, 1, 0.5f, 30.f, 5.6f, false},
        {"ninety-nine with the sledgehammer", 99, 20, 0.6f, 0.f, 5.6f, true},
        // 1 blow and 0.5 s: 0.8 s held, 1.4 gained, 1.2 units of room needed.
        {"the last point with the fire close", 1, 1, 0.5f, 0.f, 2.5f, false},
        {"the last point with room to spare", 1, 1, 0.5f, 0.f, 2.7f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObstacleSign::InTime(c.hitPoints, c.damage, 0.3f, c.breakTime, c.distance, c.gap,
                                       3.f, 1.75f),
                  c.go)
            << c.what;
    }
}

// A wood wall (10 points) 4 units ahead and a thief block beyond it, both with
// signs; the character stands at the start until a test lets it run.
class ObstacleSignTest : public testing::Test {
protected:
    void SetUp() override {
        const auto wall = [](const std::string& name) {
            return R"({"type": "Template", "object": {"name": ")" + name +
                   R"(", "layer": 10, "components": [
                {"type": "Obstacle"}, {"type": "BoxCollider", "size": [8, 2, 0.5]}],
              "children": [
                {"name": "Label", "position": [0, 1.4, -0.3], "components": [
                  {"type": "TextLabel", "text": "?", "color": "#FFE14DFF"},
                  {"type": "ObstacleSign", "_goMark": ")" +
                   name + R"(/Label/Go", "_noGoMark": ")" + name + R"(/Label/NoGo"}],
                 "children": [
                  {"name": "Go", "active": false, "components": [{"type": "TextLabel"}]},
                  {"name": "NoGo", "active": false, "components": [{"type": "TextLabel"}]},
                  {"name": "Wants", "components": [{"type": "TextLabel"}]}]},
                {"name": "Pieces", "components": [{"type": "CustomDestructionAnimator"}],
                 "children": [{"name": "Piece", "components": [
                   {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                   {"type": "BoxCollider", "size": [8, 2, 0.5]}]}]}]}})";
        };
        game.Put("parts/SignedWall.json", wall("SignedWall"));
        game.Put("parts/SignedThief.json", wall("SignedThief"));
        game.Put("settings/Obstacles.json", R"({"type": "ObstaclesSettings", "_obstacles": [
            {"prefab": "parts/SignedWall.json", "HP": 10},
            {"prefab": "parts/SignedThief.json", "HP": 5, "_destroysEquip": true}]})");
        game.Put("levels/Signs.setting.json",
                 R"({"type": "LevelsSetting", "_levelPrefab": "levels/Signs.json"})");
        game.Put("levels/Signs.json",
                 R"json({"type": "Template", "object": {"name": "Signs", "children": [
            {"name": "Track", "position": [2.5, -0.5, 50], "components": [
              {"type": "BoxCollider", "size": [8, 1, 110]}]},
            {"template": "parts/SignedWall.json", "name": "SignedWall (1)", "position": [2.5, 1, 6.7]},
            {"template": "parts/SignedThief.json", "name": "SignedThief (1)", "position": [2.5, 1, 40]},
            {"name": "Final", "position": [2.5, 1, 60], "components": [{"type": "FinalBlock"},
              {"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 1]}]}]}})json");
        game.Put("settings/Levels.json",
                 R"({"type": "LevelsData", "_levels": ["levels/Signs.setting.json"]})");
        ASSERT_TRUE(game.Start());
        game.Frames(3);  // the walls take their sets a frame after they are built
    }

    ObstacleSign& Sign(const std::string& wall) {
        return game.Get<ObstacleSign>("Level/LevelPivot/Signs/" + wall + "/Label");
    }
    bool Active(const std::string& path) {
        return game.Object("Level/LevelPivot/Signs/" + path).ActiveSelf();
    }
    float Alpha(const std::string& wall) {
        return game.Get<engine::TextLabel>("Level/LevelPivot/Signs/" + wall + "/Label")
            .GetColor()
            .a;
    }

    testing_support::GameWorld game;
};

TEST_F(ObstacleSignTest, TheSignFollowsWhatTheCharacterHoldsWithItsColourAndMark) {
    // The wood wall stands 4 units ahead: 10 blows by hand let the fire in.
    EXPECT_EQ(Sign("SignedWall (1)").Shown(), Look::NoGo);
    EXPECT_EQ(game.Get<engine::TextLabel>("Level/LevelPivot/Signs/SignedWall (1)/Label").GetColor(),
              (engine::Color{1.f, 0.32f, 0.32f, 1.f}));
    EXPECT_TRUE(Active("SignedWall (1)/Label/NoGo"));
    EXPECT_FALSE(Active("SignedWall (1)/Label/Go"));
    EXPECT_TRUE(Active("SignedWall (1)/Label/Wants"));

    PlayerStatsInstance::Instance()->AddTool(ToolTypes::Axe);
    game.Frames(1);
    EXPECT_EQ(Sign("SignedWall (1)").Shown(), Look::Go) << "two axe blows are in time";
    EXPECT_TRUE(Active("SignedWall (1)/Label/Go"));
    EXPECT_FALSE(Active("SignedWall (1)/Label/NoGo"));

    // The thief block far ahead is in time, but it wants a complete set (ten here).
    EXPECT_EQ(Sign("SignedThief (1)").Shown(), Look::NoGo);
    for (int i = 0; i < 9; ++i)
        PlayerStatsInstance::Instance()->AddToEquip(Equip::pants);
    game.Frames(1);
    EXPECT_EQ(Sign("SignedThief (1)").Shown(), Look::NoGo) << "nine pieces are no set";
    PlayerStatsInstance::Instance()->AddToEquip(Equip::pants);
    game.Frames(1);
    EXPECT_EQ(Sign("SignedThief (1)").Shown(), Look::Go);
}

TEST_F(ObstacleSignTest, APassedWallAndEveryWallOfAnEndedLevelShowNoSign) {
    auto& player = PlayerStatsInstance::Instance()->Player()->GetTransform();
    engine::Physics::Teleport(player, {2.5f, 1.f, 7.2f});  // past the wood wall's far face, 6.95
    game.Frames(1);
    EXPECT_NE(Sign("SignedWall (1)").Shown(), Look::Hidden) << "not yet half a unit past";
    engine::Physics::Teleport(player, {2.5f, 1.f, 7.6f});
    game.Frames(1);
    EXPECT_EQ(Sign("SignedWall (1)").Shown(), Look::Hidden);
    EXPECT_EQ(Alpha("SignedWall (1)"), 0.f);
    EXPECT_FALSE(Active("SignedWall (1)/Label/NoGo"));
    EXPECT_FALSE(Active("SignedWall (1)/Label/Wants"));
    EXPECT_EQ(Sign("SignedThief (1)").Shown(), Look::NoGo) << "the wall ahead still shows";

    GameManager::Instance()->GoToResult(false, 1);
    game.Frames(1);
    EXPECT_EQ(Sign("SignedThief (1)").Shown(), Look::Hidden) << "a loss shows the character";
    EXPECT_EQ(Alpha("SignedThief (1)"), 0.f);
    EXPECT_EQ(game.Get<engine::TextLabel>("Level/LevelPivot/Signs/SignedThief (1)/Label").Text(),
              "5")
        << "the text stays what the wall wrote";
}

}  // namespace
