// Ease curves: the shape of a tween's progress over one play.
//
// EvaluateEase(ease, t) maps the share of a play that has passed (t in 0..1) to
// the share of the way from the start value to the end value; every curve gives 0
// at t = 0 and 1 at t = 1, and elastic and back curves overshoot in between. The
// named curves are the standard easing equations (sine, power 2 to 5, exponential,
// circular, elastic with a period of 0.3 (0.45 in-out), back with an overshoot of
// 1.70158 (x 1.525 in-out), bounce). Curves of our own:
//   Unset         the default ease: OutQuad.
//   Flash         five straight half-waves between start and end, 0 -> 1 -> 0 -> 1
//                 -> 0 -> 1, each a fifth of the play: the value blinks and settles
//                 on the end.
//   InFlash       Flash on an in-quad clock (the blinks speed up),
//   OutFlash      Flash on an out-quad clock (the blinks slow down),
//   InOutFlash    Flash on an in-out-quad clock.
//   InternalZero  already at the end: 1 for every t above 0.
//   InternalCustom  no custom curve is supplied here: linear.
// The numbers are the authored ease codes and never change.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace engine {

enum class Ease : std::int32_t {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    InternalZero = 36,
    InternalCustom = 37,
};
ENGINE_ENUM(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
            OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint,
            InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic,
            InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash,
            InFlash, OutFlash, InOutFlash, InternalZero, InternalCustom)

// t is clamped to 0..1; an ease code outside the table plays as the default ease.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
