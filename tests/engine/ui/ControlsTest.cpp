/*
 * Drives buttons, toggles and input fields through taps and queued keys and checks what they
 * report. Taps come from the shared interface scene; typed characters and keys go into the
 * engine's text input queue and are taken up when Idle lets the world run. The simple tests build
 * a control in code, while the wired ones load a small scene in which a field has a label and a
 * toggle has a check mark. Handlers append to counters or lists, so the tests see how often and in
 * what order events were raised.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/TextInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Vec2;

// A listener with two member functions that write to one list, so the order of calls across
// different handlers can be compared.
struct Window {
    std::vector<std::string> calls;
    void Win() { calls.push_back("win"); }
    void Lose() { calls.push_back("lose"); }
};

// Puts elements on the canvas the shared scene provides and places them at the screen centre,
// where the tests tap.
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
    // The same function on the same object is subscribed a second time; it is kept as a separate
    // entry and not merged with the first.
    button.OnClick().Subscribe<&Window::Win>(&w);
    Tap(kCentre);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"win", "lose", "win"}));
    w.calls.clear();
    // Removes one entry, not both. Taking the last one leaves win, lose; taking the first would
    // leave lose, win.
    button.OnClick().Unsubscribe<&Window::Win>(&w);
    Tap(kCentre);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"win", "lose"}));
}

TEST_F(ControlsTest, AButtonClicksOnlyOnAShownCanvasWhileInteractableAndWhenReleasedOnIt) {
    engine::Button& button = NewButton();
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    // From here each condition is broken alone and restored before the next one, so a missing
    // click has one cause.
    canvas->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "hidden canvas";
    canvas->SetEnabled(true);
    button.SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "not interactable";
    button.SetInteractable(true);
    Down(kCentre);
    // The button is 200 by 100 around (540, 960), so it spans x 440 to 640 and y 910 to 1010, and
    // this release lies well outside it.
    Up({100, 100});
    EXPECT_EQ(clicks, 0) << "released off the button";
    Down(kCentre);
    canvas->SetEnabled(false);
    // The release is on the button, but its canvas was hidden after the press; being shown at the
    // press alone is not enough.
    Up(kCentre);
    EXPECT_EQ(clicks, 0) << "canvas hidden between press and release";
    canvas->SetEnabled(true);
    // Shows that the cut-off presses left nothing behind: the button still works and counts one
    // click.
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AButtonUnderAnotherButtonDoesNotTakeItsClicks) {
    engine::Button& below = NewButton("Below");
    // Same place and size as the first button. Being created later puts it on top.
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
    // The two taps report true and false, the repeated false adds nothing, and the last call
    // reports true: a change made by code counts like a click.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ControlsTest, EndingAnEditSetsTheTextAndRaisesTheEventOnlyWhileTheFieldTakesInput) {
    auto& field = Element("Field", kCentre, {400, 100}).AddComponent<engine::InputField>();
    std::vector<std::string> edits;
    field.OnEndEdit().Subscribe([&](const std::string& text) { edits.push_back(text); });
    // Setting the text from code is not an edit, so the list stays empty.
    field.SetText("set by code");
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(field.EndEdit("100 50 100"));
    EXPECT_EQ(field.Text(), "100 50 100");
    canvas->SetEnabled(false);
    // With the canvas hidden the call returns false, keeps the old text and raises no event, so
    // the list below still holds a single entry.
    EXPECT_FALSE(field.EndEdit("ignored"));
    EXPECT_EQ(field.Text(), "100 50 100");
    EXPECT_EQ(edits, (std::vector<std::string>{"100 50 100"}));
}

// Controls wired to their parts as content wires them: a field showing its text
// in a label, a toggle showing a check mark, both centred on the screen.
class WiredControlsTest : public ControlsTest {
protected:
    WiredControlsTest() {
        // The parts are linked by object path, such as Ui/Field/Text, so renaming an object here
        // means changing its link and the lookups below too. The check mark is no raycast target,
        // so a tap on it goes through to the toggle.
        content.AddFile("scenes/Ui.json", R"({"type": "Scene", "objects": [{
            "name": "Ui", "components": [{"type": "Canvas", "sortingOrder": 1}],
            "children": [
              {"name": "Field", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "sizeDelta": [400, 100]},
                 {"type": "Image"}, {"type": "InputField", "textLabel": "Ui/Field/Text"}],
               "children": [{"name": "Text", "components": [
                 {"type": "RectTransform"}, {"type": "TextLabel"}]}]},
              {"name": "Toggle", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2]},
                 {"type": "Image"}, {"type": "Toggle", "graphic": "Ui/Toggle/Check"}],
               "children": [{"name": "Check", "components": [
                 {"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]}]}]})");
        // The load comes before the lookups because they need the objects it creates.
        EXPECT_TRUE(content.LoadScene(world.scene, "scenes/Ui.json"));
        field = world.scene.FindObject("Ui/Field")->GetComponent<engine::InputField>();
        label = world.scene.FindObject("Ui/Field/Text")->GetComponent<engine::TextLabel>();
        field->OnEndEdit().Subscribe([this](const std::string& t) { edits.push_back(t); });
    }

    // Queues the whole string before the world runs, so its characters arrive together and in
    // order.
    void Type(std::u32string_view characters) {
        for (const char32_t c : characters)
            engine::TextInput::QueueCharacter(c);
        Idle();
    }
    void Press(engine::TextKey key) {
        engine::TextInput::QueueKey(key);
        Idle();
    }

    testing_support::ContentFixture content;
    // Field and label point at components that belong to the loaded scene; the fixture does not
    // own them.
    engine::InputField* field = nullptr;
    engine::TextLabel* label = nullptr;
    std::vector<std::string> edits;
};

TEST_F(WiredControlsTest, AToggleShowsItsCheckMarkWhileOn) {
    const auto& mark = *world.scene.FindObject("Ui/Toggle/Check")->GetComponent<engine::Image>();
    EXPECT_FALSE(mark.Enabled()) << "shown only while on, from the start";
    // The toggle is anchored at 0.5 and 0.2 of the screen. With the centre at (540, 960) the
    // screen is 1080 by 1920, which gives (540, 384).
    const Vec2 toggle{540, 384};
    Tap(toggle);
    EXPECT_TRUE(mark.Enabled());
    Tap(toggle);
    EXPECT_FALSE(mark.Enabled());
}

// Typing: the keyboard's entries of each frame reach the field being edited.
TEST_F(WiredControlsTest, KeysReachTheFieldOnlyWhileItIsBeingEdited) {
    field->SetText("50");
    EXPECT_EQ(label->Text(), "50") << "the label shows the text";
    // Typed with no field being edited, the 9 is dropped and not kept for later: after the tap
    // below the label shows 50 and the caret.
    Type(U"9");
    EXPECT_EQ(field->Text(), "50") << "not being edited";
    Tap(kCentre);
    EXPECT_TRUE(field->IsEditing());
    EXPECT_EQ(label->Text(), "50|") << "with a caret while edited";
    // Ends in an accented letter that takes two bytes in UTF-8, so the Backspace below has to
    // remove a whole character and not one byte.
    Type(U", 2\u00E9");
    engine::TextInput::QueueCharacter(U'\t');  // control characters are no text
    engine::TextInput::QueueKey(engine::TextKey::Backspace);
    engine::TextInput::QueueCharacter(U'0');
    Idle();
    EXPECT_EQ(field->Text(), "50, 20");
    EXPECT_EQ(label->Text(), "50, 20|");
    EXPECT_TRUE(edits.empty()) << "typing raises nothing until the edit ends";
    Press(engine::TextKey::Submit);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(edits, (std::vector<std::string>{"50, 20"}));
    EXPECT_EQ(label->Text(), "50, 20");
    Type(U"7");
    EXPECT_EQ(field->Text(), "50, 20") << "the edit is over";
}

TEST_F(WiredControlsTest, APressElsewhereEndsTheEditAndAHiddenFieldStopsWithoutAnEvent) {
    Tap(kCentre);
    for (int i = 0; i < 3; ++i)
        Press(engine::TextKey::Backspace);  // nothing to take off
    Type(U"12");
    // The field spans x 340 to 740 and y 910 to 1010, so this tap misses it and ends the edit with
    // an event.
    Tap({100, 100});
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(edits, (std::vector<std::string>{"12"}));

    // Takes up the edit again with the old text in place: the 3 is added to "12" and gives "123".
    Tap(kCentre);
    Type(U"3");
    // Hides the canvas from the loaded scene, which holds the field; the shared fixture's own
    // canvas is a different one.
    world.scene.FindObject("Ui")->GetComponent<engine::Canvas>()->SetEnabled(false);
    Idle();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(field->Text(), "123") << "what was typed stays";
    EXPECT_EQ(edits.size(), 1u) << "no event";
    world.scene.FindObject("Ui")->GetComponent<engine::Canvas>()->SetEnabled(true);
    // The canvas is shown again, so only the lost edit can keep the 4 out: showing a field does
    // not resume its editing.
    Type(U"4");
    EXPECT_EQ(field->Text(), "123");
}

}  // namespace
