// A sound: mono samples in [-1, 1] at a sample rate, with its name and length.
//
// Clips are assets: loaded from .wav files under content/ (named after the file,
// "sounds/Hit.wav" -> "Hit"; see WavDecoder.h for the formats read) or made in
// code as a tone for tests. The samples are kept for the audio backend; headless
// runs only read the length.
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

    // A sine tone of `seconds` at `frequency` Hz, named `name`.
    static std::unique_ptr<AudioClip> Tone(std::string name, float seconds, float frequency = 440.f,
                                           int sampleRate = 22050);
    // The clip in a .wav file's bytes, or null with `error` set.
    static std::unique_ptr<AudioClip> FromWav(const std::string& bytes, std::string& error);

private:
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
