/*
 * Drives a camera rig through its own transform, either by tweens or by a snap to the pivot.
 * OnCreate has to run first: it caches the transform, without which moves and resets return at
 * once. Moves and resets stop the running tweens before they write, so an older move cannot pull
 * the rig away from its new place.
 */
#include "game/Visual/Cameras/CameraUnit.h"

#include "engine/platform/Hash.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Operations.h"
#include "engine/tween/Tweens.h"
#include "game/Visual/Cameras/CamerasManager.h"

namespace TELO::Visual::Cameras {

void CameraUnit::Reflect(engine::FieldVisitor& v) {
    v.Field("_defaultTransformPivot", _defaultTransformPivot);
    v.Field("_cameraType", _cameraType);
    v.Field("_authoredMove", _authoredMove);
}

void CameraUnit::Operations(engine::OperationList& ops) {
    ops.Add(
        "MoveCameraToTransform", +[](CameraUnit& unit, engine::Transform* target) {
            unit.MoveCameraToTransform(target, unit._authoredMove);
        });
    ops.Add<&CameraUnit::ResetTransform>("ResetTransform");
}

void CameraUnit::OnCreate() {
    // Id, transform and camera are filled in before the unit is registered, so a lookup through
    // the registry finds them set.
    id_ = engine::StableHash(Owner().Name());
    _transform = &GetTransform();
    cameraComponent_ = GetComponentInChildren<engine::Camera>();
    if (CamerasManager* registry = CamerasManager::Instance()) {
        registry->AddCameraUnit(this);
    } else {
        engine::Log::Error("no CamerasManager to register the camera rig with", this);
    }
}

void CameraUnit::MoveCameraToTransform(engine::Transform* target, float time) {
    if (_transform == nullptr)
        return;
    engine::Tweens::Kill(*_transform);  // first: a move to no target still stops the last one
    if (target == nullptr)
        return;
    engine::Tweens::Move(*_transform, target->Position(), time);
    engine::Tweens::Rotate(*_transform, target->EulerAngles(), time, engine::RotateMode::Fast);
}

void CameraUnit::MoveCameraToTransform(engine::Transform* target,
                                       const CameraAnimSettings& animSettings) {
    if (_transform == nullptr)
        return;
    engine::Tweens::Kill(*_transform);
    if (target == nullptr)
        return;
    engine::Tweens::Move(*_transform, target->Position(), animSettings.moveTime)
        .SetEase(animSettings.moveEase);
    // Without rotation data the rig keeps the rotation it had when the tweens were killed. The
    // default _authoredMove is built from a time and an ease alone, so it only shifts the rig
    // until content sets hasRotationData.
    if (animSettings.hasRotationData) {
        engine::Tweens::Rotate(*_transform, target->EulerAngles(), animSettings.rotationTime,
                               engine::RotateMode::Fast)
            .SetEase(animSettings.rotationEase);
    }
}

void CameraUnit::ResetTransform() {
    // The pivot is checked before the kill, so a reset without one leaves a running move going,
    // unlike a move to no target.
    engine::Transform* pivot = _defaultTransformPivot.Get();
    if (pivot == nullptr || _transform == nullptr)
        return;
    engine::Tweens::Kill(*_transform);
    _transform->SetPositionAndRotation(pivot->Position(), pivot->Rotation());
}

}  // namespace TELO::Visual::Cameras
