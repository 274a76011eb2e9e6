#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("isOn", isOn_);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    onValueChanged_.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (TakesInput())
        SetIsOn(!isOn_);
}

}  // namespace engine
