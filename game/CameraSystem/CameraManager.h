// Holds the gameplay and result cameras and their pipeline data (overlay stack and
// render type), which this engine keeps on the camera itself: the data fields name
// the cameras whose pipeline settings the result window changes.
#pragma once

#include "game/Common/SceneSingleton.h"

namespace engine {
class Camera;
}

namespace TELO::CameraSystem {

class CameraManager : public SceneSingleton<CameraManager> {
    ENGINE_COMPONENT(CameraManager)

    void Reflect(engine::FieldVisitor& v) override;

    engine::Camera* GameplayCamera() const { return gameplayCamera.Get(); }
    engine::Camera* ResultCamera() const { return resultCamera.Get(); }
    engine::Camera* GameplayCameraData() const { return gameplayData.Get(); }
    engine::Camera* ResultCameraData() const { return resultData.Get(); }

private:
    engine::Handle<engine::Camera> gameplayCamera;
    engine::Handle<engine::Camera> resultCamera;
    engine::Handle<engine::Camera> gameplayData;
    engine::Handle<engine::Camera> resultData;
};

}  // namespace TELO::CameraSystem
