/*
 * Binds the four camera handles to the field names used in content and marks each as required, two
 * cameras and two data entries.
 */
#include "game/CameraSystem/CameraManager.h"

#include "engine/render/Camera.h"

namespace TELO::CameraSystem {

void CameraManager::Reflect(engine::FieldVisitor& v) {
    v.Field("gameplayCamera", gameplayCamera, engine::kRequired);
    v.Field("resultCamera", resultCamera, engine::kRequired);
    v.Field("gameplayData", gameplayData, engine::kRequired);
    v.Field("resultData", resultData, engine::kRequired);
}

}  // namespace TELO::CameraSystem
