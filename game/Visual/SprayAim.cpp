/*
 * Turns the spray's emitter so that its falling particles land on the fire. OnCreate finds the
 * emitter and OnEnable the fire; each tick Target picks the landing point from the hose's line,
 * then OnTick places the splash there, raises the aim for the fall and sets the particle lifetime
 * from the flight time.
 */
#include "game/Visual/SprayAim.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/GameFlow/LevelController.h"
#include "game/Gameplay/FollowingFire.h"

namespace TELO::Visual {

void SprayAim::Reflect(engine::FieldVisitor& v) {
    v.Field("_splash", _splash);
    v.Field("_fireWidth", _fireWidth, engine::Bounds{0.f, 1000.f});
    v.Field("_fireLow", _fireLow, engine::Bounds{-100.f, 100.f});
    v.Field("_fireHigh", _fireHigh, engine::Bounds{-100.f, 100.f});
    v.Field("_fireFront", _fireFront, engine::Bounds{-100.f, 100.f});
}

void SprayAim::OnCreate() {
    spray_ = Owner().GetComponent<engine::ParticleEffect>();
}

void SprayAim::OnEnable() {
    const LevelController* levels = LevelController::Instance();
    fire_ = levels != nullptr ? levels->Owner().GetComponentInChildren<FollowingFire>() : nullptr;
}

engine::Vec3 SprayAim::Target(engine::Vec3 from, engine::Vec3 along, engine::Vec3 fire,
                              float scale) const {
    const float front = fire.z + _fireFront * scale;
    // Starts at the middle of the flames' height, which stays the answer when the hose's line does
    // not reach the front.
    engine::Vec3 hit = fire + engine::Vec3{0.f, 0.5f * (_fireLow + _fireHigh) * scale, 0.f};
    // Only a line that reaches the front, from the fire's side.
    if ((front - from.z) * along.z > 1e-4f) {
        // From z = 10 with the front at 0.5 and along.z = -1, t is 9.5. The check above keeps t
        // positive and the divisor away from zero.
        const float t = (front - from.z) / along.z;
        hit = from + along * t;
    }
    const float half = 0.5f * _fireWidth * scale;
    return {std::clamp(hit.x, fire.x - half, fire.x + half),
            std::clamp(hit.y, fire.y + _fireLow * scale, fire.y + _fireHigh * scale), front};
}

void SprayAim::OnTick(float) {
    engine::ParticleEffect* spray = spray_.Get();
    const FollowingFire* fire = fire_.Get();
    if (spray == nullptr || fire == nullptr)
        return;
    engine::Transform& nozzle = GetTransform();
    const engine::Transform* hose = nozzle.Parent();
    const engine::Vec3 from = nozzle.Position();
    // The direction comes from the parent because LookAt below turns the nozzle itself; its own
    // forward would feed the last tick's lifted aim back in.
    const engine::Vec3 along = hose != nullptr ? hose->Forward() : nozzle.Forward();
    const engine::Transform& f = fire->GetTransform();
    const engine::Vec3 target = Target(from, along, f.Position(), f.LossyScale().x);
    if (engine::Transform* splash = _splash.Get())
        splash->SetPosition(target);
    // The floor keeps the flight time finite for an emitter with no start speed.
    const float speed = std::max(spray->startSpeed, 0.1f);
    const float distance = (target - from).Length();
    const float flight = distance / speed;
    // The drop is half of gravity times the flight time squared: 10 units at speed 20 take 0.5
    // seconds, and gravity of -9.81 with a modifier of 1 gives about 1.23 units.
    const float fall =
        0.5f * -GetScene().Settings().gravity.y * spray->gravityModifier * flight * flight;
    nozzle.LookAt(target + engine::Vec3{0.f, fall, 0.f}, engine::Vec3::Up());
    spray->startLifetime = flight + 0.08f;
}

}  // namespace TELO::Visual
