#include "bench/BulletStepClock.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <chrono>

#include "engine/physics/SweptMove.h"

namespace {

bench::BulletSteps g_totals;

using Clock = std::chrono::steady_clock;

std::uint64_t NanosecondsSince(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

}  // namespace

// The real and the wrapped btDiscreteDynamicsWorld::stepSimulation(float, int, float),
// with the world as their first argument as the member function has it.
extern "C" int __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
    btDiscreteDynamicsWorld* world, btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep);

extern "C" int __wrap__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
    btDiscreteDynamicsWorld* world, btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    const Clock::time_point start = Clock::now();
    const int substeps = __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
        world, timeStep, maxSubSteps, fixedTimeStep);
    g_totals.nanoseconds += NanosecondsSince(start);
    ++g_totals.steps;
    return substeps;
}

// The same for engine::SweptPosition(world, scene, body, target), the engine's
// swept move of a placed body (its own casts, SweptMove.h).
extern "C" btVector3
__real__ZN6engine13SweptPositionERNS_11BulletWorldERKNS_5SceneERKNS_9BodyProxyERK11btTransform(
    engine::BulletWorld& world, const engine::Scene& scene, const engine::BodyProxy& body,
    const btTransform& target);

extern "C" btVector3
__wrap__ZN6engine13SweptPositionERNS_11BulletWorldERKNS_5SceneERKNS_9BodyProxyERK11btTransform(
    engine::BulletWorld& world, const engine::Scene& scene, const engine::BodyProxy& body,
    const btTransform& target) {
    const Clock::time_point start = Clock::now();
    const btVector3 position =
        __real__ZN6engine13SweptPositionERNS_11BulletWorldERKNS_5SceneERKNS_9BodyProxyERK11btTransform(
            world, scene, body, target);
    g_totals.sweepNanoseconds += NanosecondsSince(start);
    ++g_totals.sweeps;
    return position;
}

namespace bench {

BulletSteps BulletStepTotals() {
    return g_totals;
}

}  // namespace bench
