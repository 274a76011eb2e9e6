/*
 * Edits one line of text from the keyboard. A press sets editing_, each tick then applies the
 * frame's typed entries to text_, and a submit or a press elsewhere goes through EndEdit, which
 * raises the event. Losing input goes through StopEditing, which raises nothing. ShowText copies
 * the state to the label after each change.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Unicode.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void InputField::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("text", text_);
    v.Field("textLabel", textLabel_);
    v.Field("characterLimit", characterLimit_, Bounds<std::int32_t>{1, 100000});
}

std::string InputField::Limited(std::string text) const {
    std::size_t at = 0;
    // Each decode moves `at` past one whole character, so the cut never splits a multi-byte one; a
    // text within the limit keeps its full size.
    for (std::int32_t n = 0; n < characterLimit_ && at < text.size(); ++n)
        DecodeUtf8(text, at);
    text.resize(at);
    return text;
}

void InputField::SetText(std::string text) {
    text_ = Limited(std::move(text));
    ShowText();
}

bool InputField::EndEdit(std::string typed) {
    if (!TakesInput())
        return false;
    // Cleared before the label and the event, so the caret is gone and handlers already see the
    // edit as over.
    editing_ = false;
    text_ = Limited(std::move(typed));
    ShowText();
    onEndEdit_.Raise(text_);
    return true;
}

void InputField::OnPointerDown(PointerEventData&) {
    if (!TakesInput())
        return;
    // Lets OnTick tell this press from one elsewhere in the same frame, which would end the edit
    // just begun.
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
        StopEditing();
        return;
    }
    bool changed = false;
    std::int32_t length = -1;  // characters, counted at the first typed one
    for (const TextEntry& entry : TextInput::Frame()) {
        switch (entry.key) {
            case TextKey::Character:
                if (entry.character < 0x20 || entry.character == 0x7F)
                    break;
                if (length < 0) {
                    length = 0;
                    for (std::size_t at = 0; at < text_.size(); ++length)
                        DecodeUtf8(text_, at);
                }
                if (length < characterLimit_) {
                    AppendUtf8(text_, entry.character);
                    ++length;
                    changed = true;
                }
                break;
            case TextKey::Backspace:
                PopUtf8(text_);
                // At 0 or uncounted the length goes back to -1, and the next typed character
                // counts the text afresh.
                length = length > 0 ? length - 1 : -1;
                changed = true;
                break;
            case TextKey::Submit:
                // Entries after the submit in the same frame are dropped.
                EndEdit(text_);
                return;
        }
    }
    // Tested after the entries, so characters typed in the frame of the press are still part of
    // the ended text.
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
