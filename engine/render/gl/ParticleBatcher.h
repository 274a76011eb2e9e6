// The live particles of every effect a camera sees, as one instance list for a
// single instanced draw.
//
// An effect is taken when it is enabled on an active object whose layer is in
// the camera's culling mask; its particles are copied in the effect's own order
// with their size, colour and the fraction of their life gone (which the shader
// turns into a fade). Unsorted: particles are soft and drawn without writing
// depth, so their order barely shows, and sorting thousands per frame would
// cost more than the draw. The list keeps its capacity between frames.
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
};

class ParticleBatcher {
public:
    void Collect(const std::vector<ParticleEffect*>& effects, std::uint32_t cullingMask);
    std::span<const ParticleInstance> Instances() const { return instances_; }

private:
    std::vector<ParticleInstance> instances_;
};

}  // namespace engine
