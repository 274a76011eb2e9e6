#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

float MixLimiter::PeakAhead(const AudioClip& clip, float position, float pitch, float volume,
                            bool loop) {
    if (pitch <= 0.f || volume <= 0.f)
        return 0.f;
    return volume * clip.PeakBetween(position, position + kLookAhead * pitch, loop);
}

float MixLimiter::Allowed(float peak) {
    return peak > kCeiling ? kCeiling / peak : 1.f;
}

void MixLimiter::Hold(float peak) {
    gain_ = std::min(gain_, Allowed(peak));
}

void MixLimiter::Update(float peak, float dt) {
    const float allowed = Allowed(peak);
    if (allowed <= gain_) {
        gain_ = allowed;
        return;
    }
    const float recover = 1.f - std::exp(-std::max(dt, 0.f) / kRelease);
    gain_ = std::min(allowed, gain_ + (allowed - gain_) * recover);
}

}  // namespace engine
