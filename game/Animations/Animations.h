// One tween step of a TweenAppendSequence: what to tween (animType), to what
// (changeVector or the colours), how (Ease, duration, delay, loops).
//
// A step is a shared, mutable object: every component that plays a preset plays
// the preset's own steps, and an incremental step advances its changeVector by
// `increment` after each build, for everyone who uses it. `increment` is run-time
// only (never authored; zero until a component sets it at creation).
//
// Authored ranges (what content may sensibly write):
//   changeVector  any finite numbers (a scale, a position, or Euler angles in degrees)
//   duration      0 to 600 seconds
//   delay         0 to 600 seconds (negative plays as 0)
//   loopsAmoungt  -1 to 10000 (0 and 1 play once; -1 and below repeat without end)
//   startColor, endColor  each component 0 to 1
// New steps carry the defaults below: a one-shot scale step to zero over no time,
// white to white for colour steps.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Animations/AnimTypes.h"

namespace TELO::Animations {

class Animations {
public:
    using AnimTypes = TweenAppendSequenceTypes::AnimTypes;

    AnimTypes animType = AnimTypes::scale;
    engine::Ease Ease = engine::Ease::Unset;
    engine::Vec3 changeVector{};

    engine::Vec3 increment() const { return increment_; }
    void increment(engine::Vec3 value) { increment_ = value; }
    void SetIncrement(engine::Vec3 inc) { increment_ = inc; }

    float duration = 0.f;
    float delay = 0.f;
    engine::LoopType loopType = engine::LoopType::Restart;
    std::int32_t loopsAmoungt = 0;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    bool isIncrimental = false;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("animType", animType);
        v.Field("Ease", Ease);
        v.Field("changeVector", changeVector);
        v.Field("duration", duration);
        v.Field("delay", delay);
        v.Field("loopType", loopType);
        v.Field("loopsAmoungt", loopsAmoungt);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
        v.Field("isIncrimental", isIncrimental);
    }

private:
    engine::Vec3 increment_{};
};

}  // namespace TELO::Animations
