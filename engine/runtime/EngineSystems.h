// Wires a scene's engine systems into its frame loop: pointer routing (with the
// physics world answering for 3D colliders), the physics world and the tweens.
// Every app and test world calls this once after making its Runtime.
#pragma once

#include "engine/runtime/Runtime.h"

namespace engine {

void AttachSceneSystems(Runtime& runtime);

}  // namespace engine
