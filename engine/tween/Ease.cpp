/*
 * Turns an ease code and a share of play time into a share of progress by plain arithmetic, with
 * no stored state. EvaluateEase clamps the time and picks a formula by code; the power, bounce and
 * flash families go through the small helpers, and the rest are written out in place. An out curve
 * is its in curve mirrored in both time and value, and where an in-out formula has two branches,
 * both give 0.5 at t = 0.5, so the value does not jump there.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The out and in formulas multiply t by 10 inside the sine, so one full turn takes 3 / 10 = 0.3 of
// the play.
constexpr float kElastic = 2.f * kPi / 3.f;        // period 0.3
// Used with 20 t, so a turn takes 4.5 / 20 = 0.225 of the whole play, which is 0.45 of each half.
constexpr float kElasticInOut = 2.f * kPi / 4.5f;  // period 0.45
// Must stay odd: with an even count the last half-wave would fall and finish on 0.
constexpr int kFlashHalfWaves = 5;

float Power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.f - Power(1.f - t, n);
}
// The factor 2^(n-1) makes the first branch reach 0.5 at the middle. For n = 3, t = 0.25 gives 4 *
// 0.015625 = 0.0625, and t = 0.75 gives 1 - 0.125 * 0.5 = 0.9375, the mirror image.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.f, n - 1) * Power(t, n) : 1.f - Power(-2.f * t + 2.f, n) * 0.5f;
}

// Four parabolas of equal curvature. As n is d squared, the first reaches 1 at t = 1 / d; each
// later one is centred by its shift and raised so that it touches 1 at both of its ends. The
// second, for example, dips to 0.75 at 1.5 / d and is back at 0.25 + 0.75 = 1 at 2 / d. Changing
// one constant alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Straight half-waves between 0 and 1; an odd count ends on 1.
float FlashWave(float t) {
    if (t >= 1.f)
        return 1.f;
    // For t = 0.25, s is 1.25: half-wave 1 with a remainder of 0.25. Odd half-waves run downwards,
    // so the result is 0.75.
    const float s = t * static_cast<float>(kFlashHalfWaves);
    const float wave = std::floor(s);
    const float f = s - wave;
    return static_cast<int>(wave) % 2 == 0 ? f : 1.f - f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The formulas below rely on this range; InCirc, for one, would take the root of a negative
    // number for t above 1.
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
        case Ease::InternalCustom:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::Unset:
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // The bare formula gives 2^-10, about 0.001, at t = 0, so the start is returned
            // exactly; OutExpo has the same gap at its end.
            return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f || t >= 1.f)
                return t;
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f
                            : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) * 0.5f;
        case Ease::InElastic:
            if (t <= 0.f || t >= 1.f)
                return t;
            // At t = 1 the sine's argument is -0.75 of a period of 3, a quarter turn back, so the
            // sine is -1 and the curve arrives at 1.
            return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            if (t <= 0.f || t >= 1.f)
                return t;
            return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
        case Ease::InOutElastic:
            if (t <= 0.f || t >= 1.f)
                return t;
            return t < 0.5f ? -(std::exp2(20.f * t - 10.f) *
                                std::sin((20.f * t - 11.125f) * kElasticInOut)) *
                                  0.5f
                            : std::exp2(-20.f * t + 10.f) *
                                      std::sin((20.f * t - 11.125f) * kElasticInOut) * 0.5f +
                                  1.f;
        case Ease::InBack:
            // Negative while t is below kBack / (kBack + 1), about 0.63: the value first backs
            // away from the target.
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4.f * t * t * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) * 0.5f
                            : ((2.f * t - 2.f) * (2.f * t - 2.f) *
                                   ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) +
                               2.f) *
                                  0.5f;
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
        case Ease::Flash:
            return FlashWave(t);
        case Ease::InFlash:
            // Only the clock is bent, so the number of blinks stays the same: the first half-wave
            // now ends at the root of 0.2, about t = 0.45.
            return FlashWave(InPower(t, 2));
        case Ease::OutFlash:
            return FlashWave(OutPower(t, 2));
        case Ease::InOutFlash:
            return FlashWave(InOutPower(t, 2));
        case Ease::InternalZero:
            return t > 0.f ? 1.f : 0.f;
    }
    // Reached only by a value that matches no case, such as an unknown code cast to Ease.
    return OutPower(t, 2);
}

}  // namespace engine
