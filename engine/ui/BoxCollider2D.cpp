/*
 * Hits a flat box by moving the ray into the object's local space and cutting it with the plane z
 * = 0.
 */
#include "engine/ui/BoxCollider2D.h"

#include <cmath>

#include "engine/reflect/Ranges.h"
#include "engine/scene/Transform.h"

namespace engine {

void BoxCollider2D::Reflect(FieldVisitor& v) {
    v.Field("size", size, ranges::kWorldSize);
    v.Field("offset", offset, ranges::kWorldOffset);
}

bool BoxCollider2D::Raycast(const Ray& ray, float& distance) const {
    // In local space the plane is z = 0; the affine map keeps the ray's parameter.
    const Mat4 toLocal = GetTransform().WorldToLocal();
    const Vec3 origin = toLocal.TransformPoint(ray.origin);
    // The direction is not made unit length again, so t stays a world distance: at scale 2, a ray
    // from z = -10 along +z gets origin -5 and direction 0.5, and t = 10.
    const Vec3 direction = toLocal.TransformVector(ray.direction);
    if (std::fabs(direction.z) < 1e-9f)
        return false;
    const float t = -origin.z / direction.z;
    if (t < 0.f)
        return false;
    const Vec3 p = origin + direction * t;
    // Edges count as hits, and a negative size acts like a positive one.
    if (std::fabs(p.x - offset.x) > std::fabs(size.x) * 0.5f ||
        std::fabs(p.y - offset.y) > std::fabs(size.y) * 0.5f)
        return false;
    distance = t;
    return true;
}

}  // namespace engine
