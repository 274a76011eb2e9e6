#include "engine/runtime/PhysicsPointerRaycaster.h"

#include "engine/physics/Collider.h"

namespace engine {

void PhysicsPointerRaycaster::Raycast(const Ray& ray, std::vector<PointerHit>& hits) {
    found_.clear();
    Physics::RaycastAll(scene_, ray, kMaxDistance, kAllLayers, found_, QueryTriggers::Ignore);
    for (const RaycastHit& hit : found_) {
        PointerHit p;
        p.object = &hit.collider->Owner();
        p.distance = hit.distance;
        p.point = hit.point;
        hits.push_back(p);
    }
}

}  // namespace engine
