// The physics world of one scene: Bullet behind our own types.
//
// Made on demand as a scene extension (scene.Extension<PhysicsWorld>()), so
// colliders and bodies join it from their enable hooks and leave from their
// disable hooks; the frame loop steps it (Runtime::SetPhysics) after the
// physics-step hooks. One Step(step):
//   1. transform sync in: objects whose Transform::WorldVersion() changed since
//      the last sync are moved: kinematic bodies and static colliders follow,
//      dynamic bodies are swept to the written pose, however far, stopping at
//      static and kinematic solids, and keep their velocity; only
//      Physics::Teleport places a body without a sweep (BulletWorld.h);
//   2. residence: objects far from every moving body leave Bullet's world, those
//      that one could reach come back (Parking.h);
//   3. exactly one Bullet step of `step` seconds;
//   4. pose write-back: dynamic bodies that moved set their transforms;
//   5. reports: the step's sorted set of touching pairs is diffed against the
//      previous step's and delivered in order (ContactTracker.h), after the
//      Bullet step, never from inside it.
// The step is a pass of the scene (Scene::Pass): what a report's hook destroys,
// even with a flush, goes when the pass ends, never under the delivery.
// Game code does not need this class: it uses the components, Physics and the
// contact hooks. Nothing here includes Bullet; BulletWorld.h is the Bullet side.
#pragma once

#include <memory>

#include "engine/runtime/Runtime.h"

namespace engine {

class BulletWorld;
class Collider;
class ContactTracker;
class Scene;

class PhysicsWorld final : public PhysicsStepper {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float step) override;

    // A collider is being destroyed: its pairs end now (see ContactTracker.h).
    void Forget(Collider& collider);

    BulletWorld& Bullet() { return *bullet_; }

private:
    Scene& scene_;
    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    std::size_t reservedPairs_ = 0;
};

}  // namespace engine
