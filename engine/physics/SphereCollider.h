// A sphere collider: `radius` around `center`; a non-uniform scale takes its
// largest component.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)

    void Reflect(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    float Radius() const { return radius; }
    void SetRadius(float value);

private:
    float radius = 0.5f;
};

}  // namespace engine
