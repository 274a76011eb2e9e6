/*
 * Wires a scene's own extensions into its runtime: the physics raycaster becomes the service that
 * answers for world objects, while pointer routing, physics and tweens become stages of the frame.
 */
#include "engine/assembly/EngineSystems.h"

#include "engine/assembly/PhysicsPointerRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

void AttachSceneSystems(Runtime& runtime) {
    Scene& scene = runtime.GetScene();
    scene.SetService<WorldPointerRaycaster>(&scene.Extension<PhysicsPointerRaycaster>());
    runtime.SetPointerRouting(&scene.Extension<PointerRouter>());
    runtime.SetPhysics(&scene.Extension<PhysicsWorld>());
    runtime.SetTweens(&scene.Extension<TweenSystem>());
}

}  // namespace engine
