// The character, its loadout and the steering, in the fixture scene.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Outfit.h"
#include "engine/render/ParticleEffect.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/GameWorld.h"

namespace {

// Reads the animator's integer that selects the tool pose. The tests below expect 0 for the hand,
// 1 for the axe, 2 for the sledge, 3 for the ram and -1 after death.
int ToolParameter(testing_support::GameWorld& game) {
    return game.Get<engine::AnimationController>("Player").GetInteger(
        engine::AnimationController::ParameterId("Tool"));
}

// Gives each test a started fixture scene with the character standing at its start and the menu
// still up, so nothing moves until a test calls StartMoving or puts a finger down.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        game.Frames(1);  // start hooks: the level is built and the character reset
    }
    PlayerController& Player() { return game.Get<PlayerController>("Player"); }
    PlayerStatsInstance& Loadout() { return *PlayerStatsInstance::Instance(); }
    // A tool counts as visible when its model under the hand is active itself; whether its parents
    // are active is not looked at.
    bool Visible(const char* tool) {
        return game.Object(std::string("Player/Model/ArmR/Hand/") + tool).ActiveSelf();
    }

    testing_support::GameWorld game;
};

TEST_F(PlayerTest, ToolModelsAndTheToolParameterFollowActivateTool) {
    struct Step {
        ToolTypes tool;
        int parameter;
        bool axe, sledge, ram;
    };
    // The steps run on one character in sequence, so each also checks that the previous tool's
    // model was put away. The hand comes last and must hide everything.
    for (const Step s : {Step{ToolTypes::Axe, 1, true, false, false},
                         Step{ToolTypes::Sledge, 2, false, true, false},
                         Step{ToolTypes::Ram, 3, false, false, true},
                         Step{ToolTypes::Hand, 0, false, false, false}}) {
        Player().ActivateTool(s.tool, true);
        EXPECT_EQ(ToolParameter(game), s.parameter) << ToName(s.tool);
        EXPECT_EQ(Visible("Axe"), s.axe) << ToName(s.tool);
        EXPECT_EQ(Visible("Sledge"), s.sledge) << ToName(s.tool);
        EXPECT_EQ(Visible("Ram"), s.ram) << ToName(s.tool);
    }
}

TEST_F(PlayerTest, DeathSetsToolToMinusOneUntilTheNextResetShowsTheHandAtTheStart) {
    // A tool in hand and a run under way give both the death and the reset something to undo.
    Player().ActivateTool(ToolTypes::Ram, true);
    Player().StartMoving();
    game.RunFor(1.0);
    Player().Die();
    EXPECT_EQ(ToolParameter(game), -1);
    // Taken right after Die, so even a short slide during the following half second would be seen
    // against the 0.01 tolerance.
    const float z = game.Object("Player").GetTransform().Position().z;
    game.RunFor(0.5);
    EXPECT_NEAR(game.Object("Player").GetTransform().Position().z, z, 0.01f)
        << "death stops the run";
    Player().ResetObj();
    // The reset has to replace the -1 left by death with 0; otherwise the animator would keep the
    // dead character's value into the next run.
    EXPECT_EQ(ToolParameter(game), 0);
    EXPECT_FALSE(Visible("Ram"));
    const engine::Vec3 p = game.Object("Player").GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.z, 2.f);
}

TEST_F(PlayerTest, RunningMovesAtTheLoadoutSpeedAndTwoStartsRunTwiceAsFast) {
    EXPECT_FLOAT_EQ(Player().Speed(), 3.f) << "set at creation from the player settings";
    const float z0 = game.Object("Player").GetTransform().Position().z;
    Player().StartMoving();
    game.RunFor(1.0);
    const float z1 = game.Object("Player").GetTransform().Position().z;
    EXPECT_NEAR(z1 - z0, 3.f, 0.1f);
    // Starts add up: the second call comes while the first run goes on, so this second covers 3 +
    // 3 = 6 units.
    Player().StartMoving();
    game.RunFor(1.0);
    EXPECT_NEAR(game.Object("Player").GetTransform().Position().z - z1, 6.f, 0.1f);
}

TEST_F(PlayerTest, EveryTenthPieceOfASlotShowsItsPresetAndRaisesTheEquipLevelUpToFive) {
    auto& outfit = game.Get<engine::Outfit>("Player");
    // Nine pieces must change nothing: the outfit answers -1, no preset shown, until the tenth
    // completes a set.
    for (int i = 1; i <= 9; ++i)
        Loadout().AddToEquip(Equip::hat);
    EXPECT_EQ(outfit.ShownPreset(engine::OutfitSlot::Hat), -1);
    Loadout().AddToEquip(Equip::hat);
    EXPECT_EQ(outfit.ShownPreset(engine::OutfitSlot::Hat), 1) << "level 1 modulo two presets";
    EXPECT_EQ(Loadout().eqipLevel(), 1);
    // Sixty pieces are six further sets on top of the hat's one, seven in total, yet the level
    // stops at 5. The pants have a single preset, so their index is 0 at any level, as n modulo 1
    // is 0.
    for (int i = 0; i < 60; ++i)
        Loadout().AddToEquip(Equip::pants);
    EXPECT_EQ(outfit.ShownPreset(engine::OutfitSlot::Pants), 0) << "level 1 modulo one preset";
    EXPECT_EQ(Loadout().eqipLevel(), 5);
}

TEST_F(PlayerTest, AnEquipmentWallTakesTheFirstCompleteSetInSlotOrderOrLosesTheLevel) {
    auto& outfit = game.Get<engine::Outfit>("Player");
    // Sets are ten pieces, so 12 pants, 25 shirts and 10 hats hold one, two and one of them: four
    // losses can be paid and the fifth cannot.
    for (int i = 0; i < 12; ++i)
        Loadout().AddToEquip(Equip::pants);
    for (int i = 0; i < 25; ++i)
        Loadout().AddToEquip(Equip::shirt);
    for (int i = 0; i < 10; ++i)
        Loadout().AddToEquip(Equip::hat);
    // The slot passed in does not pick what is lost. The first complete set does, in the order
    // hat, pants, shirt: shoes are named here and the hat falls from 10 to 0.
    Loadout().RemoveEquip(Equip::shoes, false);
    EXPECT_EQ(Loadout().EquipCount(Equip::hat), 0)
        << "hat comes first, whatever slot the wall names";
    EXPECT_EQ(outfit.ShownPreset(engine::OutfitSlot::Hat), -1);
    EXPECT_TRUE(game.Get<engine::ParticleEffect>("Player/LossBurst").IsPlaying());
    Loadout().RemoveEquip(Equip::hat, false);
    // The hat is empty now, so the loss moves on to the pants: 12 - 10 = 2 pieces remain, which no
    // longer make a set.
    EXPECT_EQ(Loadout().EquipCount(Equip::pants), 2);
    Loadout().RemoveEquip(Equip::hat, false);
    Loadout().RemoveEquip(Equip::hat, false);
    // Two losses in a row come from the shirt, 25 to 15 to 5, since it still had a whole set after
    // the first.
    EXPECT_EQ(Loadout().EquipCount(Equip::shirt), 5);
    EXPECT_EQ(outfit.ShownPreset(engine::OutfitSlot::Shirt), -1) << "emptied at the first loss";
    EXPECT_TRUE(game.events.lines.empty());
    // What is left is 2 pants and 5 shirts, so no slot reaches ten and the level ends as lost,
    // with a single event line.
    Loadout().RemoveEquip(Equip::hat, false);
    EXPECT_EQ(game.events.lines.size(), 1u) << "no set left: the level is lost";
    EXPECT_FALSE(GameManager::Instance()->Won());
}

TEST_F(PlayerTest, ToolsSetDamageAndBreakingTimeAndOutliveTheLevelReset) {
    // These are the bare hand's values, which DestroyTool must bring back further down.
    EXPECT_EQ(Loadout().damagePS(), 1);
    EXPECT_FLOAT_EQ(Loadout().DestructionTime(), 0.5f);
    Loadout().AddTool(ToolTypes::Sledge);
    EXPECT_EQ(Loadout().damagePS(), 20);
    EXPECT_FLOAT_EQ(Loadout().DestructionTime(), 0.6f);
    EXPECT_FLOAT_EQ(Loadout().hitDelay(), 0.3f);
    // Both resets are run, as they touch different things: the character goes back to showing the
    // hand, while the loadout keeps the sledge's damage of 20.
    Loadout().ResetObj();
    Player().ResetObj();
    EXPECT_EQ(Loadout().damagePS(), 20) << "the tool is still in use, though the hand is shown";
    EXPECT_EQ(ToolParameter(game), 0);
    Loadout().DestroyTool();
    EXPECT_EQ(Loadout().damagePS(), 1);
    // The hand is the state without a tool and has no tool entry, so adding it is reported as an
    // error.
    Loadout().AddTool(ToolTypes::Hand);
    EXPECT_TRUE(game.log.sink.Contains("[error] No tool with type Hand (context: Tools)"));
}

TEST_F(PlayerTest, AnOutfitSlotWithoutPresetsIsAnErrorNotACrash) {
    // The fixture's outfit lists no accessory presets. An index taken modulo their number would
    // divide by zero, so the empty slot has to be caught first and reported.
    Loadout().ChangeAccessory(1);
    EXPECT_TRUE(game.log.sink.Contains(
        "[error] the outfit has no presets for the Accessory slot (context: Player)"));
}

// The loadout and the steering hold the character's controller and outfit by
// handle: once a test destroys one of them alone, each reads it as absent (an
// error for the outfit, nothing for the controller) instead of reaching freed memory.
TEST_F(PlayerTest, AControllerOrOutfitDestroyedAloneReadsAsAbsent) {
    game.Scene().Destroy(Player());
    game.Scene().Destroy(game.Get<engine::Outfit>("Player"));
    game.Frames(1);
    EXPECT_EQ(Loadout().Player(), nullptr);
    // Adding and dropping a tool would normally change the character's model and animator; with
    // the controller gone the loadout must get through both calls without it.
    Loadout().AddTool(ToolTypes::Axe);
    Loadout().DestroyTool();
    Loadout().ChangeHat(1);
    EXPECT_TRUE(
        game.log.sink.Contains("[error] the character has no outfit to change (context: Player)"));
    game.Down({540, 800});
    game.Frames(2);  // the steering ticks with the finger held and nothing to steer
    game.Up({540, 800});
    game.Frames(1);
}

// A block of the middle lane (x 2 to 3) standing at z.
void Block(testing_support::GameWorld& game, float z) {
    engine::SceneObject& block = game.Scene().CreateObject("Block");
    block.GetTransform().SetPosition({2.5f, 1.f, z});
    block.AddComponent<engine::BoxCollider>().SetSize({1.f, 2.f, 1.f});
}

TEST_F(PlayerTest, AFingerPutDownAcrossTheTrackStopsTheCharacterAtTheBlockBetween) {
    const engine::Rigidbody& body = game.Get<engine::Rigidbody>("Player");
    // The band runs from a tenth to nine tenths of the width, 108 to 972 pixels on a 1080 screen,
    // and maps to x 0 to 5.
    game.Down({108.f, 500.f});  // the left edge of the band: x 0 (the tap also leaves the menu)
    game.Frames(3);
    ASSERT_NEAR(body.Position().x, 0.f, 1e-4f);
    game.Up({108.f, 500.f});
    game.Frames(1);
    Player().StopMoving();  // standing beside the block, not running past it
    // The block is put at the character's own depth, so the way from x 0 to x 5 leads straight
    // through its side.
    const float z = body.Position().z;
    Block(game, z);
    game.Down({972.f, 500.f});  // lifted and put down at the right edge: x 5 in one frame
    // Touching is 0.4 (the capsule's radius) from the block's side; the physics lets
    // a pressing body sink in by its contact tolerance, as at a wall ahead.
    constexpr float kTouching = 2.f - 0.4f;
    // kTouching is the block's left side at x 2 less the 0.4 radius, 1.6; the character may press
    // in as far as 1.635.
    constexpr float kTolerance = 0.035f;
    for (int i = 0; i < 30; ++i) {
        game.Frames(1);
        // Checked on each frame and not just at the end, so a body that jumps through the block or
        // sinks in and is pushed out again still fails.
        ASSERT_LE(body.Position().x, kTouching + kTolerance) << "never inside the block";
    }
    EXPECT_NEAR(body.Position().x, kTouching, kTolerance) << "held at its side";
    game.Up({972.f, 500.f});
    game.Frames(3);
    EXPECT_NEAR(game.Object("Player").GetTransform().Position().x, kTouching, kTolerance);
}

TEST_F(PlayerTest, TheResetPutsTheCharacterAtTheStartAcrossWhateverStandsBetween) {
    // The block at z 5 lies between the character at 8 and its start at 2. A reset that swept the
    // body along would be held up there, so it has to place the character directly.
    Block(game, 5.f);
    engine::Physics::Teleport(game.Object("Player").GetTransform(), {2.5f, 1.f, 8.f});
    game.Frames(3);
    Player().ResetObj();
    game.Frames(3);
    const engine::Rigidbody& body = game.Get<engine::Rigidbody>("Player");
    EXPECT_NEAR(body.Position().z, 2.f, 1e-4f);
    // The physics body and the transform hold separate positions; both must agree after the reset,
    // or the next steps could pull the character back.
    EXPECT_NEAR(game.Object("Player").GetTransform().Position().z, 2.f, 1e-4f);
}

// Fingers outside the band are clamped: 50 gives 0 and 1070 gives the full span. With [1, 4] the
// result runs from 0 to the span 4 - 1 = 3, not from 1 to 4. At 108.9 the unrounded result would
// be 0.9 / 864 x 3 = 0.003, more than the tolerance, so the finger has to count as whole pixel
// 108.
TEST(SteeringTest, TheFingerAcrossTheBandPlacesTheCharacterFromZeroToTheSpan) {
    struct Case {
        const char* minMax;
        float px;
        float x;
    };
    for (const Case c :
         {Case{"[0, 5]", 50.f, 0.f}, Case{"[0, 5]", 108.f, 0.f}, Case{"[0, 5]", 540.f, 2.5f},
          Case{"[0, 5]", 972.f, 5.f}, Case{"[0, 5]", 1070.f, 5.f}, Case{"[1, 4]", 972.f, 3.f},
          Case{"[1, 4]", 108.9f, 0.f}}) {
        testing_support::GameWorld game;
        std::string error;
        engine::DirectorySource fixtures(std::string(RUNNER_FIXTURES_DIR) + "/game");
        std::string scene = fixtures.Read("scenes/Main.scene.json", error).value_or("");
        const std::string from = R"("_minMaxX": [0, 5])";
        // The text is swapped in before Start, which loads the scene, so each case needs a world
        // of its own. A missing pattern makes replace throw.
        scene.replace(scene.find(from), from.size(), std::string(R"("_minMaxX": )") + c.minMax);
        game.Put("scenes/Main.scene.json", scene);
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        game.Down({c.px, 500.f});
        game.Frames(1);
        EXPECT_NEAR(game.Object("Player").GetTransform().Position().x, c.x, 1e-4f)
            << c.minMax << " at " << c.px;
        game.Up({c.px, 500.f});
        game.Frames(1);
        // The pointer moves to the middle with no finger down; except in the case that was already
        // there, following it would shift the character away from c.x.
        game.Move({540.f, 500.f});
        game.Frames(2);
        EXPECT_NEAR(game.Object("Player").GetTransform().Position().x, c.x, 1e-4f)
            << "kept after lifting";
    }
}

// A phone turned while the game runs: the band is the new screen's, from the first
// frame at the new width on (the picture in landscape is a 608 x 1080 strip).
TEST(SteeringTest, TheBandFollowsTheScreenWhenItsWidthChanges) {
    struct Case {
        int fromWidth, fromHeight, toWidth, toHeight;
        float px;
        float x;
    };
    for (const Case c :
         {Case{1080, 1920, 608, 1080, 304.f, 2.50822f},  // was x 1.13
          Case{1080, 1920, 608, 1080, 547.2f, 5.f}, Case{1080, 1920, 608, 1080, 60.f, 0.f},
          Case{608, 1080, 1080, 1920, 540.f, 2.5f},  // was the right lane
          Case{608, 1080, 1080, 1920, 972.f, 5.f}}) {
        testing_support::GameWorld game;  // its screen its own
        // The game first starts at the old size, so that a band computed once at the start would
        // be the wrong one after the turn.
        engine::Screen::SetSize(c.fromWidth, c.fromHeight);
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        const std::string what = std::to_string(c.fromWidth) + " to " + std::to_string(c.toWidth) +
                                 " wide, finger at " + std::to_string(c.px);
        engine::Screen::SetSize(c.toWidth, c.toHeight);
        game.Down({c.px, 500.f});
        game.Frames(1);
        // The expected 2.50822 is 5 x (304 - 60) / 486.4: the band's lower edge of 60.8 enters as
        // whole pixel 60, while its width stays 0.8 x 608 = 486.4. With the old band, 5 x (304 -
        // 108) / 864 would give 1.13.
        EXPECT_NEAR(game.Object("Player").GetTransform().Position().x, c.x, 1e-4f) << what;
        const engine::Vec2 band = game.Get<InputController>("Player").Band();
        // Band itself reports the edges unrounded: at a width of 608 they are 60.8 and 547.2.
        EXPECT_FLOAT_EQ(band.x, 0.1f * static_cast<float>(c.toWidth)) << what;
        EXPECT_FLOAT_EQ(band.y, 0.9f * static_cast<float>(c.toWidth)) << what;
    }
}

}  // namespace
