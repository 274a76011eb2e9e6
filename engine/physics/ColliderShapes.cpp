/*
 * Builds Bullet shapes from a collider's local volume and lossy scale, resizes them in place and
 * computes where they sit in the world. MakeShape and ResizeShape both start from the collider's
 * current Shape() and the absolute scale and share the size helpers, which keeps a resized box or
 * sphere equal to a newly built one. Complaints about bad fields come only from the building path
 * and do not stop it: a replacement value is used.
 */
#include "engine/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <fmt/format.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Floor for radii and half extents, so a zero size or scale still gives a shape with some volume:
// a box with size.y 0 ends up 0.002 thick.
constexpr float kMinExtent = 0.001f;
constexpr float kBoxMargin = 0.04f;
constexpr float kMaxPreciseSize = 400.f;

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

void Complain(const Collider& collider, const char* field, const std::string& expected,
              const std::string& found) {
    Log::Error(fmt::format("{}.{} of '{}': expected {}, found {}", collider.TypeName(), field,
                           collider.Owner().Path(), expected, found),
               &collider);
}

// Negative radii are mirrored (-0.5 gives 0.5) and 0 becomes 0.001. ResizeShape calls this
// directly to stay silent.
float ValidRadius(float radius) {
    return radius > 0.f ? radius : std::max(std::fabs(radius), kMinExtent);
}

float CheckedRadius(const Collider& collider, float radius) {
    if (radius <= 0.f)
        Complain(collider, "radius", "a positive number", fmt::format("{}", radius));
    return ValidRadius(radius);
}

// A sphere takes the largest of the three scales.
float SphereRadius(float validRadius, Vec3 scale) {
    return std::max(validRadius * std::max({scale.x, scale.y, scale.z}), kMinExtent);
}

// Outer half extents of a box of edge lengths `size` at `scale`.
btVector3 BoxExtents(Vec3 size, Vec3 scale) {
    const Vec3 half = Scale(Abs(size), scale) * 0.5f;
    return {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
}

// Caps the margin for thin boxes: extents (1, 0.02, 1) get 0.01 instead of 0.04. A margin larger
// than a half extent would leave a negative inner box.
float BoxMargin(const btVector3& extents) {
    return std::min(kBoxMargin, 0.5f * extents[extents.minAxis()]);
}

std::unique_ptr<btCollisionShape> MakeBox(const Collider& collider, Vec3 size, Vec3 scale) {
    if (size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        Complain(collider, "size", "sizes of 0 or more",
                 fmt::format("({}, {}, {})", size.x, size.y, size.z));
    }
    const btVector3 extents = BoxExtents(size, scale);
    if (extents[extents.maxAxis()] * 2.f > kMaxPreciseSize) {
        Log::Warning(fmt::format("BoxCollider.size of '{}': boxes longer than {} units make "
                                 "contacts with capsules and spheres flicker; split it up",
                                 collider.Owner().Path(), kMaxPreciseSize),
                     &collider);
    }
    auto box = std::make_unique<btBoxShape>(extents);
    // The constructor has already subtracted Bullet's default margin; this call recomputes the
    // inner box so that the outer size stays at `extents`.
    box->setMargin(BoxMargin(extents));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const Collider& collider, const ColliderShape& s,
                                              Vec3 scale) {
    int axis = s.direction;
    if (axis < 0 || axis > 2) {
        Complain(collider, "direction", "0, 1 or 2 (the x, y or z axis)",
                 fmt::format("{}; using 1", axis));
        axis = 1;
    }
    const float scales[3] = {scale.x, scale.y, scale.z};
    // Takes the larger scale of the two axes across the capsule: for axis 1 these are 2 and 0.
    const float across = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    const float radius = CheckedRadius(collider, s.radius) * across;
    if (s.height < 0.f)
        Complain(collider, "height", "0 or more", fmt::format("{}", s.height));
    const float r = std::max(radius, kMinExtent);
    // Bullet's capsule height runs between the cap centres, so both caps come off: height 2 with r
    // 0.5 at scale 1 leaves 1. A height below 2r is clamped to 0, which gives a sphere.
    const float cylinder = std::max(0.f, std::fabs(s.height) * scales[axis] - 2.f * r);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vec3 lossyScale) {
    const ColliderShape s = collider.Shape();
    const Vec3 scale = Abs(lossyScale);
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return MakeBox(collider, s.size, scale);
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                SphereRadius(CheckedRadius(collider, s.radius), scale));
        case ColliderShape::Kind::Capsule:
            return MakeCapsule(collider, s, scale);
    }
    return nullptr;
}

// `shape` must come from MakeShape for a collider of the same kind, because the casts go by that
// kind and check nothing.
bool ResizeShape(btCollisionShape& shape, const Collider& collider, Vec3 lossyScale) {
    const ColliderShape s = collider.Shape();
    const Vec3 scale = Abs(lossyScale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // As btBoxShape's constructor and setMargin leave it: the margin lies
            // inside the outer extents.
            auto& box = static_cast<btBoxShape&>(shape);
            const btVector3 extents = BoxExtents(s.size, scale);
            const float margin = BoxMargin(extents);
            // The qualified call bypasses btBoxShape's own setMargin, which would adjust the old
            // dimensions; the next line sets them outright.
            box.btConvexInternalShape::setMargin(margin);
            box.setImplicitShapeDimensions(extents - btVector3(margin, margin, margin));
            return true;
        }
        case ColliderShape::Kind::Sphere:
            static_cast<btSphereShape&>(shape).setUnscaledRadius(
                SphereRadius(ValidRadius(s.radius), scale));
            return true;
        case ColliderShape::Kind::Capsule:
            return false;
    }
    return false;
}

// Unlike the shape sizes, the offset keeps the scale's sign: without rotation, center (1, 0, 0) at
// scale (-2, 1, 1) lies 2 units towards negative x.
btTransform ColliderFrame(const Collider& collider) {
    const Transform& t = collider.Owner().GetTransform();
    const Quat rotation = t.Rotation();
    const Vec3 offset = rotation * Scale(collider.Center(), t.LossyScale());
    return ToBullet(t.Position() + offset, rotation);
}

}  // namespace engine
