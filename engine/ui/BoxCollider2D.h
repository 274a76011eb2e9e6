// A flat box on the plane of its object, for pointer hit tests.
//
// The box lies in the object's local x-y plane (z = 0), centred on `offset`, of
// `size` in local units (the object's world scale applies). A ray hits it where it
// crosses that plane in front of its origin inside the box; rays along the plane
// miss. Only enabled colliders on active objects are hit.
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class BoxCollider2D : public Component {
    ENGINE_COMPONENT(BoxCollider2D)

    void Reflect(FieldVisitor& v) override;

    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 o) { offset = o; }

    // The distance along the ray to the hit (ray directions are unit length).
    bool Raycast(const Ray& ray, float& distance) const;

private:
    Vec2 size{1.f, 1.f};
    Vec2 offset{};
};

}  // namespace engine
