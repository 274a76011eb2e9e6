/*
 * Passes a click to the code handlers and then to the authored event, if input is taken.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!TakesInput())
        return;
    onClick_.Raise();
    onClick.Invoke();
}

}  // namespace engine
