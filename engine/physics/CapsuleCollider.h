// A capsule collider: a cylinder with half-sphere caps along the local axis
// `direction` (0 x, 1 y, 2 z), `height` end to end (caps included; a height
// below twice the radius gives a sphere) and `radius`. The scale along the axis
// scales the height; the larger of the other two scales the radius.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

    void Reflect(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    std::int32_t Direction() const { return direction; }
    void SetDirection(std::int32_t axis);

private:
    float radius = 0.5f;
    float height = 2.f;
    std::int32_t direction = 1;
};

}  // namespace engine
