#include "engine/runtime/EngineTypes.h"

#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>();
}

}  // namespace engine
