// The mixing rule every sound output follows, so that the mix never clips when
// several sounds start at once: a look-ahead peak limiter on the clips' known
// peaks.
//
// Each clip keeps its peak envelope (AudioClip::PeakBetween). The next
// kLookAhead seconds are cut into kSteps stretches; for each, the output adds up,
// over every source it plays, the source's volume times its clip's peak over
// that stretch of clip time (pitch included), and the loudest stretch bounds the
// mix's largest sample over the look-ahead, since a sum is never larger than the
// sum of its parts' magnitudes (stretch by stretch, so that a blow's sharp start
// and a loop's loud moment a tenth of a second apart are not added). The gain
// every source is played with is then kept at or under kCeiling / bound: lowered
// at once when a source starts (before it is heard) or when a louder stretch
// comes within the look-ahead, and let back up towards 1 with a kRelease time
// constant once the bound falls. So the mix stays at or under kCeiling (-1 dBFS)
// whatever starts together, and sounds that fit together are not touched at all.
// An output that knows where a source plays only to within some time (OpenAL mixes
// on its own clock, ahead of the game's) widens each source's stretches by that.
// Plain arithmetic on a fixed array, no allocation.
#pragma once

#include <array>

namespace engine {

class AudioClip;

class MixLimiter {
public:
    static constexpr float kCeiling = 0.891251f;  // -1 dBFS
    static constexpr float kLookAhead = 0.12f;    // seconds
    static constexpr float kRelease = 0.25f;      // seconds
    static constexpr int kSteps = 10;

    // The mix's bound over each stretch of the look-ahead, summed source by source.
    using Ahead = std::array<float, kSteps>;
    // Adds how loud one source can get over each stretch from `position` (seconds
    // into its clip): its volume times the clip's peak there, widened by `slack`
    // seconds of the clip on either side where the position is known only that
    // closely; nothing while its pitch holds it.
    static void AddAhead(Ahead& ahead, const AudioClip& clip, float position, float pitch,
                         float volume, bool loop, float slack = 0.f);
    // The loudest stretch: the bound of the mix over the whole look-ahead.
    static float Loudest(const Ahead& ahead);

    // Lowers the gain at once, if need be, so that a mix bounded by `peak` stays
    // under the ceiling.
    void Hold(float peak);
    // Once a frame, `dt` seconds after the last: holds the gain under the ceiling for
    // `peak`, or lets it recover towards the most that `peak` allows (1 at most).
    void Update(float peak, float dt);
    float Gain() const { return gain_; }

private:
    static float Allowed(float peak);

    float gain_ = 1.f;
};

}  // namespace engine
