/*
 * Rebuilds the game's collision objects in a local Bullet world, steps that world without pause
 * and returns the mean time of the timed steps. MeasureFloor first switches Bullet to malloc and
 * free, then fills the world through CopyOf, which carries over the state an object holds by
 * itself. Gravity and activation state follow once the object has been added, because adding it
 * changes them. The copies leave the world before they are destroyed, and the engine's allocator
 * comes back last. FloorFigures sums such measurements beside the game's own step times and turns
 * them into a ratio.
 */
#include "bench/BareFloor.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace bench {
namespace {

void* SystemAllocate(std::size_t size) {
    return std::malloc(size);
}

void SystemFree(void* block) {
    std::free(block);
}

// Bullet takes its blocks from the system while this lives.
struct SystemBulletMemory {
    // Bullet keeps one pair of allocation functions for the whole process, so a block has to be
    // freed under the pair it was allocated with. Nothing the game allocated earlier may be
    // released while this object lives.
    SystemBulletMemory() { btAlignedAllocSetCustom(&SystemAllocate, &SystemFree); }
    ~SystemBulletMemory() { engine::InstallBulletMemory(); }
};

// Runs before the copy joins a world: addRigidBody reads the static flag to decide whether the
// body is one to move.
void CopyMaterial(const btCollisionObject& from, btCollisionObject& to) {
    to.setCollisionFlags(from.getCollisionFlags());
    to.setFriction(from.getFriction());
    to.setRollingFriction(from.getRollingFriction());
    to.setSpinningFriction(from.getSpinningFriction());
    to.setRestitution(from.getRestitution());
    to.setContactProcessingThreshold(from.getContactProcessingThreshold());
    to.setUserPointer(from.getUserPointer());
    to.setUserIndex(from.getUserIndex());
}

// Anything that is not a rigid body becomes a plain btCollisionObject, whatever its own class. The
// shape stays owned by the game and must outlive the copy.
std::unique_ptr<btCollisionObject> CopyOf(const btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (body == nullptr) {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(object.getCollisionShape()));
        copy->setWorldTransform(object.getWorldTransform());
        CopyMaterial(object, *copy);
        return copy;
    }
    // Bullet stores the inverse mass, with 0 for bodies that forces cannot move. An inverse of 0.5
    // gives mass 2, and 0 stays 0 instead of dividing by zero.
    const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    // With no motion state, the pose comes from m_startWorldTransform and stepping the copy writes
    // no pose back to the game.
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(body->getCollisionShape()),
        body->getLocalInertia());
    info.m_startWorldTransform = body->getWorldTransform();
    info.m_linearDamping = body->getLinearDamping();
    info.m_angularDamping = body->getAngularDamping();
    info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
    auto copy = std::make_unique<btRigidBody>(info);
    // Comes after construction, which marks a body of mass 0 as static; the original's flags
    // replace that, so a kinematic body stays kinematic.
    CopyMaterial(object, *copy);
    copy->setFlags(body->getFlags());
    // The constructor set the interpolation pose to the start pose and the velocities to zero, so
    // the real values are written afterwards.
    copy->setInterpolationWorldTransform(body->getInterpolationWorldTransform());
    copy->setLinearVelocity(body->getLinearVelocity());
    copy->setAngularVelocity(body->getAngularVelocity());
    copy->setInterpolationLinearVelocity(body->getInterpolationLinearVelocity());
    copy->setInterpolationAngularVelocity(body->getInterpolationAngularVelocity());
    copy->setLinearFactor(body->getLinearFactor());
    copy->setAngularFactor(body->getAngularFactor());
    copy->setDeactivationTime(body->getDeactivationTime());
    return copy;
}

}  // namespace

FloorFigures& FloorFigures::operator+=(const FloorFigures& o) {
    samples += o.samples;
    steps += o.steps;
    floorSeconds += o.floorSeconds;
    inFrameSteps += o.inFrameSteps;
    inFrameSeconds += o.inFrameSeconds;
    return *this;
}

// Compares means per step, so the two step counts may differ: 0.006 s over 2 game steps against
// 0.006 s over 6 floor steps is 0.003 / 0.001 = 3. Returns 0 when either side has no steps or the
// floor took no time.
double FloorFigures::InFrameOverFloor() const {
    if (steps == 0 || inFrameSteps == 0 || floorSeconds <= 0.0)
        return 0.0;
    return (inFrameSeconds / static_cast<double>(inFrameSteps)) /
           (floorSeconds / static_cast<double>(steps));
}

double MeasureFloor(engine::Scene& scene, float step) {
    btDiscreteDynamicsWorld& game = scene.Extension<engine::PhysicsWorld>().Bullet().Dynamics();
    // Declared ahead of everything that allocates through Bullet, so it is destroyed last, after
    // the copies and the world have been freed.
    const SystemBulletMemory systemMemory;
    double seconds = 0.0;
    {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        engine::PairFilter filter(scene);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(game.getGravity());

        const btCollisionObjectArray& objects = game.getCollisionObjectArray();
        std::vector<std::unique_ptr<btCollisionObject>> copies;
        copies.reserve(static_cast<std::size_t>(objects.size()));
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& object = *objects[i];
            // The handle is dereferenced unchecked: an object listed in the game's world has its
            // broadphase proxy.
            const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
            const int group = proxy->m_collisionFilterGroup;
            const int mask = proxy->m_collisionFilterMask;
            copies.push_back(CopyOf(object));
            btCollisionObject& copy = *copies.back();
            if (auto* body = btRigidBody::upcast(&copy)) {
                world.addRigidBody(body, group, mask);
                // addRigidBody gives a movable body the world's gravity, so the body's own value
                // has to be set after it.
                body->setGravity(btRigidBody::upcast(&object)->getGravity());
            } else {
                world.addCollisionObject(&copy, group, mask);
            }
            // Adding a static body puts it to sleep, and setActivationState would not leave a
            // state that disables deactivation, so the state is forced, and only after adding.
            copy.forceActivationState(object.getActivationState());
        }
        // With 0 as the substep limit Bullet takes one step of exactly `step` per call and carries
        // no leftover time over.
        for (int i = 0; i < kWarmSteps; ++i)
            world.stepSimulation(step, 0, step);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedSteps; ++i)
            world.stepSimulation(step, 0, step);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The world does not own its objects and outlives `copies`, so they are taken out first;
        // otherwise its destructor would reach freed objects.
        for (auto& copy : copies) {
            if (auto* body = btRigidBody::upcast(copy.get()))
                world.removeRigidBody(body);
            else
                world.removeCollisionObject(copy.get());
        }
    }
    return seconds / kTimedSteps;
}

}  // namespace bench
