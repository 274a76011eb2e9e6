/*
 * Casts the ray through the physics scene and translates each collider hit into a pointer hit.
 */
#include "engine/runtime/PhysicsPointerRaycaster.h"

#include "engine/physics/Collider.h"

namespace engine {

void PhysicsPointerRaycaster::Raycast(const Ray& ray, std::uint32_t layerMask,
                                      std::vector<PointerHit>& hits) {
    // found_ is scratch for this call, while hits is only appended to, so what the caller already
    // gathered stays.
    found_.clear();
    Physics::RaycastAll(scene_, ray, kMaxDistance, layerMask, found_, QueryTriggers::Ignore);
    for (const RaycastHit& hit : found_) {
        PointerHit p;
        p.object = &hit.collider->Owner();
        p.distance = hit.distance;
        p.point = hit.point;
        hits.push_back(p);
    }
}

}  // namespace engine
