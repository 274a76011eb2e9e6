#include "engine/runtime/EngineTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/AnimationController.h"
#include "engine/render/AnimationControllerAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outfit.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>();
    registry.RegisterComponent<MeshRenderer>();
    registry.RegisterComponent<SpriteRenderer>();
    registry.RegisterComponent<ParticleEffect>();
    registry.RegisterComponent<AnimationController>();
    registry.RegisterComponent<Outfit>();
    registry.RegisterComponent<AudioSource>();
    registry.RegisterSettingsAsset<AnimationControllerAsset>();
    registry.RegisterFileAsset(".wav", [](const std::string& bytes, std::string& error) {
        return std::unique_ptr<Asset>(AudioClip::FromWav(bytes, error));
    });
}

}  // namespace engine
