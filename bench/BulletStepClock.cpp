#include "bench/BulletStepClock.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <chrono>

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

// The same for btCollisionWorld::convexSweepTest(shape, from, to, callback, penetration) const.
extern "C" void
__real__ZNK16btCollisionWorld15convexSweepTestEPK13btConvexShapeRK11btTransformS5_RNS_20ConvexResultCallbackEf(
    const btCollisionWorld* world, const btConvexShape* shape, const btTransform& from,
    const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
    btScalar allowedPenetration);

extern "C" void
__wrap__ZNK16btCollisionWorld15convexSweepTestEPK13btConvexShapeRK11btTransformS5_RNS_20ConvexResultCallbackEf(
    const btCollisionWorld* world, const btConvexShape* shape, const btTransform& from,
    const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
    btScalar allowedPenetration) {
    const Clock::time_point start = Clock::now();
    __real__ZNK16btCollisionWorld15convexSweepTestEPK13btConvexShapeRK11btTransformS5_RNS_20ConvexResultCallbackEf(
        world, shape, from, to, callback, allowedPenetration);
    g_totals.sweepNanoseconds += NanosecondsSince(start);
    ++g_totals.sweeps;
}

namespace bench {

BulletSteps BulletStepTotals() {
    return g_totals;
}

}  // namespace bench
