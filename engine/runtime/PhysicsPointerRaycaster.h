// The 3D colliders' part of the pointer hit test, answered by the physics world:
// every solid collider on the asked layers that the camera ray hits, each reported on the
// collider's own object. Trigger volumes are not pointer targets (a pickup's volume
// would otherwise swallow taps meant for what lies behind it).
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

    static constexpr float kMaxDistance = 10000.f;

private:
    Scene& scene_;
    std::vector<RaycastHit> found_;  // reused between frames
};

}  // namespace engine
