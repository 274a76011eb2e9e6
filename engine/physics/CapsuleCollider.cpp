/*
 * Describes a capsule to reflection and to the physics side, and has a live collider rebuilt after
 * each setter.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/reflect/Ranges.h"

namespace engine {

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius, ranges::kWorldSize);
    v.Field("height", height, ranges::kWorldSize);
    v.Field("direction", direction, Bounds{0, 2});  // the x, y or z axis
}

// The values are unscaled; BulletWorld hands the object's lossy scale to MakeShape separately, so
// a change of scale leaves these fields alone.
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = Center();
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(std::int32_t axis) {
    direction = axis;
    ShapeChanged();
}

}  // namespace engine
