/*
 * Ties a probe component to its button and input field for its lifetime: creation subscribes two
 * handlers and destruction removes the same pairs. Each handler shows its note on the label, if
 * there is one, and also logs it.
 */
#include "tests/support/ClickProbe.h"

#include "engine/platform/Log.h"

namespace testing_support {

void ClickProbe::OnCreate() {
    if (button)
        button->OnClick().Subscribe<&ClickProbe::Clicked>(this);
    if (field)
        field->OnEndEdit().Subscribe<&ClickProbe::Edited>(this);
}

void ClickProbe::OnDestroy() {
    if (button)
        button->OnClick().Unsubscribe<&ClickProbe::Clicked>(this);
    if (field)
        field->OnEndEdit().Unsubscribe<&ClickProbe::Edited>(this);
}

void ClickProbe::Clicked() {
    // Counted before the note is built, so the first click reads "clicked 1".
    ++count;
    const std::string note = "clicked " + std::to_string(count);
    if (label)
        label->SetText(note);
    engine::Log::Info("[ClickProbe] " + note);
}

void ClickProbe::Edited(const std::string& text) {
    if (label)
        label->SetText("typed " + text);
    engine::Log::Info("[ClickProbe] typed " + text);
}

}  // namespace testing_support
