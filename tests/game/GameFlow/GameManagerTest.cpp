/*
 * Plays the game loop from the first start through the menu, a win or a loss, the result window
 * and the next level. A test first prepares the scene text or the saved data, then starts the
 * world, and from there drives it with taps, button clicks and stepped time. Outcomes are read
 * from the windows, the level under the pivot, the reported event lines, the log and the store.
 * Scene and store edits must come before Start, since the manager is built from them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/GameWorld.h"

namespace {

using TELO::PlayerStats::PlayerStatistics;
using testing::ElementsAre;

// The reported level counts from zero, while the label on screen counts from one: Level_0 is
// reported for the level shown as LEVEL 1.
constexpr const char* kStart0 = R"({"status":"Start","progression":"Level_0","score":0})";
constexpr const char* kComplete0 = R"({"status":"Complete","progression":"Level_0","score":0})";
constexpr const char* kFail0 = R"({"status":"Fail","progression":"Level_0","score":0})";
constexpr const char* kStart1 = R"({"status":"Start","progression":"Level_1","score":0})";

class GameManagerTest : public ::testing::Test {
protected:
    bool Shown(const char* window) {
        return game.Get<engine::Canvas>("UI/" + std::string(window)).Enabled();
    }
    // There is no null check, so call this only after Start has built the scene with the manager
    // in it.
    GameManager& Manager() { return *GameManager::Instance(); }
    // The manager's fields as a scene would author them.
    void Author(const std::string& fields) {
        // Splices the fields in right behind the component's type. The searched text ends with a
        // comma, so it matches only when another field follows, and the added comma keeps the JSON
        // valid: "type": "GameManager", becomes "type": "GameManager", "_showResultOverGamePlay":
        // true, and then the old fields. If the text isn't found, replace throws out_of_range
        // instead of leaving the scene silently unchanged.
        std::string scene = ReadFixtureScene();
        const std::string from = R"("type": "GameManager", )";
        scene.replace(scene.find(from), from.size(), from + fields + ", ");
        game.Put("scenes/Main.scene.json", scene);
    }
    static std::string ReadFixtureScene();
    void PlayThroughMenu() {
        // One frame runs first so that the menu is up and waiting when the tap arrives.
        game.Frames(1);
        game.Tap({540, 960});
    }

    testing_support::GameWorld game;
};

std::string GameManagerTest::ReadFixtureScene() {
    std::string error;
    engine::DirectorySource fixtures(std::string(RUNNER_FIXTURES_DIR) + "/game");
    // A fixture that can't be read gives an empty scene, and the error text is dropped. A test
    // that edits the scene then stops at its replace call.
    return fixtures.Read("scenes/Main.scene.json", error).value_or("");
}

TEST_F(GameManagerTest, FirstStartBuildsLevelZeroShowsTheMenuAndATapStartsPlay) {
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    EXPECT_EQ(game.log.sink.Count("[info] NEW GAME STARTED"), 1u);
    EXPECT_EQ(game.Object("Level/LevelPivot").ChildCount(), 1u);
    EXPECT_EQ(game.Object("Level/LevelPivot").Child(0)->Name(), "Open");
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_TRUE(game.events.lines.empty()) << "nothing is reported before play";
    EXPECT_EQ(game.Get<engine::TextLabel>("UI/Gameplay/LevelText").Text(), "LEVEL 1");

    game.Tap({540, 960});
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_THAT(game.events.lines, ElementsAre(kStart0));
    EXPECT_TRUE(game.log.sink.Contains("[info] [WindowSystem] Show"));
    EXPECT_TRUE(game.log.sink.Contains("[info] [WindowSystem] Hide"));
    EXPECT_TRUE(game.log.sink.Contains("[info] Lvl started 0"));
    game.Tap({540, 960});
    EXPECT_EQ(game.events.lines.size(), 1u) << "a second tap does nothing more";
}

TEST_F(GameManagerTest, MenuRulesDecideBetweenTheMenuAndPlayingAtOnce) {
    struct Case {
        const char* fields;
        int savedLevel;
        bool menu;
    };
    // The limit is exclusive: with 3, a saved level 2 still gets the menu and level 3 does not.
    // With -1 the menu shows even at level 7. The last case has a limit of 0 and a saved level 5,
    // yet the menu shows because this is the first level since the app started.
    for (const Case c :
         {Case{R"("_apearsUntil": 3)", 2, true}, Case{R"("_apearsUntil": 3)", 3, false},
          Case{R"("_apearsUntil": -1)", 7, true},
          Case{R"("_apearsUntil": 0, "_apearsOnlyFirstLvlAfterRestart": true)", 5, true}}) {
        testing_support::GameWorld world;
        std::string scene = ReadFixtureScene();
        const std::string from = R"("type": "GameManager", )";
        scene.replace(scene.find(from), from.size(), from + c.fields + ", ");
        world.Put("scenes/Main.scene.json", scene);
        // The saved level has to be in the store before Start, which is when the player's data is
        // needed to choose the level and the menu.
        world.store.Set("PlayerData", R"({"level":)" + std::to_string(c.savedLevel) + "}");
        ASSERT_TRUE(world.Start());
        world.Frames(1);
        EXPECT_EQ(world.Get<engine::Canvas>("UI/Menu").Enabled(), c.menu)
            << c.fields << " at " << c.savedLevel;
        // Without a menu the start is reported with no tap at all, hence one line instead of none.
        EXPECT_EQ(world.events.lines.size(), c.menu ? 0u : 1u) << c.fields;
    }
}

TEST_F(GameManagerTest, MenuOnlyBeforeTheFirstLevelAfterTheAppStarts) {
    Author(R"("_apearsOnlyFirstLvlAfterRestart": true)");
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    game.Click(game.Get<engine::Button>("UI/Gameplay/DebugWin"));
    // Long enough to pass the win delay, so the result window is up and its button can be clicked.
    game.RunFor(1.1);
    game.Click(game.Get<engine::Button>("UI/Result/Win/Next"));
    EXPECT_FALSE(Shown("Menu")) << "the next level plays at once";
    EXPECT_THAT(game.events.lines, ElementsAre(kStart0, kComplete0, kStart1));
}

TEST_F(GameManagerTest, AWinAdvancesAndSavesTheCounterAtOnceAndShowsTheResultAfterTheWinDelay) {
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    game.Click(game.Get<engine::Button>("UI/Gameplay/DebugWin"));
    EXPECT_THAT(game.events.lines, ElementsAre(kStart0, kComplete0));
    EXPECT_TRUE(game.log.sink.Contains("[info] Lvl up to 1"));
    // Checked before any time is run: the new level is stored with the win itself, so quitting
    // during the delay or on the result window doesn't lose it.
    EXPECT_EQ(game.store.Get("PlayerData"),
              R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
    EXPECT_TRUE(Manager().Won());
    EXPECT_EQ(Manager().Place(), 1);

    // The two runs bracket the delay: nothing at 0.95 seconds, the result by 1.05. Exact equality
    // with the delay is avoided because time moves in frames.
    game.RunFor(0.95);
    EXPECT_FALSE(Shown("Result")) << "the result waits for _winDelay";
    game.RunFor(0.1);
    EXPECT_TRUE(Shown("Result"));
    EXPECT_FALSE(Shown("Gameplay")) << "shown exclusively unless _showResultOverGamePlay";
    EXPECT_TRUE(game.Object("UI/Result/Win").ActiveSelf());
    EXPECT_FALSE(game.Object("UI/Result/Lose").ActiveSelf());
    EXPECT_EQ(game.Get<engine::TextLabel>("UI/Result/Score").Text(), "score 1");
    EXPECT_TRUE(game.Get<engine::Camera>("Cameras/ResultCamera").Enabled());

    // Drops the lines of the first level's set-up so that the list below holds only what the click
    // on Next causes.
    game.log.sink.entries.clear();
    game.Click(game.Get<engine::Button>("UI/Result/Win/Next"));
    EXPECT_TRUE(Shown("Gameplay"));
    EXPECT_FALSE(Shown("Result"));
    EXPECT_FALSE(game.Get<engine::Camera>("Cameras/ResultCamera").Enabled());
    EXPECT_EQ(game.Get<engine::TextLabel>("UI/Gameplay/LevelText").Text(), "LEVEL 2");
    std::vector<std::string> setUp;
    for (const std::string& line : game.log.sink.Lines()) {
        // Keeps the level lines and drops the window ones. "Lvl started" would pass this filter
        // too, so the exact match below also shows that level 1 is set up but not yet in play.
        if (line.find("Lvl ") != std::string::npos)
            setUp.push_back(line);
    }
    EXPECT_THAT(setUp, ElementsAre("[info] Lvl cleared", "[info] Lvl objects reset",
                                   "[info] Lvl built", "[info] Lvl Setup finished"));
    EXPECT_EQ(game.Object("Level/LevelPivot").ChildCount(), 1u)
        << "the old level is gone after the frame";
    EXPECT_EQ(game.Object("Level/LevelPivot").Child(0)->Name(), "Wall")
        << "level 1 follows level 0";
}

TEST_F(GameManagerTest, ALossRestartsTheSameLevelOrAdvancesWhenRestartOnLoseIsClear) {
    // Each setting gets its own world, because the level counter and the result window carry over
    // within one.
    for (const bool restart : {true, false}) {
        testing_support::GameWorld world;
        std::string scene = ReadFixtureScene();
        if (!restart) {
            const std::string from = R"("type": "GameManager", )";
            scene.replace(scene.find(from), from.size(), from + R"("_restartOnLose": false, )");
        }
        world.Put("scenes/Main.scene.json", scene);
        ASSERT_TRUE(world.Start());
        world.Frames(1);
        world.Tap({540, 960});
        world.Click(world.Get<engine::Button>("UI/Gameplay/DebugLose"));
        EXPECT_THAT(world.events.lines, ElementsAre(kStart0, kFail0));
        // The counter is settled at the moment of the loss, before the result shows. The Retry
        // click later only builds the level it points to: Open for 0, Wall for 1.
        EXPECT_EQ(PlayerStatistics::Level(), restart ? 0 : 1);
        auto& animator = world.Get<engine::AnimationController>("Player");
        EXPECT_EQ(animator.GetInteger(engine::AnimationController::ParameterId("Tool")), -1)
            << "the character dies";
        // Brackets the lose delay as the win test does, here between 1.9 and 2.1 seconds.
        world.RunFor(1.9);
        EXPECT_FALSE(world.Get<engine::Canvas>("UI/Result").Enabled())
            << "the result waits for _loseDelay";
        world.RunFor(0.2);
        EXPECT_TRUE(world.Get<engine::Canvas>("UI/Result").Enabled());
        EXPECT_TRUE(world.Object("UI/Result/Lose").ActiveSelf());
        world.Click(world.Get<engine::Button>("UI/Result/Lose/Retry"));
        EXPECT_EQ(world.Object("Level/LevelPivot").Child(0)->Name(), restart ? "Open" : "Wall");
    }
}

TEST_F(GameManagerTest, EventsSeeWonAndPlaceInTheirDocumentedOrder) {
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    std::vector<std::string> seen;
    // The first three digits are the event's own arguments: 110 is win 1, place 1, level 0. The
    // rest is what the manager holds at that moment. It still has the old values during
    // LevelFinished, has the new Won by WinEvent, and takes the new Place only after both. A
    // listener that needs the place must therefore use the argument.
    auto finished = GameManager::LevelFinished.Subscribe([&](bool win, int place, int level) {
        seen.push_back("finished " + std::to_string(win) + std::to_string(place) +
                       std::to_string(level) + " won=" + std::to_string(Manager().Won()) +
                       " place=" + std::to_string(Manager().Place()));
    });
    auto winEvent = GameManager::WinEvent.Subscribe([&](bool win) {
        seen.push_back("win " + std::to_string(win) + " won=" + std::to_string(Manager().Won()) +
                       " place=" + std::to_string(Manager().Place()));
    });
    Manager().GoToResult(true, 1);
    EXPECT_THAT(seen, ElementsAre("finished 110 won=0 place=0", "win 1 won=1 place=0"));
    // The events belong to the class and outlive this test, while the handlers refer to its local
    // list. Left subscribed, they would write to a destroyed vector when a later test raises the
    // event.
    GameManager::LevelFinished.Unsubscribe(finished);
    GameManager::WinEvent.Unsubscribe(winEvent);
}

TEST_F(GameManagerTest, ASecondResultBeforeTheNextSetUpReportsAndAdvancesAgain) {
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    // No set-up runs between the two calls, so nothing resets the result. The counter goes from 0
    // to 1 to 2, and the second report names Level_1 although that level was never started.
    Manager().GoToResult(true, 1);
    Manager().GoToResult(true, 1);
    EXPECT_EQ(PlayerStatistics::Level(), 2);
    EXPECT_THAT(game.events.lines,
                ElementsAre(kStart0, kComplete0,
                            R"({"status":"Complete","progression":"Level_1","score":0})"));
}

TEST_F(GameManagerTest, ResultOverGameplayKeepsTheGameplayWindowAndItsLabel) {
    Author(R"("_showResultOverGamePlay": true)");
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    game.Click(game.Get<engine::Button>("UI/Gameplay/DebugWin"));
    game.RunFor(1.1);
    EXPECT_TRUE(Shown("Result"));
    EXPECT_TRUE(Shown("Gameplay"));
    game.Click(game.Get<engine::Button>("UI/Result/Win/Next"));
    EXPECT_EQ(game.Get<engine::TextLabel>("UI/Gameplay/LevelText").Text(), "LEVEL 1")
        << "the gameplay window was never hidden, so its label is not rewritten";
}

TEST_F(GameManagerTest, NoFireUnderTheLevelControllerIsAnErrorAndPlayGoesOn) {
    std::string scene = ReadFixtureScene();
    const std::string from = R"("type": "FollowingFire")";
    // Changing only the type leaves the object in the scene without the component the manager
    // looks for, so the rest of the level controller stays as it was.
    scene.replace(scene.find(from), from.size(), R"("type": "Probe")");
    game.Put("scenes/Main.scene.json", scene);
    ASSERT_TRUE(game.Start());
    PlayThroughMenu();
    EXPECT_TRUE(
        game.log.sink.Contains("[error] no active fire under the level controller: level 0 plays "
                               "without one (context: GameManager)"));
    EXPECT_TRUE(game.log.sink.Contains("[info] Lvl started 0"));
}

}  // namespace
