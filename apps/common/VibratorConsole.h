// Where the vibration test console of a running scene is: the scene object
// that holds its VibratorController (the console's root in the shipped scene,
// parts/VibratorConsole.json). Activating that object opens the console (its
// bridge and report are made the first time), deactivating it closes it.
#pragma once

#include "engine/scene/Scene.h"

namespace app {

// The console's object, or null after a warning when the scene has none.
engine::SceneObject* FindVibratorConsole(engine::Scene& scene);

}  // namespace app
