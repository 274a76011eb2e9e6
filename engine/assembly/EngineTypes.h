// Registers the engine's own component and asset types with the content loader
// (part of the composition root: see EngineSystems.h).
#pragma once

#include "engine/content/TypeRegistry.h"

namespace engine {
void RegisterEngineTypes(TypeRegistry& registry);
}
