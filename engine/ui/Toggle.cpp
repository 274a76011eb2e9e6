/*
 * Keeps the on state and its optional mark in step, whether the change comes from a click, a call
 * or enabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic_);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    ShowGraphic();
    // Raised last, so listeners find the new state and mark in place.
    onValueChanged_.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (TakesInput())
        SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic_.Get())
        mark->SetEnabled(isOn_);
}

}  // namespace engine
