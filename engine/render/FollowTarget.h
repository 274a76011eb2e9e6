// Keeps an object (a camera rig, typically) at an offset from a target, on the
// chosen world axes, with optional exponential smoothing.
//
// Each frame tick the wanted position is target + offset; every axis whose weight
// in `axes` is 1 moves towards it, an axis with weight 0 stays where it is, and a
// weight in between follows part of the way. With smoothing s > 0 the object
// covers 1 - e^(-dt/s) of the remaining distance per frame (frame-rate
// independent); with 0 it snaps. A missing target leaves the object alone.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class FollowTarget : public Component {
    ENGINE_COMPONENT(FollowTarget)

    void Reflect(FieldVisitor& v) override;

    void SetTarget(Transform* target) { target_ = target; }
    // Moves to the wanted position at once, whatever the smoothing.
    void Snap();

protected:
    void OnTick(float dt) override;

private:
    Vec3 Wanted() const;

    Handle<Transform> target_;
    Vec3 offset_{0.f, 6.f, -7.f};
    Vec3 axes_{1.f, 1.f, 1.f};
    float smoothing_ = 0.f;
};

}  // namespace engine
