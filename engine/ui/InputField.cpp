/*
 * Runs the edit of a text field: a press starts it, OnTick applies the frame's typed entries to
 * text_, and EndEdit closes it and raises the event. The methods share editing_, which also
 * decides whether ShowText adds the caret, so ShowText has to follow each change of either.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Unicode.h"
#include "engine/runtime/Time.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void InputField::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("text", text_);
    v.Field("textLabel", textLabel_);
}

void InputField::SetText(std::string text) {
    text_ = std::move(text);
    ShowText();
}

bool InputField::EndEdit(std::string typed) {
    if (!TakesInput())
        return false;
    // Cleared before ShowText so that the label loses its caret, and before the event so that
    // handlers find the edit over.
    editing_ = false;
    text_ = std::move(typed);
    ShowText();
    onEndEdit_.Raise(text_);
    return true;
}

void InputField::OnPointerDown(PointerEventData&) {
    if (!TakesInput())
        return;
    // Marks this frame's press as the field's own, or OnTick would take it for a press elsewhere
    // and end the edit. It is set during an edit too, so pressing the field again keeps the edit
    // going.
    pressedFrame_ = Time::FrameCount();
    if (!editing_) {
        editing_ = true;
        ShowText();
    }
}

void InputField::OnEnable() {
    ShowText();
}

void InputField::OnTick(float) {
    if (!editing_)
        return;
    if (!TakesInput()) {
        // What was typed so far stays in text_.
        StopEditing();
        return;
    }
    bool changed = false;
    for (const TextEntry& entry : TextInput::Frame()) {
        switch (entry.key) {
            case TextKey::Character:
                if (entry.character >= 0x20 && entry.character != 0x7F) {
                    AppendUtf8(text_, entry.character);
                    changed = true;
                }
                break;
            case TextKey::Backspace:
                PopUtf8(text_);
                changed = true;
                break;
            case TextKey::Submit:
                EndEdit(text_);
                // Entries after Submit in the same frame are dropped.
                return;
        }
    }
    if (Input::PointerWentDown() && pressedFrame_ != Time::FrameCount()) {
        EndEdit(text_);
        return;
    }
    if (changed)
        ShowText();
}

void InputField::StopEditing() {
    editing_ = false;
    ShowText();
}

void InputField::ShowText() {
    if (TextLabel* label = textLabel_.Get())
        label->SetText(editing_ ? text_ + "|" : text_);
}

}  // namespace engine
