// A field that lifts the bodies inside its trigger volume with an acceleration
// growing exponentially with the time bodies spend in it (one shared clock for the
// whole field), and damps bodies as they leave.
#pragma once

#include "engine/scene/Component.h"

class BuoyancyFIeld : public engine::Component {
    ENGINE_COMPONENT(BuoyancyFIeld)

    void Reflect(engine::FieldVisitor& v) override;

    float Time() const { return _time; }

    // The shared clock after any body leaves.
    static constexpr float kTimeAfterExit = 0.1f;

protected:
    void OnTriggerEnter(engine::Collider& other) override { Lift(other); }
    void OnTriggerStay(engine::Collider& other) override { Lift(other); }
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Lift(engine::Collider& other);

    float _buoyancyForce = 0.f;
    float _time = 1.5f;
    engine::Vec3 _buoyancyVector{0.f, 1.f, 0.f};
};
