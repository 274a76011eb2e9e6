// Base of the interface controls (buttons, toggles, text input fields).
//
// A control is an interface element (a layout rectangle under a canvas) that the
// pointer hits inside its drawn rectangle while its canvas is shown, whether or
// not it has a graphic. It reacts only while it takes input: interactable,
// enabled on an active object, and its canvas shown. Subclasses call
// Selectable::Reflect first.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class Selectable : public Component {
public:
    void Reflect(FieldVisitor& v) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool TakesInput() const;
    Canvas* GetCanvas() const;

private:
    bool interactable_ = true;
};

}  // namespace engine
