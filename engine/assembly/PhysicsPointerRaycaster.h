// The 3D colliders' part of the pointer hit test, answered by the physics world:
// every solid collider on the asked layers that the camera ray hits, each reported on the
// collider's own object. Trigger volumes are not pointer targets (a pickup's volume
// would otherwise swallow taps meant for what lies behind it).
//
// The layers come first: when the world holds no solid collider on the asked
// layers (as in a game whose pointer layers hold only the interface and the
// background), no ray is cast and the world is not brought up to date, so the
// pointer costs the physics nothing and the frame's swept moves happen in the
// physics step. Otherwise the ray is a physics query, which first brings the
// world up to date with the transforms game code moved; the first hit alone is
// found without collecting the others (Physics::Raycast).
#pragma once

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/ui/WorldPointerRaycaster.h"

namespace engine {

class Scene;

class PhysicsPointerRaycaster final : public WorldPointerRaycaster {
public:
    explicit PhysicsPointerRaycaster(Scene& scene) : scene_(scene) {}
    void Raycast(const Ray& ray, std::uint32_t layerMask, std::vector<PointerHit>& hits) override;
    bool RaycastFirst(const Ray& ray, std::uint32_t layerMask, PointerHit& hit) override;
    // False when nothing solid lies on the layers (no sync needed to tell).
    bool MayHit(std::uint32_t layerMask) override;

    static constexpr float kMaxDistance = 10000.f;

private:
    Scene& scene_;
    std::vector<RaycastHit> found_;  // reused between frames
};

}  // namespace engine
