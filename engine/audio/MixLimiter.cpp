/*
 * Adds up the most that each source can contribute to each stretch ahead and turns the loudest sum
 * into one shared gain. A caller fills a zeroed Ahead through AddAhead, takes Loudest, then gives
 * that peak to Hold at a start or to Update once a frame.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

void MixLimiter::AddAhead(Ahead& ahead, const AudioClip& clip, float position, float pitch,
                          float volume, bool loop, float slack) {
    if (pitch <= 0.f || volume <= 0.f)
        return;
    const float step = kLookAhead / static_cast<float>(kSteps) * pitch;
    // Slack is playing time, so pitch turns it into clip time: 0.05 at pitch 2 widens by 0.1.
    const float widen = std::max(slack, 0.f) * pitch;
    for (int k = 0; k < kSteps; ++k) {
        const float from = position + step * static_cast<float>(k);
        const float start = loop ? from - widen : std::max(from - widen, 0.f);
        ahead[static_cast<std::size_t>(k)] +=
            volume * clip.PeakBetween(start, from + step + widen, loop);
    }
}

float MixLimiter::Loudest(const Ahead& ahead) {
    float loudest = 0.f;
    for (const float a : ahead)
        loudest = std::max(loudest, a);
    return loudest;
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
    // The exponential makes recovery independent of frame rate: a dt of kRelease closes about 63%
    // of the gap.
    const float recover = 1.f - std::exp(-std::max(dt, 0.f) / kRelease);
    gain_ = std::min(allowed, gain_ + (allowed - gain_) * recover);
}

}  // namespace engine
