#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Vec2;

struct Window {
    std::vector<std::string> calls;
    void Win() { calls.push_back("win"); }
    void Lose() { calls.push_back("lose"); }
};

class ControlsTest : public ::testing::Test, protected ui_test::UiTestScene {
protected:
    engine::Button& NewButton(const char* name = "Button") {
        return Element(name, kCentre, {200, 100}).AddComponent<engine::Button>();
    }
    static constexpr Vec2 kCentre{540, 960};
};

TEST_F(ControlsTest, EachAddedHandlerRunsOncePerClickInOrderAndRemovalTakesTheLastOne) {
    engine::Button& button = NewButton();
    Window w;
    button.OnClick().Subscribe<&Window::Win>(&w);
    button.OnClick().Subscribe<&Window::Lose>(&w);
    button.OnClick().Subscribe<&Window::Win>(&w);
    Tap(kCentre);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"win", "lose", "win"}));
    w.calls.clear();
    button.OnClick().Unsubscribe<&Window::Win>(&w);
    Tap(kCentre);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"win", "lose"}));
}

TEST_F(ControlsTest, AButtonClicksOnlyOnAShownCanvasWhileInteractableAndWhenReleasedOnIt) {
    engine::Button& button = NewButton();
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    canvas->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "hidden canvas";
    canvas->SetEnabled(true);
    button.SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "not interactable";
    button.SetInteractable(true);
    Down(kCentre);
    Up({100, 100});
    EXPECT_EQ(clicks, 0) << "released off the button";
    Down(kCentre);
    canvas->SetEnabled(false);
    Up(kCentre);
    EXPECT_EQ(clicks, 0) << "canvas hidden between press and release";
    canvas->SetEnabled(true);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AButtonUnderAnotherButtonDoesNotTakeItsClicks) {
    engine::Button& below = NewButton("Below");
    engine::Button& above = NewButton("Above");
    int belowClicks = 0;
    int aboveClicks = 0;
    below.OnClick().Subscribe([&] { ++belowClicks; });
    above.OnClick().Subscribe([&] { ++aboveClicks; });
    Tap(kCentre);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(ControlsTest, AClickFlipsAToggleAndEveryChangeIsReported) {
    auto& toggle = Element("Toggle", kCentre, {100, 100}).AddComponent<engine::Toggle>();
    std::vector<bool> changes;
    toggle.OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(toggle.IsOn());
    Tap(kCentre);
    EXPECT_TRUE(toggle.IsOn());
    Tap(kCentre);
    toggle.SetIsOn(false);  // already off: nothing to report
    toggle.SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ControlsTest, EndingAnEditSetsTheTextAndRaisesTheEventOnlyWhileTheFieldTakesInput) {
    auto& field = Element("Field", kCentre, {400, 100}).AddComponent<engine::InputField>();
    std::vector<std::string> edits;
    field.OnEndEdit().Subscribe([&](const std::string& text) { edits.push_back(text); });
    field.SetText("set by code");
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(field.EndEdit("100 50 100"));
    EXPECT_EQ(field.Text(), "100 50 100");
    canvas->SetEnabled(false);
    EXPECT_FALSE(field.EndEdit("ignored"));
    EXPECT_EQ(field.Text(), "100 50 100");
    EXPECT_EQ(edits, (std::vector<std::string>{"100 50 100"}));
}

}  // namespace
