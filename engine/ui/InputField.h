// A text input field: text the user types, and an event when an edit ends.
//
// Keyboard editing: a press on the field while it takes input (see Selectable)
// starts an edit. Each frame of the edit, the frame's typed entries
// (TextInput.h) are applied in order: a character is added at the end (those
// below U+0020 and DEL are ignored: the field holds one line), Backspace takes
// the last character off, Submit ends the edit. A press anywhere else also ends
// it. Ending an edit, by the keyboard or by the platform's text entry calling
// EndEdit(typed) (the simulator's text command), sets the text and raises
// OnEndEdit with it, while the field takes input. An edit stops without an
// event when the field stops taking input. SetText changes the text from code
// and raises nothing. The optional textLabel shows the text, followed by a
// caret "|" while an edit is on. The text holds at most characterLimit
// characters (code points): typing stops there, and a longer text ended from the
// platform or set by code keeps its first characterLimit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TextLabel;

class InputField : public Selectable, public IPointerDownHandler {
    ENGINE_COMPONENT(InputField)

    void Reflect(FieldVisitor& v) override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }
    // False (and nothing changes) when the field does not take input.
    bool EndEdit(std::string typed);
    bool IsEditing() const { return editing_; }
    static constexpr std::int32_t kDefaultCharacterLimit = 1000;

    void OnPointerDown(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnTick(float dt) override;

private:
    void StopEditing();
    void ShowText();

    // The text cut to characterLimit_ characters.
    std::string Limited(std::string text) const;

    std::string text_;
    Handle<TextLabel> textLabel_;
    std::int32_t characterLimit_ = kDefaultCharacterLimit;
    Event<const std::string&> onEndEdit_;
    bool editing_ = false;
    std::uint64_t pressedFrame_ = 0;
};

}  // namespace engine
