/*
 * Turns physics ray hits into pointer hits. Both queries first ask MayHit whether the layers hold
 * anything solid, and only then cast a ray that ignores triggers.
 */
#include "engine/assembly/PhysicsPointerRaycaster.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

PointerHit ToPointerHit(const RaycastHit& hit) {
    PointerHit p;
    p.object = &hit.collider->Owner();
    p.distance = hit.distance;
    p.point = hit.point;
    return p;
}

}  // namespace

bool PhysicsPointerRaycaster::MayHit(std::uint32_t layerMask) {
    // One shared bit is enough: colliders on layers 0110 and a mask of 0011 meet in 0010, while a
    // mask of 1001 gives zero.
    return (scene_.Extension<PhysicsWorld>().Bullet().ColliderLayers(false) & layerMask) != 0;
}

void PhysicsPointerRaycaster::Raycast(const Ray& ray, std::uint32_t layerMask,
                                      std::vector<PointerHit>& hits) {
    if (!MayHit(layerMask))
        return;
    Physics::RaycastAll(scene_, ray, kMaxDistance, layerMask, found_, QueryTriggers::Ignore);
    // Hits are appended, so what the caller's list already holds stays.
    for (const RaycastHit& hit : found_)
        hits.push_back(ToPointerHit(hit));
}

bool PhysicsPointerRaycaster::RaycastFirst(const Ray& ray, std::uint32_t layerMask,
                                           PointerHit& hit) {
    RaycastHit first;
    if (!MayHit(layerMask) ||
        !Physics::Raycast(scene_, ray, kMaxDistance, layerMask, first, QueryTriggers::Ignore))
        return false;
    // Written only on success; a miss leaves the caller's hit as it was.
    hit = ToPointerHit(first);
    return true;
}

}  // namespace engine
