// Makes the foam visibly reach the fire. Each frame while the hose is out, the
// spray's emitter (on this object) turns from the nozzle towards the point of
// the fire nearest the player's aim: where the hose's line (the hose points
// where the finger is) crosses the fire's front, kept within the fire's width
// `_fireWidth` and its flames' height (`_fireLow` to `_fireHigh` above its
// origin), both shrinking with the fire, or the fire's middle when the hose
// points away from it. The aim is lifted by what the spray falls on its way
// (its speed and gravity), and its particles live as long as they take to get
// there, so the foam lands on the flames and no further; `_splash` stands at
// that point. The hose's own turn is left as the foam sequence sets it.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class ParticleEffect;
}
class FollowingFire;

namespace TELO::Visual {

class SprayAim : public engine::Component {
    ENGINE_COMPONENT(SprayAim)

    void Reflect(engine::FieldVisitor& v) override;

    // The point of the fire the foam lands on for a hose at `from` pointing along
    // `along`, for a fire whose origin is at `fire`, shrunk to `scale`.
    engine::Vec3 Target(engine::Vec3 from, engine::Vec3 along, engine::Vec3 fire,
                        float scale) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnTick(float dt) override;

private:
    engine::Handle<engine::Transform> _splash;
    float _fireWidth = 8.f;
    float _fireLow = -0.3f;
    float _fireHigh = 2.f;
    float _fireFront = 0.5f;  // how far the fire's front stands before its origin

    engine::Handle<engine::ParticleEffect> spray_;
    engine::Handle<FollowingFire> fire_;
};

}  // namespace TELO::Visual
