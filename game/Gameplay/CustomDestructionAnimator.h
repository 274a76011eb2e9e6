// Makes a wall fly apart: its pieces (rigid bodies below this object) get gravity,
// become free bodies and are pushed by one explosion impulse. `onDestruction`, an
// authored event, runs first each time (the wall's burst and the like, in content).
#pragma once

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"

class CustomDestructionAnimator : public engine::Component {
    ENGINE_COMPONENT(CustomDestructionAnimator)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_explForce", _explForce, engine::Bounds{0.f, 10000.f});
        v.Field("onDestruction", onDestruction);
    }

    virtual void PlayDestruction();

    // The explosion's centre sits this far above the animator; it reaches this far.
    static constexpr float kCentreHeight = 1.3f;
    static constexpr float kRadius = 5.f;
    static constexpr float kUpwardsModifier = 1.f;

    engine::AuthoredEvent onDestruction;

protected:
    // Makes room for its pieces in the list every wall's break uses (at load).
    void OnCreate() override;

    float _explForce = 10.f;
};
