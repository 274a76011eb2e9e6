// Times every Bullet world step the engine takes, in the run being measured,
// without any change to the engine.
//
// How: binaries that use this are linked with `--wrap` on the symbol of
// btDiscreteDynamicsWorld::stepSimulation (bench/CMakeLists.txt, the bench_play
// library), so the engine's call lands in __wrap_..., which runs the real
// function between two clock readings. The engine's call is a direct one (it
// steps the world it holds by value, a call the compiler binds statically);
// should the engine ever step its world through a pointer, the wrap would see
// nothing, so the benchmarks stop with a message when a run took no step here.
// What is timed is the whole of Bullet's step as the engine asks for it, the
// engine's pair filter that Bullet calls back included: the physics floor of the
// game's world.
#pragma once

#include <cstdint>

namespace bench {

struct BulletSteps {
    std::uint64_t steps = 0;
    std::uint64_t nanoseconds = 0;
};

// Steps and their time since the program started.
BulletSteps BulletStepTotals();

}  // namespace bench
