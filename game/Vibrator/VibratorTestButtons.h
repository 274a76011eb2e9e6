// Wires the vibration test console's further buttons to the console's test
// entry points: `vibrate` to TestVibrate, `effect` to TestEffect, `composition`
// to TestComposition, from start to destruction, like the console's own
// buttons. Content-only wiring replaces it once buttons can name the
// operations they call; then the buttons say so and this component goes.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace TELO::Vibrator {

class VibratorController;

class VibratorTestButtons : public engine::Component {
    ENGINE_COMPONENT(VibratorTestButtons)

    void Reflect(engine::FieldVisitor& v) override;
    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Vibrate();
    void Effect();
    void Composition();

    engine::Handle<VibratorController> controller;
    engine::Handle<engine::Button> vibrate;
    engine::Handle<engine::Button> effect;
    engine::Handle<engine::Button> composition;
};

}  // namespace TELO::Vibrator
