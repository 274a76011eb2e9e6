// The mixing rule every sound output follows, so that the mix never clips when
// several sounds start at once: a look-ahead peak limiter on the clips' known
// peaks.
//
// Each clip keeps its peak envelope (AudioClip::PeakBetween). The output adds up,
// over every source it plays, the source's volume times its clip's peak over the
// next kLookAhead seconds of clip time (pitch included): a bound on the mix's
// largest sample over that stretch, since a sum is never larger than the sum of
// its parts' magnitudes. The gain every source is played with is then kept at or
// under kCeiling / bound: lowered at once when a source starts (before it is
// heard) or when a louder stretch comes within the look-ahead, and let back up
// towards 1 with a kRelease time constant once the bound falls. So the mix stays
// at or under kCeiling (-1 dBFS) whatever starts together, and sounds that fit
// together are not touched at all. Plain arithmetic, no allocation.
#pragma once

namespace engine {

class AudioClip;

class MixLimiter {
public:
    static constexpr float kCeiling = 0.891251f;  // -1 dBFS
    static constexpr float kLookAhead = 0.12f;    // seconds
    static constexpr float kRelease = 0.25f;      // seconds

    // How loud one source can get over the look-ahead from `position` (seconds into
    // its clip): its volume times the clip's peak there; 0 while its pitch holds it.
    static float PeakAhead(const AudioClip& clip, float position, float pitch, float volume,
                           bool loop);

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
