// The live particles of every effect a camera sees, as two instance lists (the
// alpha-blended ones and the additive ones), each for a single instanced draw.
//
// An effect is taken when it is enabled on an active object whose layer is in
// the camera's culling mask; its particles are copied in the effect's own order
// with their size and colour at their age (ParticleEffect::SizeAt, ColorAt), the
// fraction of their life gone (which the shader turns into a fade) and whether
// they lie flat. Unsorted: particles are soft and drawn without writing depth,
// so their order barely shows, and sorting thousands per frame would cost more
// than the draw. The lists keep their capacity between frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

struct ParticleInstance {
    Vec3 position;
    float size;
    Color color;
    float life;  // age / lifetime, 0 to 1
    float flat;  // 1 lying in the x-z plane, 0 facing the camera
};

class ParticleBatcher {
public:
    void Collect(const std::vector<ParticleEffect*>& effects, std::uint32_t cullingMask);
    std::span<const ParticleInstance> Blended() const { return blended_; }
    std::span<const ParticleInstance> Additive() const { return additive_; }

private:
    std::vector<ParticleInstance> blended_;
    std::vector<ParticleInstance> additive_;
};

}  // namespace engine
