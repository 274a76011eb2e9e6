// A text input field: text the user types, and an event when an edit ends.
//
// The platform's text entry (a backend's keyboard, the simulator's text command)
// finishes an edit with EndEdit(typed): while the field takes input (see
// Selectable) the text becomes `typed` and OnEndEdit is raised with it. SetText
// changes the text from code and raises nothing.
#pragma once

#include <string>

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)

    void Reflect(FieldVisitor& v) override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }
    // False (and nothing changes) when the field does not take input.
    bool EndEdit(std::string typed);

private:
    std::string text_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine
