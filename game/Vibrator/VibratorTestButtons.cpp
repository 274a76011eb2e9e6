/*
 * Forwards clicks on three buttons to the single tests of a VibratorController held through a
 * handle. OnStart subscribes one private handler to each button and OnDestroy removes the same
 * three pairs, so a button that outlives this component has no subscription left to a destroyed
 * object. The handlers look the controller up at each click, so it need not be there when this
 * component starts.
 */
#include "game/Vibrator/VibratorTestButtons.h"

#include "engine/ui/Button.h"
#include "game/Vibrator/VibratorController.h"

namespace TELO::Vibrator {

void VibratorTestButtons::Reflect(engine::FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("vibrate", vibrate);
    v.Field("effect", effect);
    v.Field("composition", composition);
}

void VibratorTestButtons::Validate(engine::ValidationReport& report) const {
    report.Require("controller", controller);
    report.Require("vibrate", vibrate);
    report.Require("effect", effect);
    report.Require("composition", composition);
}

void VibratorTestButtons::OnStart() {
    // Each button is checked on its own, so a missing one leaves the other two working.
    if (engine::Button* button = vibrate.Get())
        button->OnClick().Subscribe<&VibratorTestButtons::Vibrate>(this);
    if (engine::Button* button = effect.Get())
        button->OnClick().Subscribe<&VibratorTestButtons::Effect>(this);
    if (engine::Button* button = composition.Get())
        button->OnClick().Subscribe<&VibratorTestButtons::Composition>(this);
}

void VibratorTestButtons::OnDestroy() {
    // Must mirror OnStart: the same button, method and object name the subscription to remove.
    if (engine::Button* button = vibrate.Get())
        button->OnClick().Unsubscribe<&VibratorTestButtons::Vibrate>(this);
    if (engine::Button* button = effect.Get())
        button->OnClick().Unsubscribe<&VibratorTestButtons::Effect>(this);
    if (engine::Button* button = composition.Get())
        button->OnClick().Unsubscribe<&VibratorTestButtons::Composition>(this);
}

void VibratorTestButtons::Vibrate() {
    // A click while the controller handle gives null does nothing and logs nothing.
    if (VibratorController* console = controller.Get())
        console->TestVibrate();
}

void VibratorTestButtons::Effect() {
    if (VibratorController* console = controller.Get())
        console->TestEffect();
}

void VibratorTestButtons::Composition() {
    if (VibratorController* console = controller.Get())
        console->TestComposition();
}

}  // namespace TELO::Vibrator
