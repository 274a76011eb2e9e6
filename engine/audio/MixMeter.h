// A sound output that hears without a sound card: it mixes the sources it is told
// of in software, by the same rule as the real outputs (MixLimiter), and keeps the
// loudest sample of the mix, so that a headless run can measure what a player
// would hear.
//
// Installed as the AudioBackend, it mirrors starts and stops like any output;
// after each frame the caller asks it to Render that frame's length of sound.
// Each voice plays its clip from the start at the source's live pitch, volume
// and loop flag, read per Render, reading the clip by linear interpolation (as
// OpenAL resamples) into one mono mix at `sampleRate`, and ends at the clip's end
// unless it loops; a restart puts the voice back at the start. The gain follows
// MixLimiter: lowered at a start for the voices then sounding, updated once per
// Render from the voices' peaks ahead. Voices are not limited in number (a bound
// above the 32 voices of the OpenAL output). The voice list keeps its capacity,
// so steady play allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixLimiter.h"
#include "engine/scene/Handle.h"

namespace engine {

class MixMeter final : public AudioBackend {
public:
    explicit MixMeter(int sampleRate = 22050);

    void Started(AudioSource& source) override;
    void Stopped(AudioSource& source) override;

    // Mixes the next `seconds` of sound (call after the frame that took them).
    void Render(float seconds);

    // The largest magnitude of the mix since the start or the last ResetPeak, and
    // its decibels below full scale (20 log10; -120 for silence).
    float Peak() const { return peak_; }
    float PeakDecibels() const { return Decibels(peak_); }
    void ResetPeak() { peak_ = 0.f; }
    static float Decibels(float amplitude);

    // Voices sounding now, and the gain they play with.
    int Voices() const { return static_cast<int>(voices_.size()); }
    float Gain() const { return limiter_.Gain(); }
    // Seconds of sound mixed so far.
    double Seconds() const { return static_cast<double>(rendered_) / sampleRate_; }

private:
    struct Voice {
        Handle<AudioSource> source;
        double position = 0.0;  // seconds into the clip
    };
    float PeakAhead() const;

    int sampleRate_;
    std::vector<Voice> voices_;
    MixLimiter limiter_;
    float peak_ = 0.f;
    std::uint64_t rendered_ = 0;
};

}  // namespace engine
