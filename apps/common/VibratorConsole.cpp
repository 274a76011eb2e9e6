/*
 * Finds the scene object that carries the vibration console's controller, or logs a warning and
 * returns null when the search finds none.
 */
#include "apps/common/VibratorConsole.h"

#include "engine/platform/Log.h"
#include "game/Vibrator/VibratorController.h"

namespace app {

engine::SceneObject* FindVibratorConsole(engine::Scene& scene) {
    auto* console = scene.FindComponent<TELO::Vibrator::VibratorController>(true);
    if (console == nullptr) {
        engine::Log::Warning("This scene has no vibration console (no VibratorController)");
        return nullptr;
    }
    return &console->Owner();
}

}  // namespace app
