// Bullet's sequential impulse solver with room for its working lists set aside
// ahead (engine-internal).
//
// The solver keeps its lists of solver bodies and of contact and friction rows
// from step to step and grows them when a step has more than ever; growing them
// in the middle of play takes memory from the system in a frame of play. The
// world reserves room for as many bodies as it holds and kContactsPerBody
// contacts each when its bodies grow in number, which happens as a level loads.
// The solving itself is Bullet's, unchanged.
#pragma once

#include <cstddef>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    static constexpr std::size_t kContactsPerBody = 4;

    void Reserve(std::size_t bodies);
};

}  // namespace engine
