/*
 * Decides whether a control reacts to input, looking its canvas up anew at each call; with no
 * canvas found it takes none.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace engine {

void Selectable::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable_);
}

Canvas* Selectable::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Selectable::TakesInput() const {
    if (!interactable_ || !IsActiveAndEnabled() || IsDestroyQueued())
        return false;
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr && canvas->IsShown();
}

}  // namespace engine
