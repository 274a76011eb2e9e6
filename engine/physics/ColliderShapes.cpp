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

float CheckedRadius(const Collider& collider, float radius) {
    if (radius > 0.f)
        return radius;
    Complain(collider, "radius", "a positive number", fmt::format("{}", radius));
    return std::max(std::fabs(radius), kMinExtent);
}

std::unique_ptr<btCollisionShape> MakeBox(const Collider& collider, Vec3 size, Vec3 scale) {
    if (size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        Complain(collider, "size", "sizes of 0 or more",
                 fmt::format("({}, {}, {})", size.x, size.y, size.z));
    }
    const Vec3 half = Scale(Abs(size), scale) * 0.5f;
    if (std::max({half.x, half.y, half.z}) * 2.f > kMaxPreciseSize) {
        Log::Warning(fmt::format("BoxCollider.size of '{}': boxes longer than {} units make "
                                 "contacts with capsules and spheres flicker; split it up",
                                 collider.Owner().Path(), kMaxPreciseSize),
                     &collider);
    }
    const btVector3 extents(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                            std::max(half.z, kMinExtent));
    auto box = std::make_unique<btBoxShape>(extents);
    box->setMargin(std::min(kBoxMargin, 0.5f * extents[extents.minAxis()]));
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
    const float across = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    const float radius = CheckedRadius(collider, s.radius) * across;
    if (s.height < 0.f)
        Complain(collider, "height", "0 or more", fmt::format("{}", s.height));
    const float r = std::max(radius, kMinExtent);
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
        case ColliderShape::Kind::Sphere: {
            const float largest = std::max({scale.x, scale.y, scale.z});
            const float r = CheckedRadius(collider, s.radius) * largest;
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Kind::Capsule:
            return MakeCapsule(collider, s, scale);
    }
    return nullptr;
}

btTransform ColliderFrame(const Collider& collider) {
    const Transform& t = collider.Owner().GetTransform();
    const Quat rotation = t.Rotation();
    const Vec3 offset = rotation * Scale(collider.Center(), t.LossyScale());
    return ToBullet(t.Position() + offset, rotation);
}

}  // namespace engine
