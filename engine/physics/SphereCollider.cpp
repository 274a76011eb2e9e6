/*
 * Describes the collider as a sphere, from the base class's centre and its own radius.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Ranges.h"

namespace engine {

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius, ranges::kWorldSize);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = Center();
    s.radius = radius;
    return s;
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    // Comes after the assignment, so Shape() already gives the new radius.
    ShapeChanged();
}

}  // namespace engine
