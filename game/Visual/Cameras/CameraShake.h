// Short camera kicks for impacts: Kick(strength) dips the object it sits on (the
// camera rig's follower) by `strength` units and brings it back over
// kKickSeconds, half a sine, with a sideways tremble of a third of that.
//
// A kick while another runs starts again with the stronger of the two, so blows
// in a row never add up to a drift. The kick moves the object by the change of
// its offset each tick, never to a place of its own, so what else moves the
// object (a follower on another axis, tweens) keeps its movement; disabling it
// takes the offset back at once.
//
// Content: "Kick" (a strength in units) for authored events.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace TELO::Visual::Cameras {

class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)

    static void Operations(engine::OperationList& ops);

    void Kick(float strength);
    // The offset applied now (zero between kicks).
    engine::Vec3 Offset() const { return applied_; }

    static constexpr float kKickSeconds = 0.16f;

protected:
    void OnTick(float dt) override;
    void OnDisable() override;

private:
    void MoveTo(engine::Vec3 offset);

    float strength_ = 0.f;
    float time_ = kKickSeconds;
    engine::Vec3 applied_{};
};

}  // namespace TELO::Visual::Cameras
