// The physics floor of a frame: the objects of the game's Bullet world as they
// stand, copied into a plain Bullet world (btDiscreteDynamicsWorld with Bullet's
// own broadphase, dispatcher, solver and allocator, and the engine's pair
// filter, so the same pairs are made), which is then stepped back to back. What
// a step of the same objects costs when nothing else runs between steps: the
// floor the game's in-frame step is compared with.
//
// The copy takes each object's shape (shared, not copied), pose, velocities,
// mass and inertia, flags, activation state and sleeping times, damping,
// friction, restitution, gravity, filter group and mask, and the user pointer and
// indices the pair filter reads; the world takes the game's gravity and, like
// the game's, refreshes the boxes of active objects only. A copy has no contact
// points yet, so kWarmSteps steps make its pairs and points first; the next
// kTimedSteps are timed. While the copy lives, Bullet allocates from the system
// (its default), so the game's block pool is left as it was.
#pragma once

#include <cstdint>

class btDiscreteDynamicsWorld;

namespace engine {
class Scene;
}

namespace bench {

struct FloorFigures {
    std::uint64_t samples = 0;
    std::uint64_t steps = 0;  // timed floor steps
    double floorSeconds = 0.0;
    // The game's own steps in the sampled frames, for the ratio on the same frames.
    std::uint64_t inFrameSteps = 0;
    double inFrameSeconds = 0.0;

    FloorFigures& operator+=(const FloorFigures& other);
    // The game's in-frame step over the floor's, per step.
    double InFrameOverFloor() const;
};

inline constexpr int kWarmSteps = 2;
inline constexpr int kTimedSteps = 3;

// Seconds per step of the floor of `scene`'s physics world, stepped by `step`.
double MeasureFloor(engine::Scene& scene, float step);

}  // namespace bench
