/*
 * Checks which windows a manager shows and hides by counting the calls that reach each window.
 * Every test loads the same scene of four windows and a manager that lists them, then runs one
 * frame so that the windows apply their authored state. That start already counts as one show or
 * one hide for each window, so the expected numbers include it. The counts are compared as lists
 * in the manager's order, and a canvas's enabled flag tells whether its window is drawn.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "game/WindowsManager/WindowManager.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/GameProbes.h"
#include "tests/support/TestTypes.h"

namespace {

using TELO::WindowsManager::WindowManager;
using TELO::WindowsManager::Windows;
using TELO::WindowsManager::WindowStates;
using testing_support::CountingWindow;

// Four windows: Menu (shown), Gameplay (shown), Result (hidden), a second Result (hidden).
class WindowManagerTest : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT_TRUE returns from its function on
    // failure, which a constructor does not allow. The test types are registered before the load,
    // since the scene names CountingWindow.
    void SetUp() override {
        testing_support::RegisterTestTypes(content.registry);
        std::string objects;
        // The columns are the object's name, the window's id and its authored state. R and R2
        // share an id on purpose.
        const char* entries[][3] = {{"M", "Menu", "enabled"},
                                    {"G", "Gameplay", "enabled"},
                                    {"R", "Result", "disabled"},
                                    {"R2", "Result", "disabled"}};
        for (const auto& entry : entries) {
            objects += std::string(R"({"name": ")") + entry[0] +
                       R"(", "components": [{"type": "Canvas"},
                {"type": "CountingWindow", "windowCanvas": ")" +
                       entry[0] + R"(", "window": ")" + entry[1] + R"(", "state": ")" + entry[2] +
                       R"("}]},)";
        }
        // Each window's text ends in a comma, so the manager's object has to come last to close
        // the list properly.
        content.AddFile("s.json", R"({"type": "Scene", "objects": [)" + objects +
                                      R"({"name": "WM", "components": [{"type": "WindowManager",
                                         "_windows": ["M", "G", "R", "R2"]}]}]})");
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
        world.Frames(1);  // the windows' start hooks apply their authored state
        // Same order as _windows, so index 0 is Menu, 1 Gameplay, 2 and 3 the two Results.
        for (const char* name : {"M", "G", "R", "R2"}) {
            windows.push_back(world.scene.FindObject(name)->GetComponent<CountingWindow>());
        }
    }
    WindowManager& Manager() { return *WindowManager::Instance(); }
    std::vector<int> Shows() const {
        std::vector<int> out;
        for (const auto* w : windows)
            out.push_back(w->shows);
        return out;
    }
    std::vector<int> Hides() const {
        std::vector<int> out;
        for (const auto* w : windows)
            out.push_back(w->hides);
        return out;
    }
    bool Drawn(int i) const {
        return windows[static_cast<std::size_t>(i)]->GetComponent<engine::Canvas>()->Enabled();
    }

    testing_support::ContentFixture content;
    testing_support::World world;
    std::vector<CountingWindow*> windows;
};

TEST_F(WindowManagerTest, WindowsStartInTheirAuthoredState) {
    EXPECT_EQ(Shows(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Hides(), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_TRUE(Drawn(0));
    EXPECT_FALSE(Drawn(2));
}

TEST_F(WindowManagerTest, ExclusiveShowHidesEveryOtherShownWindowAndShowsEachEntryOfTheId) {
    Manager().Show(Windows::Result, false);
    EXPECT_EQ(Shows(), (std::vector<int>{1, 1, 1, 1})) << "both Result entries are shown";
    // Menu and Gameplay go from 0 hides to 1. The 1 of each Result is still the one from the
    // start, as they were not hidden again.
    EXPECT_EQ(Hides(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(windows[0]->state, WindowStates::disabled);
    Manager().Show(Windows::Result, false);
    EXPECT_EQ(Shows(), (std::vector<int>{1, 1, 1, 1})) << "an enabled window is not shown again";
}

TEST_F(WindowManagerTest, AdditiveShowKeepsTheOthersAndHideActsOnlyOnAChange) {
    Manager().Show(Windows::Result, true);
    // Unchanged from the start: the additive call hid nothing.
    EXPECT_EQ(Hides(), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_TRUE(Drawn(1));
    Manager().Hide(Windows::Menu);
    // The window is already disabled, so the repeated call must not reach it and the count stays
    // at 1.
    Manager().Hide(Windows::Menu);
    EXPECT_EQ(windows[0]->hides, 1);
}

TEST_F(WindowManagerTest, AnIdNoEntryCarriesHidesTheOthersAndIsNotFound) {
    // A value that none of the four entries has.
    const auto unknown = static_cast<Windows>(7);
    Manager().Show(unknown, false);
    // The hiding does not depend on finding the id, so an unknown one leaves no window shown. The
    // two Results were hidden already and keep their count of 1.
    EXPECT_EQ(Hides(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Manager().GetWindow(unknown), nullptr);
    EXPECT_EQ(Manager().GetWindow(Windows::Result), windows[2]) << "the first entry of the id";
}

}  // namespace
