// The 3D colliders' part of the pointer hit test, supplied by the physics module.
//
// Installed per scene as a service (scene.SetService<WorldPointerRaycaster>(&r));
// the pointer router asks it for every collider on a layer of `layerMask` (bit i
// for layer i: the main camera's event mask) that the camera's ray hits and
// sorts the answers with the 2D box colliders' hits, nearest first (equal
// distances: the older object first). Raycast appends them all, in any order;
// RaycastFirst gives only the first of them in that order, for callers that
// need nothing else. Trigger volumes are the implementer's choice (the physics
// module documents it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class WorldPointerRaycaster {
public:
    virtual void Raycast(const Ray& ray, std::uint32_t layerMask,
                         std::vector<PointerHit>& hits) = 0;
    // False (and `hit` untouched) when the ray hits nothing.
    virtual bool RaycastFirst(const Ray& ray, std::uint32_t layerMask, PointerHit& hit) = 0;
    // False when no ray on those layers could hit anything, whatever the ray
    // (asked before any ray, at no cost to speak of).
    virtual bool MayHit(std::uint32_t layerMask) = 0;

protected:
    ~WorldPointerRaycaster() = default;
};

}  // namespace engine
