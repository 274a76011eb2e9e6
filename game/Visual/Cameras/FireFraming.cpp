/*
 * Works out where a camera looking back at the fire has to stand and sends the rig there. Frame
 * gathers the fire, character and lens values, CameraPosition solves the camera's place from them,
 * and Frame converts that to a rig position held in the view transform. The view must be placed
 * before the CameraUnit is told to move, because the move samples its target at the call.
 */
#include "game/Visual/Cameras/FireFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Log.h"
#include "engine/reflect/Ranges.h"
#include "engine/reflect/ValidationReport.h"
#include "engine/render/Camera.h"
#include "engine/scene/Operations.h"
#include "engine/scene/SceneObject.h"
#include "game/GameFlow/LevelController.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Visual/Cameras/CameraUnit.h"

namespace TELO::Visual::Cameras {
namespace {
constexpr float kRadians = std::numbers::pi_v<float> / 180.f;
constexpr float kClosest = 0.75f;  // of the distance, for a fire close behind the character
}  // namespace

void FireFraming::Reflect(engine::FieldVisitor& v) {
    v.Field("_view", _view, engine::kRequired);
    v.Field("_camera", _camera, engine::kRequired);
    v.Field("_move", _move);
    v.Field("_fireWidth", _fireWidth, engine::Bounds{0.1f, 1000.f});
    v.Field("_fireMiddle", _fireMiddle, engine::Bounds{-100.f, 100.f});
    v.Field("_fill", _fill, engine::Bounds{0.05f, 2.f});
    v.Field("_lookBack", _lookBack, engine::ranges::kWorldOffset);
    v.Field("_pitch", _pitch, engine::Bounds{0.f, 89.f});
    v.Field("_height", _height, engine::ranges::kUnit);
    v.Field("_beyond", _beyond, engine::Bounds{-100.f, 100.f});
}

void FireFraming::Operations(engine::OperationList& ops) {
    ops.Add<&FireFraming::Frame>("Frame");
}

engine::Vec3 FireFraming::CameraPosition(engine::Vec3 fire, float fireScale, float characterZ,
                                         float tanHalfWidth, float tanHalfHeight) const {
    const float width = _fireWidth * std::max(fireScale, 0.01f);
    // At depth d the screen spans 2 * d * tanHalfWidth, which is solved here for d. A fire 8 wide
    // with a fill of 0.8 and a tangent of 0.5 gives 4 / 0.4 = 10, where the screen is 10 wide. The
    // lower limits keep the distance above zero and the divisor from vanishing.
    const float distance = width * 0.5f / (_fill * std::max(tanHalfWidth, 1e-3f));
    const engine::Vec3 aim = fire + engine::Vec3{0.f, _fireMiddle * fireScale, 0.f};
    const float s = std::sin(_pitch * kRadians);
    const float c = std::cos(_pitch * kRadians);
    const engine::Vec3 forward{0.f, -s, -c};  // back down the track, looking down
    const engine::Vec3 up{0.f, c, -s};
    // Back along the view, and down by what puts the aim above the screen's middle.
    const engine::Vec3 back = forward + up * ((2.f * _height - 1.f) * tanHalfHeight);
    float scale = 1.f;
    // Room is what the track allows between aim and camera. If the camera would stand 10 past the
    // aim and room is 9, scale is 0.9; with room 6 the ratio 0.6 is raised to kClosest.
    const float room = characterZ + _beyond - aim.z;
    if (aim.z - back.z * distance > characterZ + _beyond && -back.z > 1e-4f)
        scale = std::max(room / (-back.z * distance), kClosest);
    return aim - back * (distance * scale);
}

void FireFraming::Frame() {
    engine::Transform* view = _view.Get();
    const engine::Camera* camera = _camera.Get();
    const LevelController* levels = LevelController::Instance();
    const FollowingFire* fire =
        levels != nullptr ? levels->Owner().GetComponentInChildren<FollowingFire>() : nullptr;
    if (view == nullptr || camera == nullptr || fire == nullptr) {
        engine::Log::Warning("FireFraming: no fire, view or camera to frame it with", this);
        return;
    }
    const engine::Transform& fireAt = fire->GetTransform();
    // With no player found, the character counts as 1000 units ahead of the fire, so the limit
    // along the track leaves ordinary distances alone.
    float characterZ = fireAt.Position().z + 1000.f;
    if (const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance()) {
        if (const PlayerController* player = loadout->Player())
            characterZ = player->GetTransform().Position().z;
    }
    // The aspect ratio scales the tangent of the half angle, not the angle itself, so the
    // horizontal value is derived from this one.
    const float tanHalfHeight = std::tan(camera->FieldOfView() * 0.5f * kRadians);
    const engine::Vec3 at = CameraPosition(fireAt.Position(), fireAt.LossyScale().x, characterZ,
                                           tanHalfHeight * camera->Aspect(), tanHalfHeight);
    // The rig keeps its rotation and stands where its camera, turned round, is there.
    const engine::Quat rig = GetTransform().Rotation();
    // Taking over the rig's rotation means that a _move authored with rotation data still does not
    // turn the rig.
    view->SetRotation(rig);
    view->SetPosition(at - rig * _lookBack);
    if (CameraUnit* unit = Owner().GetComponent<CameraUnit>())
        unit->MoveCameraToTransform(view, _move);
}

}  // namespace TELO::Visual::Cameras
