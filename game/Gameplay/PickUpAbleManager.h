// PickUpAbleManager: picks the items under a tap.
//
// In the frame tick of a frame in which the primary pointer went down (holding it
// does not pick again), the ray from _camera through the pointer's screen position
// is cast against the physics scene: every collider on layer 8 (mask 256) within
// 1000 units, trigger volumes included, nearest first. For each hit, the item on
// the hit object (the body's own object when the collider belongs to a body) is
// asked to pick itself up, and each one that agrees raises OnIngredientClick with
// its category; so a ray through two items picks both. Hits without an item are
// skipped. Nothing is logged besides the items' own lines. The ray is cast only in
// that frame; the hit list keeps its capacity, so picking allocates nothing once warm.
//
// _camera is authored; left empty (a manager in a template cannot name the camera
// it will be placed under), it is the first camera on the manager's object or its
// nearest active ancestor, found at creation. Without any camera nothing is picked.
//
// OnIngredientClick is class-wide (content hears it as
// "PickUpAbleManager.OnIngredientClick"); it starts with no listener, which acts as
// an empty handler.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "game/GameFlow/Temp.h"

namespace engine {
class Camera;
}

class PickUpAbleManager : public engine::Component {
    ENGINE_COMPONENT(PickUpAbleManager)

    static constexpr float kMaxDistance = 1000.f;
    static constexpr std::uint32_t kLayerMask = 1u << 8;
    // Room kept for a tap's hits (more items than a screen shows at once).
    static constexpr std::size_t kHitRoom = 64;

    void Reflect(engine::FieldVisitor& v) override;

    static inline engine::Event<Temp> OnIngredientClick;

protected:
    void OnCreate() override;
    void OnTick(float dt) override;

private:
    engine::Handle<engine::Camera> _camera;
    std::vector<engine::RaycastHit> hits_;
};
