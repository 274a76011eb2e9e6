// The effect pool: shows an effect of a requested kind at a world position,
// hides it again after the effect's display time, and recolours effects with a
// current colour gradient.
//
// Start: the current gradient is the default one, and every VFX on an active
// object at or below `VFXPullHolder` joins the pool (depth first) and is
// switched off. SetVFX walks the pool from the front, giving every instance it
// passes the current gradient (random-colour mode), whatever its kind or use,
// and takes the first idle one of the kind; without one it copies the first
// template of the kind in `VFXs` under the holder (error "VFX Controller doesn`t
// hold prefab of type: " and the kind's name when there is none: nothing shows).
// The chosen effect moves to the position, shows, plays, and after its duration
// (a timed routine of the controller; switched off first, the effect stays in
// use) is parked at (0, 0, 10) and hidden. The pool never shrinks. At start and
// as each level is built (LevelController::LevelBuilt) the controller sets
// storage aside for the copies it may make (Scene::ReserveCopies): for each kind,
// as many as the scene's and the level's authored calls that show it, and one at
// least, less the instances of that kind made or set aside already, so that
// making them in play allocates nothing. SetColor makes
// a gradient (or a constant colour, at alpha 1 whatever the colour's) the current
// one and applies it to the whole pool.
//
// Content: "SetVFX.hair", "SetVFX.spray", "SetVFX.plusOne", "SetVFX.coinShower"
// and "SetVFX.flyingCoins", each with the object whose position the effect takes
// (null: the controller's own), usually as a service call from a template:
// {"service": "VFXController", "operation": "SetVFX.plusOne", "argument": "HatPickup"}.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Gradient.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Visual/VFXtypes.h"

namespace engine {
struct AuthoredCall;
}  // namespace engine

namespace TELO::Visual {

class VFX;

class VFXController : public engine::Component {
    ENGINE_COMPONENT(VFXController)

    void Reflect(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationList& ops);

    void SetVFX(engine::Vec3 _position, VFXTypes type);
    void SetColor(const engine::Gradient& gradient);
    void SetColor(engine::Color color);
    void vfxReset(VFX& vfx);
    VFX* createVFXPool(VFXTypes type);

    // Where a hidden effect waits: the origin moved 10 units forward.
    static constexpr engine::Vec3 kParked{0.f, 0.f, 10.f};

    // The instances in the order the pool took them in (for tests and tools).
    const std::vector<engine::Handle<VFX>>& Instances() const { return vfxPull; }
    const engine::Gradient& CurrentGradient() const { return currentGradient; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    // The content's calls that show each kind (by `VFXs` entry).
    std::vector<std::size_t> CallsIn(const std::vector<engine::Component*>& components) const;
    void Count(const engine::AuthoredCall& call, std::vector<std::size_t>& calls) const;
    // Sets storage aside for the copies that many calls can keep in use at once,
    // less the instances made or set aside already.
    void ReserveFor(const std::vector<std::size_t>& calls);
    engine::Routine active(engine::Handle<VFX> vfx);
    void Show(VFX& instance, engine::Vec3 position);

    engine::Handle<engine::Transform> VFXPullHolder;
    std::vector<engine::Handle<VFX>> VFXs;
    engine::Gradient DefaultGradient;
    std::vector<engine::Handle<VFX>> vfxPull;
    engine::Gradient currentGradient;
    std::vector<std::size_t> sceneCalls_;  // the scene's own calls of each kind
    std::uint64_t levelBuilt_ = 0;         // LevelController::LevelBuilt's token
};

}  // namespace TELO::Visual
