#include "bench/BulletStepClock.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <chrono>

namespace {
bench::BulletSteps g_totals;
}

// The real and the wrapped btDiscreteDynamicsWorld::stepSimulation(float, int, float),
// with the world as their first argument as the member function has it.
extern "C" int __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
    btDiscreteDynamicsWorld* world, btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep);

extern "C" int __wrap__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
    btDiscreteDynamicsWorld* world, btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const int substeps = __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
        world, timeStep, maxSubSteps, fixedTimeStep);
    g_totals.nanoseconds += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    ++g_totals.steps;
    return substeps;
}

namespace bench {

BulletSteps BulletStepTotals() {
    return g_totals;
}

}  // namespace bench
