// One effect instance of the effect pool: a scene object with particle emitters,
// a kind, a display time and an in-use flag.
//
// play() switches its object on and starts every emitter of PS in order (each
// with the effects below it). SetColor gives the emitters of `paintable` a start
// colour taken along the gradient, SetGradient one taken at random from it for
// each particle; `paintable` may differ from PS. ResetVFX switches the object off
// and clears `inUse`.
#pragma once

#include <vector>

#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"
#include "game/Visual/VFXtypes.h"

namespace engine {
class ParticleEffect;
}

namespace TELO::Visual {

class VFX : public engine::Component {
    ENGINE_COMPONENT(VFX)

    void Reflect(engine::FieldVisitor& v) override;

    void play();
    void SetColor(const engine::Gradient& color);
    void SetGradient(const engine::Gradient& _color);
    void ResetVFX();

    // The kind this instance shows. Authored as "vfxType": in content "type" names the component.
    VFXTypes type = VFXTypes::hair;
    // True from the moment the controller shows the effect until it is reset.
    bool inUse = false;
    // Seconds the controller leaves the effect showing (sensible from 0.1 to 10).
    float duration = 0.f;
    // Pooled, both (ObjectStorage.h): effects are copied in play.
    std::vector<engine::Handle<engine::ParticleEffect>,
                engine::StorageAllocator<engine::Handle<engine::ParticleEffect>>>
        PS;
    std::vector<engine::Handle<engine::ParticleEffect>,
                engine::StorageAllocator<engine::Handle<engine::ParticleEffect>>>
        paintable;
};

}  // namespace TELO::Visual
