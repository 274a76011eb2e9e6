/*
 * Flattens the particles of the effects whose layer passes the mask into one list, rebuilt on each
 * Collect.
 */
#include "engine/render/gl/ParticleBatcher.h"

#include <algorithm>

namespace engine {

void ParticleBatcher::Collect(const std::vector<ParticleEffect*>& effects,
                              std::uint32_t cullingMask) {
    instances_.clear();
    for (const ParticleEffect* effect : effects) {
        if (((cullingMask >> effect->Owner().Layer()) & 1u) == 0)
            continue;
        for (const Particle& p : effect->Particles()) {
            // A lifetime of 0 or less counts as fully spent, which also avoids a division by zero.
            const float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            instances_.push_back({p.position, p.size, p.color, life});
        }
    }
}

}  // namespace engine
