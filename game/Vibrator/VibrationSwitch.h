// The menu's vibration switch: a press on it turns the game's vibration off or
// on (GameSettings, saved at once) and shows which on its label.
//
// It acts on the press, not on a click: on the menu every press also starts the
// level (the menu hides itself in that frame), so a press is all it gets. Turned
// on, it gives a tick so the player feels it. `onPress` (authored calls) runs
// after the switch has changed (a click sound, a punch). The label shows the
// setting when the switch is enabled and after each press.
#pragma once

#include <string>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class TextLabel;
}

namespace TELO::Vibrator {

class VibrationSwitch : public engine::Component, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(VibrationSwitch)

    void Reflect(engine::FieldVisitor& v) override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Turns vibration the other way and shows it.
    void Toggle();

protected:
    void OnEnable() override;

private:
    void ShowSetting();

    engine::Handle<engine::TextLabel> _label;
    std::string _onText = "VIBRATION ON";
    std::string _offText = "VIBRATION OFF";
    engine::AuthoredEvent onPress;
};

}  // namespace TELO::Vibrator
