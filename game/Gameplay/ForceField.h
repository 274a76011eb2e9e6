// A field that draws the bodies inside its trigger volume towards its vertical
// centre line: every physics step their horizontal velocity is replaced by an
// impulse proportional to the distance (a negative force pushes them outwards).
#pragma once

#include "engine/scene/Component.h"

class ForceField : public engine::Component {
    ENGINE_COMPONENT(ForceField)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_force", _force, engine::Bounds{-10000.f, 10000.f});
    }

protected:
    void OnCreate() override { _transform = &GetTransform(); }
    void OnTriggerEnter(engine::Collider& other) override { Pull(other); }
    void OnTriggerStay(engine::Collider& other) override { Pull(other); }

private:
    void Pull(engine::Collider& other);

    float _force = 0.f;
    engine::Transform* _transform = nullptr;
};
