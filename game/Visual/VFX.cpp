/*
 * Plays, recolours and hides one effect made of particle emitters. Playback goes through PS and
 * colour through paintable, so an emitter listed in just one of them gets just that treatment. The
 * in-use flag is cleared here but set by the caller that shows the effect.
 */
#include "game/Visual/VFX.h"

#include "engine/reflect/Ranges.h"
#include "engine/render/ParticleEffect.h"

namespace TELO::Visual {

void VFX::Reflect(engine::FieldVisitor& v) {
    v.Field("vfxType", type);
    v.Field("duration", duration, engine::ranges::kDelay);
    v.Field("PS", PS);
    v.Field("paintable", paintable);
}

void VFX::play() {
    // Activation comes first so that the emitters are started on an active object.
    Owner().SetActive(true);
    for (const auto& emitter : PS) {
        if (engine::ParticleEffect* e = emitter.Get())
            e->Play();
    }
}

void VFX::SetColor(const engine::Gradient& color) {
    for (const auto& emitter : paintable) {
        if (engine::ParticleEffect* e = emitter.Get())
            e->SetStartColor(color, engine::StartColorMode::Gradient);
    }
}

void VFX::SetGradient(const engine::Gradient& _color) {
    for (const auto& emitter : paintable) {
        if (engine::ParticleEffect* e = emitter.Get())
            e->SetStartColor(_color, engine::StartColorMode::RandomColor);
    }
}

void VFX::ResetVFX() {
    Owner().SetActive(false);
    // Makes the instance eligible again for the controller's search for an idle one.
    inUse = false;
}

}  // namespace TELO::Visual
