/*
 * A press flips the setting held by GameSettings and redraws the label from it, so the switch
 * keeps no state of its own that could disagree.
 */
#include "game/Vibrator/VibrationSwitch.h"

#include "engine/ui/TextLabel.h"
#include "game/PlayerStats/GameSettings.h"
#include "game/Vibrator/HapticFeedback.h"

namespace TELO::Vibrator {

void VibrationSwitch::Reflect(engine::FieldVisitor& v) {
    v.Field("_label", _label);
    v.Field("_onText", _onText);
    v.Field("_offText", _offText);
    v.Field("onPress", onPress);
}

void VibrationSwitch::OnEnable() {
    ShowSetting();
}

void VibrationSwitch::OnPointerDown(engine::PointerEventData&) {
    Toggle();
    onPress.Invoke();
}

void VibrationSwitch::Toggle() {
    using PlayerStats::GameSettings;
    GameSettings::SetVibration(!GameSettings::Vibration());
    ShowSetting();
    // The tick has to come after SetVibration, because Play is silent while the setting is off.
    // Turning vibration off therefore gives no pulse.
    if (GameSettings::Vibration()) {
        if (HapticFeedback* haptics = HapticFeedback::Instance())
            haptics->Play(HapticKind::Tick);
    }
}

void VibrationSwitch::ShowSetting() {
    if (engine::TextLabel* label = _label.Get())
        label->SetText(PlayerStats::GameSettings::Vibration() ? _onText : _offText);
}

}  // namespace TELO::Vibrator
