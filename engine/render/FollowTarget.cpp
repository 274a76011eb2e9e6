/*
 * Moves its object towards a target plus offset on every tick; Wanted gives the goal, which OnTick
 * approaches by a fraction and Snap takes whole.
 */
#include "engine/render/FollowTarget.h"

#include <cmath>

#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void FollowTarget::Reflect(FieldVisitor& v) {
    v.Field("target", target_);
    v.Field("offset", offset_, ranges::kWorldOffset);
    v.Field("axes", axes_, ranges::kUnit);
    v.Field("smoothing", smoothing_, ranges::kDelay);  // seconds
}

Vec3 FollowTarget::Wanted() const {
    const Vec3 own = GetTransform().Position();
    const Vec3 goal = target_->Position() + offset_;
    // Weighting the difference, not the goal, leaves a zero-weight axis at its own coordinate.
    return own + Scale(goal - own, axes_);
}

void FollowTarget::Snap() {
    if (target_)
        GetTransform().SetPosition(Wanted());
}

void FollowTarget::OnTick(float dt) {
    if (!target_)
        return;
    const Vec3 own = GetTransform().Position();
    // With dt and smoothing both 0.1 this is 0.63; the test also avoids dividing by zero.
    const float alpha = smoothing_ > 0.f ? 1.f - std::exp(-dt / smoothing_) : 1.f;
    GetTransform().SetPosition(own + (Wanted() - own) * alpha);
}

}  // namespace engine
