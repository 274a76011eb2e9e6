/*
 * Fills a type registry with the engine's component types, one settings asset and one file format.
 * The registry is the only thing touched, so a caller makes one, passes it here and then gives it
 * to a content loader. Content that uses one of these types can be loaded only after this call.
 */
#include "engine/assembly/EngineTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationController.h"
#include "engine/render/AnimationControllerAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowTarget.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outfit.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/EnableListener.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace engine {

// A new engine component needs its own line here as well as its include above, or the registry
// will not know it.
void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>();
    registry.RegisterComponent<FollowTarget>();
    registry.RegisterComponent<MeshRenderer>();
    registry.RegisterComponent<SpriteRenderer>();
    registry.RegisterComponent<ParticleEffect>();
    registry.RegisterComponent<AnimationController>();
    registry.RegisterComponent<Outfit>();
    registry.RegisterComponent<AudioSource>();
    // This asset is registered by its type alone, whereas a sound is found by its file extension
    // and needs a function to turn bytes into a clip.
    registry.RegisterSettingsAsset<AnimationControllerAsset>();
    // Bytes that cannot be decoded give a null pointer, with the reason left in the error string.
    // The result is wrapped as a pointer to the base class because one function type has to serve
    // every file asset.
    registry.RegisterFileAsset(".wav", [](const std::string& bytes, std::string& error) {
        return std::unique_ptr<Asset>(AudioClip::FromWav(bytes, error));
    });
    registry.RegisterComponent<Canvas>();
    registry.RegisterComponent<RectTransform>();
    registry.RegisterComponent<Image>();
    registry.RegisterComponent<TextLabel>();
    registry.RegisterComponent<Button>();
    registry.RegisterComponent<Toggle>();
    registry.RegisterComponent<InputField>();
    registry.RegisterComponent<BoxCollider2D>();
    registry.RegisterComponent<Rigidbody>();
    registry.RegisterComponent<BoxCollider>();
    registry.RegisterComponent<SphereCollider>();
    registry.RegisterComponent<CapsuleCollider>();
    registry.RegisterComponent<EventListener>();
    registry.RegisterComponent<EnableListener>();
}

}  // namespace engine
