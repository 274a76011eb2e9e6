#include "engine/runtime/EngineTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>();
    registry.RegisterComponent<Rigidbody>();
    registry.RegisterComponent<BoxCollider>();
    registry.RegisterComponent<SphereCollider>();
    registry.RegisterComponent<CapsuleCollider>();
}

}  // namespace engine
