// A toggle: an on/off control that a click flips.
//
// isOn is authored (default off). Setting a different value, by a click or by
// SetIsOn, raises OnValueChanged with the new value; setting the same value does
// nothing. Clicks count only while the toggle takes input (see Selectable). The
// optional graphic (a check mark) is enabled while the toggle is on and
// disabled while it is off, from the toggle's enabling on.
#pragma once

#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)

    void Reflect(FieldVisitor& v) override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    Event<bool>& OnValueChanged() { return onValueChanged_; }
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();

    bool isOn_ = false;
    Handle<Graphic> graphic_;
    Event<bool> onValueChanged_;
};

}  // namespace engine
