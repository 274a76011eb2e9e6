// The engine's composition root: the one module that includes every other, so
// that none of them needs to know its peers. EngineTypes.h registers every
// engine type with the content loader; this header wires a scene's engine
// systems into its frame loop: pointer routing (with the physics world answering
// for 3D colliders, PhysicsPointerRaycaster.h), the physics world and the
// tweens. Every app and test world calls AttachSceneSystems once after making
// its Runtime. Nothing in the engine includes this module.
#pragma once

#include "engine/runtime/Runtime.h"

namespace engine {

void AttachSceneSystems(Runtime& runtime);

}  // namespace engine
