/*
 * Plays impact kicks as an offset laid over the object's position. Kick only sets the strength and
 * rewinds the clock; OnTick turns the clock into an offset, and MoveTo applies it, with applied_
 * recording what must later be taken back.
 */
#include "game/Visual/Cameras/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Operations.h"
#include "engine/scene/SceneObject.h"

namespace TELO::Visual::Cameras {

void CameraShake::Operations(engine::OperationList& ops) {
    ops.Add(
        "Kick", +[](CameraShake& s, float strength) { s.Kick(strength); });
}

void CameraShake::Kick(float strength) {
    const bool running = time_ < kKickSeconds;
    strength_ = running ? std::max(strength_, strength) : strength;
    time_ = 0.f;
}

void CameraShake::OnTick(float dt) {
    if (time_ >= kKickSeconds) {
        // In float, the sine at t = 1 is not exactly zero, so the tick after a kick clears what is
        // left.
        if (applied_ != engine::Vec3{})
            MoveTo({});
        return;
    }
    time_ = std::min(time_ + dt, kKickSeconds);
    const float t = time_ / kKickSeconds;
    const float dip = std::sin(std::numbers::pi_v<float> * t) * strength_;
    // Three full swings that fade out as the dip returns.
    const float tremble =
        std::sin(6.f * std::numbers::pi_v<float> * t) * (1.f - t) * strength_ / 3.f;
    MoveTo({tremble, -dip, 0.f});
}

void CameraShake::OnDisable() {
    MoveTo({});
    time_ = kKickSeconds;
}

void CameraShake::MoveTo(engine::Vec3 offset) {
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + (offset - applied_));
    applied_ = offset;
}

}  // namespace TELO::Visual::Cameras
