/*
 * Maps playing time into a clip and reads keyed values at that time. Duration supplies the length
 * that ClipTime wraps or clamps to, and the result is the t given to the Sample overloads, which
 * share one key search and differ only in the blend, Lerp or Slerp. Nothing is stored between
 * calls.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The key pair around t (the index of the later key) and the blend between them,
// by binary search over keys in time order.
template <class Key, class T, class Mix>
T SampleKeys(const std::vector<Key>& keys, float t, Mix mix) {
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The early returns leave t strictly between the first and last times, so `after` is neither
    // begin nor end and the key before it exists. With keys at 0, 1 and 3, t = 1.5 blends the last
    // two with weight 0.25.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& k) { return time < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    return span > 0.f ? mix(a.value, b.value, (t - a.time) / span) : b.value;
}

}  // namespace

float AnimationClip::Duration() const {
    if (length > 0.f)
        return length;
    float last = 0.f;
    for (const Track& track : tracks) {
        if (!track.position.empty())
            last = std::max(last, track.position.back().time);
        if (!track.rotation.empty())
            last = std::max(last, track.rotation.back().time);
        if (!track.scale.empty())
            last = std::max(last, track.scale.back().time);
    }
    return last;
}

float AnimationClip::ClipTime(float elapsed, float duration) const {
    if (duration <= 0.f)
        return 0.f;
    // A 2 second loop gives 1 at elapsed 5 and 0 at exactly 2.
    if (loop)
        return std::fmod(std::max(elapsed, 0.f), duration);
    return std::clamp(elapsed, 0.f, duration);
}

Vec3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float t) {
    return SampleKeys<VectorKey, Vec3>(keys, t,
                                       [](Vec3 a, Vec3 b, float w) { return Lerp(a, b, w); });
}

Quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float t) {
    return SampleKeys<RotationKey, Quat>(keys, t,
                                         [](Quat a, Quat b, float w) { return Slerp(a, b, w); });
}

}  // namespace engine
