// A group of tween steps, played in order. `startScale` is the scale set before
// the group when it is played alone (PlayAnim(n), under script control, with
// hasScale set); the zero vector means none. Range of startScale: any finite
// numbers.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/reflect/FieldVisitor.h"
#include "game/Animations/Animations.h"

namespace TELO::Animations {

struct AnimationsSimultanious {
    std::vector<Animations> animationsSimultanious;
    engine::Vec3 startScale{};

    void Reflect(engine::FieldVisitor& v) {
        v.Field("animationsSimultanious", animationsSimultanious);
        v.Field("startScale", startScale);
    }
};

}  // namespace TELO::Animations
