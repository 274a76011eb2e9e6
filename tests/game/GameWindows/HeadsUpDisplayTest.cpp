// The shipped heads-up display tells the player what a wall will feel and what
// a thief wall will find (the loadout), and warns of the fire close behind (the
// heat at the bottom of the screen), and both stay quiet when there is nothing
// to tell.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/GameWindows/FireWarning.h"
#include "game/GameWindows/LoadoutHud.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/GameWorld.h"

namespace {

TEST(LoadoutHudTest, AClothingLineCountsTowardsTheSetAndMarksCompleteSets) {
    const std::pair<int, const char*> cases[] = {
        {0, "SHIRT 0/5"},
        {3, "SHIRT 3/5"},
        {5, "SHIRT 5/5 \u2713"},
        {7, "SHIRT 5/5 \u2713 +2"},
        {10, "SHIRT 5/5 \u2713\u00D72"},
    };
    for (const auto& [count, line] : cases)
        EXPECT_EQ(LoadoutHud::ClothingLine("SHIRT", count, 5), line) << count;
}

TEST(FireWarningTest, TheGlowGrowsAsTheFireComesCloser) {
    const std::pair<float, float> cases[] = {
        {6.f, 0.f}, {4.5f, 0.f}, {3.f, 0.5f}, {1.5f, 1.f}, {0.5f, 1.f}};
    for (const auto& [gap, strength] : cases)
        EXPECT_FLOAT_EQ(FireWarning::Strength(gap, 4.5f, 1.5f), strength) << gap;
}

class HeadsUpDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        game.PutShippedScene();
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        loadout = PlayerStatsInstance::Instance();
    }
    const std::string& Text(const std::string& path) {
        return game.Get<engine::TextLabel>("UI/Gameplay/" + path).Text();
    }

    testing_support::GameWorld game;
    PlayerStatsInstance* loadout = nullptr;
};

TEST_F(HeadsUpDisplayTest, TheLoadoutShowsTheToolTheWallsFeelAndTheClothingHeld) {
    EXPECT_EQ(Text("Tool/Label"), "HAND \u00D71");
    EXPECT_FALSE(game.Object("UI/Gameplay/Clothing").ActiveSelf()) << "no piece, no panel";

    loadout->AddTool(ToolTypes::Sledge);
    for (int i = 0; i < 3; ++i)
        loadout->AddToEquip(Equip::shoes);
    loadout->AddToEquip(Equip::hat);
    game.Frames(1);
    const int set = loadout->SetSize();
    EXPECT_EQ(Text("Tool/Label"), "SLEDGE \u00D720");
    ASSERT_TRUE(game.Object("UI/Gameplay/Clothing").ActiveSelf());
    EXPECT_EQ(Text("Clothing/Label"), LoadoutHud::ClothingLine("HAT", 1, set) + "\n" +
                                          LoadoutHud::ClothingLine("SHOES", 3, set));
    EXPECT_FLOAT_EQ(game.Get<engine::RectTransform>("UI/Gameplay/Clothing").SizeDelta().y,
                    34.f + 2 * 62.f)
        << "a line of the panel for each slot";

    // A new level shows the bare hand, but the walls still feel the sledgehammer.
    loadout->ResetObj();
    loadout->Player()->ResetObj();
    game.Frames(1);
    EXPECT_EQ(Text("Tool/Label"), "SLEDGE \u00D720");
    EXPECT_FALSE(game.Object("UI/Gameplay/Clothing").ActiveSelf());
    loadout->DestroyTool();
    game.Frames(1);
    EXPECT_EQ(Text("Tool/Label"), "HAND \u00D71");
}

// The foam's bar, shown over the finale, covers nothing else of the HUD on a 9:16
// or a 9:21 screen, the clothing panel at its tallest (a line for every slot).
TEST_F(HeadsUpDisplayTest, TheFoamBarStandsClearOfTheLevelAndTheLoadout) {
    for (const Equip slot : {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes})
        loadout->AddToEquip(slot);
    game.Object("UI/Gameplay/FoamBar").SetActive(true);
    for (const int height : {1920, 2520}) {
        SCOPED_TRACE(height);
        engine::Screen::SetSize(1080, height);
        game.Frames(1);
        const engine::Rect bar =
            game.Get<engine::RectTransform>("UI/Gameplay/FoamBar").ScreenRect();
        for (const char* other : {"LevelBar", "Tool", "Clothing"}) {
            const engine::Rect r =
                game.Get<engine::RectTransform>("UI/Gameplay/" + std::string(other)).ScreenRect();
            EXPECT_TRUE(bar.x >= r.x + r.width || r.x >= bar.x + bar.width ||
                        bar.y >= r.y + r.height || r.y >= bar.y + bar.height)
                << other;
        }
    }
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(HeadsUpDisplayTest, TheHeatShowsTheFireCloseBehindUntilTheLevelEnds) {
    const auto& heat = game.Get<FireWarning>("UI/Gameplay/Heat");
    const auto& band = game.Get<engine::Image>("UI/Gameplay/Heat/Band0");
    EXPECT_EQ(heat.Shown(), 0.f) << "the fire starts 5.6 units behind";
    EXPECT_EQ(band.GetColor().a, 0.f);

    game.Tap({540, 960});
    auto& fire = game.Object("Level/Fire").GetTransform();
    const float z = loadout->Player()->GetTransform().Position().z;
    engine::Physics::Teleport(fire, {2.5f, 0.5f, z - 2.f});
    game.Frames(1);
    EXPECT_GT(heat.Shown(), 0.7f);
    EXPECT_GT(band.GetColor().a, 0.5f);
    EXPECT_GT(game.Get<engine::TextLabel>("UI/Gameplay/Heat/Label").GetColor().a, 0.5f);

    GameManager::Instance()->GoToResult(false, 1);
    game.Frames(1);
    EXPECT_EQ(heat.Shown(), 0.f) << "the warning is over once the level is";
    EXPECT_EQ(band.GetColor().a, 0.f);
}

// The steering hint shows on the first two levels from the start of play until
// the player has slid a held finger 220 reference pixels sideways.
TEST(SteerHintTest, TheFirstLevelsShowItUntilTheFingerHasSlid) {
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        testing_support::GameWorld game;
        game.PutShippedScene();
        game.store.Set("PlayerData", R"({"level":)" + std::to_string(level) + "}");
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        const engine::SceneObject& hint = game.Object("UI/Gameplay/SteerHint");
        EXPECT_FALSE(hint.ActiveInHierarchy()) << "not on the menu";
        game.Tap({540, 960});
        ASSERT_EQ(hint.ActiveInHierarchy(), level < 2);
        if (level == 2)
            continue;
        game.Down({540, 800});
        game.Frames(1);
        game.Move({700, 800});
        game.Frames(1);
        EXPECT_TRUE(hint.ActiveInHierarchy()) << "a small move is no slide";
        game.Move({780, 800});
        game.Frames(1);
        EXPECT_FALSE(hint.ActiveInHierarchy()) << "gone once the finger slid";
        game.Up({780, 800});
        game.Frames(1);
    }
}

}  // namespace
