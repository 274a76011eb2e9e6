// One live particle of a ParticleEffect, in world space.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    Color color = Color::White();
    float size = 1.f;
    float age = 0.f;       // seconds since emission
    float lifetime = 1.f;  // seconds it lives in all
};

}  // namespace engine
