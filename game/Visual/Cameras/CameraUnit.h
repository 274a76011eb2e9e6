// A camera rig of the registry: registers with the CamerasManager on creation
// and moves smoothly to a target transform with tweens, or snaps back to its
// default pivot.
//
// Creation: Id is the stable string hash of the rig's object name (equal names,
// equal ids, in every run), the camera is the first one on the rig or its active
// descendants, and the unit is appended to the CamerasManager's registry (which
// the scene places before every rig; without one the error "no CamerasManager to
// register the camera rig with" and the unit stays out). A move kills every tween
// of the rig's transform where it stands, then tweens its world position (and its
// world rotation, the shortest way) to the target's as sampled at the call (a
// move to no target kills them and starts nothing); a reset to the pivot kills
// them too and snaps. The rig's own transform is the
// one that moves: a rig that something else places every frame (a follower)
// belongs under that follower, not on it.
//
// Content: "MoveCameraToTransform" (the target) moves with `_authoredMove`, and
// "ResetTransform", for authored events.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/Visual/Cameras/CameraAnimSettings.h"
#include "game/Visual/Cameras/CameraTypes.h"

namespace engine {
class Camera;
}

namespace TELO::Visual::Cameras {

class CameraUnit : public engine::Component {
    ENGINE_COMPONENT(CameraUnit)

    void Reflect(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationList& ops);

    // Position and rotation over `time` seconds, with the tweening library's default ease.
    void MoveCameraToTransform(engine::Transform* target, float time);
    void MoveCameraToTransform(engine::Transform* target, const CameraAnimSettings& animSettings);
    void ResetTransform();

    CameraTypes CameraType() const { return _cameraType; }
    engine::Camera* CameraComponent() const { return cameraComponent_.Get(); }
    std::int32_t Id() const { return id_; }

protected:
    void OnCreate() override;

private:
    engine::Transform* _transform = nullptr;
    // The rig's default placement ("DefaultSetUp"); may be absent.
    engine::Handle<engine::Transform> _defaultTransformPivot;
    CameraTypes _cameraType = CameraTypes::other;
    // The move that authored events make (MoveCameraToTransform with a target).
    CameraAnimSettings _authoredMove{1.f, engine::Ease::InOutSine};
    engine::Handle<engine::Camera> cameraComponent_;
    std::int32_t id_ = 0;
};

}  // namespace TELO::Visual::Cameras
