/*
 * Checks what windows leave behind when they open and close: button handlers, camera states and
 * the menu's waiting tap. Each test starts a game world, in some cases with a field spliced into
 * the fixture scene first, and then shows or hides windows through WindowManager or plays up to
 * them. The effects are read from the canvases, buttons, cameras and reported events.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/GameFlow/GameManager.h"
#include "game/WindowsManager/WindowManager.h"
#include "tests/support/GameWorld.h"

namespace {

using TELO::WindowsManager::WindowManager;
using TELO::WindowsManager::Windows;

std::string FixtureScene() {
    std::string error;
    engine::DirectorySource fixtures(std::string(RUNNER_FIXTURES_DIR) + "/game");
    return fixtures.Read("scenes/Main.scene.json", error).value_or("");
}

std::string WithField(std::string scene, const std::string& component, const std::string& field) {
    // Changes the first component of that type only. The text must be followed by another field to
    // match, and a type that isn't found makes replace throw.
    const std::string from = R"("type": ")" + component + R"(", )";
    scene.replace(scene.find(from), from.size(), from + field + ", ");
    return scene;
}

TEST(GameWindowsTest, TheResultHandlerLeavesTheButtonItWasAddedToEvenIfTheResultChanged) {
    testing_support::GameWorld game;
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    game.Tap({540, 960});
    GameManager::Instance()->GoToResult(true, 1);
    game.RunFor(1.1);
    ASSERT_TRUE(game.Get<engine::Canvas>("UI/Result").Enabled());
    // The handler was added to Win/Next. If closing the window chose the button by the current
    // Won, it would look at Lose/Retry and leave the old handler in place, to fire again at the
    // next win.
    GameManager::Instance()->GoToResult(false, 1);  // Won changes while the window is shown
    WindowManager::Instance()->Show(Windows::Gameplay, false);
    ASSERT_FALSE(game.Get<engine::Canvas>("UI/Result").Enabled());
    EXPECT_EQ(game.Get<engine::Button>("UI/Result/Win/Next").OnClick().ListenerCount(), 0u);
    EXPECT_EQ(game.Get<engine::Button>("UI/Result/Lose/Retry").OnClick().ListenerCount(), 0u);
}

TEST(GameWindowsTest, HideGameplaySwapsTheCamerasAndRendersTheResultCameraOnItsOwn) {
    for (const bool hide : {false, true}) {
        testing_support::GameWorld game;
        game.Put("scenes/Main.scene.json",
                 WithField(FixtureScene(), "Window_Result",
                           hide ? R"("hideGameplay": true)" : R"("hideGameplay": false)"));
        ASSERT_TRUE(game.Start());
        game.Frames(1);
        auto& gameplay = game.Get<engine::Camera>("Cameras/CameraRig/Camera");
        auto& result = game.Get<engine::Camera>("Cameras/ResultCamera");
        // When gameplay stays visible, the result camera is an overlay in the gameplay camera's
        // stack. When gameplay is hidden, that camera is switched off and would take its stack
        // with it, so the result camera has to be a base camera outside the stack.
        EXPECT_EQ(gameplay.Stack().size(), hide ? 0u : 1u);
        EXPECT_EQ(result.RenderType(),
                  hide ? engine::CameraRenderType::Base : engine::CameraRenderType::Overlay);
        WindowManager::Instance()->Show(Windows::Result, false);
        EXPECT_TRUE(result.Enabled());
        EXPECT_EQ(gameplay.Enabled(), !hide);
        // Going back must undo both changes, whichever way the cameras were set up.
        WindowManager::Instance()->Show(Windows::Gameplay, false);
        EXPECT_FALSE(result.Enabled());
        EXPECT_TRUE(gameplay.Enabled());
    }
}

TEST(GameWindowsTest, AMenuThatDoesNotHideByTapWaitsForNothing) {
    testing_support::GameWorld game;
    game.Put("scenes/Main.scene.json",
             WithField(FixtureScene(), "Window_Menu", R"("_hideByTap": false)"));
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    game.Tap({540, 960});
    EXPECT_TRUE(game.Get<engine::Canvas>("UI/Menu").Enabled());
    // With no line reported, the tap has neither closed the menu nor started play behind it.
    EXPECT_TRUE(game.events.lines.empty());
}

TEST(GameWindowsTest, HidingTheMenuOtherwiseLeavesItsTapWaiting) {
    testing_support::GameWorld game;
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    // Hides the window directly, without the tap that normally closes it. The routine waiting for
    // that tap keeps running, so the next tap anywhere still starts the level.
    WindowManager::Instance()->Hide(Windows::Menu);
    game.Tap({540, 960});
    EXPECT_EQ(game.events.lines.size(), 1u) << "the waiting routine still starts play";
}

}  // namespace
