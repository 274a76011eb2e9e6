// A sound: mono samples in [-1, 1] at a sample rate, with its name and length.
//
// Clips are assets: loaded from .wav files under content/ (named after the file,
// "sounds/Hit.wav" -> "Hit"; see WavDecoder.h for the formats read) or made in
// code as a tone for tests. The samples are kept for the audio backend; headless
// runs only read the length. Each clip also keeps its peak envelope, the largest
// magnitude of every block of kPeakBlock samples, made once with the clip, so
// that the mix can know how loud a clip gets over the next moments without
// reading its samples (PeakBetween: a few blocks, no allocation).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

class AudioClip : public Asset {
    ENGINE_ASSET(AudioClip)

    AudioClip(int sampleRate, std::vector<float> samples);

    // Length in seconds.
    float Length() const;
    int SampleRate() const { return sampleRate_; }
    std::span<const float> Samples() const { return samples_; }
    // The largest sample magnitude between two times in seconds (from <= to), read
    // from the peak envelope, so it may take in up to a block beyond either end; with
    // `loop` the times wrap at the clip's length, otherwise nothing lies past the end.
    float PeakBetween(float from, float to, bool loop) const;
    // The largest sample magnitude of the whole clip.
    float Peak() const { return peak_; }

    static constexpr std::size_t kPeakBlock = 256;

    // A sine tone of `seconds` at `frequency` Hz, named `name`.
    static std::unique_ptr<AudioClip> Tone(std::string name, float seconds, float frequency = 440.f,
                                           int sampleRate = 22050);
    // The clip in a .wav file's bytes, or null with `error` set.
    static std::unique_ptr<AudioClip> FromWav(const std::string& bytes, std::string& error);

private:
    float BlockPeaks(std::size_t first, std::size_t last) const;

    int sampleRate_;
    std::vector<float> samples_;
    std::vector<float> blockPeaks_;
    float peak_ = 0.f;
};

}  // namespace engine
