/*
 * Copies the particles of effects on visible layers into the additive or the blended list, both
 * refilled from empty on each call.
 */
#include "engine/render/gl/ParticleBatcher.h"

#include <algorithm>

namespace engine {

void ParticleBatcher::Collect(const std::vector<ParticleEffect*>& effects,
                              std::uint32_t cullingMask) {
    blended_.clear();
    additive_.clear();
    for (const ParticleEffect* effect : effects) {
        if (((cullingMask >> effect->Owner().Layer()) & 1u) == 0)
            continue;
        auto& out = effect->blend == ParticleBlend::Additive ? additive_ : blended_;
        const float flat = effect->alignment == ParticleAlignment::Horizontal ? 1.f : 0.f;
        for (const Particle& p : effect->Particles()) {
            // A lifetime of 0 or less counts as fully spent, which avoids a division by zero; age
            // 3 of lifetime 2 clamps to 1.
            const float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            out.push_back({p.position, effect->SizeAt(p), effect->ColorAt(p), life, flat});
        }
    }
}

}  // namespace engine
