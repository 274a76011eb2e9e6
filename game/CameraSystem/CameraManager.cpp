/*
 * Exposes four camera references to the content system and has validation require them.
 */
#include "game/CameraSystem/CameraManager.h"

#include "engine/render/Camera.h"

namespace TELO::CameraSystem {

void CameraManager::Reflect(engine::FieldVisitor& v) {
    v.Field("gameplayCamera", gameplayCamera);
    v.Field("resultCamera", resultCamera);
    v.Field("gameplayData", gameplayData);
    v.Field("resultData", resultData);
}

void CameraManager::Validate(engine::ValidationReport& report) const {
    report.Require("gameplayCamera", gameplayCamera);
    report.Require("resultCamera", resultCamera);
    // Required separately, because neither data field is filled in from the camera field of the
    // same name.
    report.Require("gameplayData", gameplayData);
    report.Require("resultData", resultData);
}

}  // namespace TELO::CameraSystem
