/*
 * Runs the shipped scene in a test world and samples the scale of interface objects as frames
 * pass, to check that they pop in, overshoot, settle and react to clicks. Each test builds its own
 * world and puts the shipped scene in before Start; time then moves by Frames or RunFor. The
 * moment of reading matters: a scale is taken as a window appears, while it grows, or once it
 * should rest at 1. The button test steps no frames and reads the wiring of the click events
 * instead.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Animations/TweenAppendSequence.h"
#include "game/GameFlow/GameManager.h"
#include "tests/support/GameWorld.h"

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x 0 with
// width 10 against x 10 fails at 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

float ScaleOf(testing_support::GameWorld& game, const std::string& path) {
    return game.Object(path).GetTransform().LocalScale().x;
}

// The menu's title pops in when the menu shows, and on no portrait shape from
// 9:16 to 9:21 does its rectangle reach the subtitle's, overshoot included.
TEST(WindowAnimationsTest, TheMenuTitlePopsInClearOfTheSubtitleOnEveryPortraitShape) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2160}, {1080, 2340}, {1080, 2400},
                                           {1080, 2520}, {720, 1280},  {720, 1680},  {1440, 2560}};
    for (const auto& [w, h] : screens) {
        testing_support::GameWorld game;
        game.PutShippedScene();
        // The size is set before Start, so the menu is laid out and animated for this shape from
        // its first frame.
        engine::Screen::SetSize(w, h);
        ASSERT_TRUE(game.Start());
        // The extremes start on the wrong side of the checks below: a title that never shrinks
        // leaves smallest at 1 and fails the 0.5 bound.
        float smallest = 1.f;
        float largest = 0.f;
        for (int frame = 0; frame < 60; ++frame) {
            game.Frames(1);
            ASSERT_TRUE(game.Get<engine::Canvas>("UI/Menu").Enabled());
            const float s = ScaleOf(game, "UI/Menu/Title");
            smallest = std::min(smallest, s);
            largest = std::max(largest, s);
            // Both rectangles are read anew each frame, because the title's grows with its scale
            // and the overshoot is where it reaches furthest.
            const auto title = game.Get<engine::RectTransform>("UI/Menu/Title").ScreenRect();
            const auto subtitle = game.Get<engine::RectTransform>("UI/Menu/Subtitle").ScreenRect();
            EXPECT_FALSE(Overlap(title, subtitle)) << w << "x" << h << " frame " << frame;
        }
        EXPECT_LT(smallest, 0.5f) << w << "x" << h << ": it starts small";
        EXPECT_GT(largest, 1.02f) << w << "x" << h << ": it overshoots";
        EXPECT_FLOAT_EQ(ScaleOf(game, "UI/Menu/Title"), 1.f) << w << "x" << h << ": and settles";
    }
}

// Every button of the shipped scene, the vibration console's included, answers a
// click with its own click animation.
TEST(WindowAnimationsTest, EveryShippedButtonPlaysItsOwnClickAnimation) {
    testing_support::GameWorld game;
    game.PutShippedScene();
    ASSERT_TRUE(game.Start());
    std::vector<engine::Button*> buttons;
    game.Scene().FindComponents(buttons, true);
    ASSERT_GE(buttons.size(), 9u) << "the windows' buttons and the console's five";
    for (const engine::Button* button : buttons) {
        const engine::SceneObject& object = button->Owner();
        const auto& calls = button->onClick.Calls();
        // The call's target must be the sequence on the button's own object; a ClickAnim aimed at
        // another object's sequence does not count.
        const bool punches = std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
            return call.operation != nullptr && call.operation->name == "ClickAnim" &&
                   call.target.Get() ==
                       object.GetComponent<TELO::Animations::TweenAppendSequence>();
        });
        EXPECT_TRUE(punches) << object.Path() << " has no click animation of its own";
    }
}

TEST(WindowAnimationsTest, TheResultPopsInItsButtonTakesAClickMidwayAndButtonsPunch) {
    testing_support::GameWorld game;
    game.PutShippedScene();
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    game.Tap({540, 960});
    game.RunFor(0.6);
    EXPECT_FLOAT_EQ(ScaleOf(game, "UI/Gameplay/LevelText"), 1.f) << "the HUD label has popped in";

    auto& lose = game.Get<engine::Button>("UI/Gameplay/DebugLose");
    auto& next = game.Get<engine::Button>("UI/Result/Win/Next");
    GameManager::Instance()->GoToResult(true, 1);
    // Stepping one frame at a time stops on the first frame the window shows, when the scales are
    // still below 0.5; a fixed wait could run past it.
    while (!game.Get<engine::Canvas>("UI/Result").Enabled())
        game.Frames(1);
    EXPECT_LT(ScaleOf(game, "UI/Result/Win/Title"), 0.5f) << "shown small";
    EXPECT_LT(ScaleOf(game, "UI/Result/Win/Next"), 0.5f);
    game.Frames(12);
    EXPECT_LT(ScaleOf(game, "UI/Result/Win/Next"), 1.f) << "the button still growing";
    game.Click(next);
    EXPECT_TRUE(game.Get<engine::Canvas>("UI/Gameplay").Enabled())
        << "a click on the growing button goes on to the next level";
    EXPECT_GT(ScaleOf(game, "UI/Result/Win/Next"), 0.f);

    game.RunFor(1.0);
    game.Tap({540, 960});          // the menu of the next level
    lose.Owner().SetActive(true);  // a developer control, shown as --dev shows it
    game.Click(lose);
    float largest = 0.f;
    for (int frame = 0; frame < 20; ++frame) {
        // The scale is read before the frame is stepped, so the state straight after the click is
        // sampled too, and the final check sees the button after all 20 frames.
        largest = std::max(largest, ScaleOf(game, "UI/Gameplay/DebugLose"));
        game.Frames(1);
    }
    EXPECT_GT(largest, 1.05f) << "the click punches the button";
    EXPECT_FLOAT_EQ(ScaleOf(game, "UI/Gameplay/DebugLose"), 1.f) << "and it comes back";
}

}  // namespace
