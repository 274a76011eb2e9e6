#include "engine/render/Gradient.h"

namespace engine {
namespace {

// Blends the latest key at or before t with the earliest key at or after t; before
// the first key or after the last only one of them exists and is held. Of keys at
// one time the last listed counts as at or before t and the first as after it, so
// such keys make a hard edge. Keys is not empty; `value` reads a key.
template <class Key, class T, class Keys, class Value, class Mix>
T Interpolate(const Keys& keys, float t, Value value, Mix mix) {
    const Key* below = nullptr;
    const Key* above = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (below == nullptr || k.time >= below->time))
            below = &k;
        if (k.time >= t && (above == nullptr || k.time < above->time))
            above = &k;
    }
    if (below == nullptr)
        return value(above != nullptr ? *above : keys.front());  // t before every key, or NaN
    if (above == nullptr)
        return value(*below);
    const float span = above->time - below->time;
    if (span <= 0.f)
        return value(*below);
    return mix(value(*below), value(*above), (t - below->time) / span);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    Color out = Color::White();
    if (!colorKeys.empty()) {
        const Color c = Interpolate<ColorKey, Color>(
            colorKeys, t, [](const ColorKey& k) { return k.color; },
            [](Color a, Color b, float w) { return Lerp(a, b, w); });
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (!alphaKeys.empty()) {
        out.a = Interpolate<AlphaKey, float>(
            alphaKeys, t, [](const AlphaKey& k) { return k.alpha; },
            [](float a, float b, float w) { return a + (b - a) * w; });
    }
    return out;
}

}  // namespace engine
