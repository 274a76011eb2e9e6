// Times every Bullet world step the engine takes, and every swept move of a
// placed body (engine/physics/SweptMove.h: the engine's own casts, Bullet's
// broadphase for the candidates), in the run being measured, without any change
// to the engine.
//
// How: binaries that use this are linked with `--wrap` on the symbols of
// btDiscreteDynamicsWorld::stepSimulation and engine::SweptPosition
// (bench/CMakeLists.txt, runner_bullet_clock), so the engine's calls land in
// __wrap_..., which runs the real function between two clock readings. The
// engine's calls are direct ones (it steps the world it holds by value, and the
// sweep is a plain function in another file); should the engine ever step its
// world through a pointer, the wrap would see nothing, so the benchmarks stop
// with a message when a run took no step here. What is timed is the whole of
// Bullet's step as the engine asks for it, the engine's pair filter that Bullet
// calls back included: the physics step of the game's world; and the whole of
// each swept move.
#pragma once

#include <cstdint>

namespace bench {

struct BulletSteps {
    std::uint64_t steps = 0;
    std::uint64_t nanoseconds = 0;
    std::uint64_t sweeps = 0;
    std::uint64_t sweepNanoseconds = 0;
};

// Steps and sweeps and their time since the program started.
BulletSteps BulletStepTotals();

}  // namespace bench
