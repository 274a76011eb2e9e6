#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      bullet_(std::make_unique<BulletWorld>(scene)),
      contacts_(std::make_unique<ContactTracker>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float step) {
    if (!(step > 0.f))
        return;
    const Scene::Pass pass(scene_);  // the reports' hooks free nothing under them
    bullet_->SyncIn();
    // A touching pair holds a collider; room for as many pairs as colliders is
    // made when a level's colliders arrive, before its first step.
    const std::size_t colliders = bullet_->ColliderCount();
    if (colliders > reservedPairs_) {
        reservedPairs_ = 2 * colliders;
        contacts_->Reserve(reservedPairs_);
    }
    bullet_->UpdateResidence();
    contacts_->BeforeStep(bullet_->Dispatcher());
    bullet_->Simulate(step);
    bullet_->WriteBack();
    contacts_->Collect(bullet_->Dispatcher());
    contacts_->Deliver();
}

void PhysicsWorld::Forget(Collider& collider) {
    contacts_->Forget(collider);
}

}  // namespace engine
