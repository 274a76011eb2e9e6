/*
 * Passes a box's size to reflection and to the shape description, and has a live collider rebuilt
 * whenever SetSize stores a new value.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Ranges.h"

namespace engine {

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("size", size, ranges::kWorldSize);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = Center();
    s.size = size;
    return s;
}

void BoxCollider::SetSize(Vec3 value) {
    size = value;
    ShapeChanged();
}

}  // namespace engine
