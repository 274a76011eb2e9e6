/*
 * Makes clips from given samples, from a computed sine wave or from WAV bytes that DecodeWav turns
 * into mono floats, all of them ending in the one constructor.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <numbers>

#include "engine/audio/WavDecoder.h"

namespace engine {

// A rate of 0 or less becomes 1, so Length() never divides by zero.
AudioClip::AudioClip(int sampleRate, std::vector<float> samples)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1), samples_(std::move(samples)) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

std::unique_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float frequency,
                                           int sampleRate) {
    const int rate = sampleRate > 0 ? sampleRate : 1;
    // Negative lengths count as 0 and give an empty clip; 0.5 s at 22050 Hz gives 11025 samples.
    const auto count = static_cast<std::size_t>(std::lround(std::max(seconds, 0.f) * rate));
    std::vector<float> samples(count);
    const double step = 2.0 * std::numbers::pi * frequency / rate;
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
    auto clip = std::make_unique<AudioClip>(rate, std::move(samples));
    clip->SetIdentity(std::move(name), "");
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, std::string& error) {
    WavData wav;
    if (!DecodeWav(bytes, wav, error))
        return nullptr;
    // The clip leaves here without a name or path; SetIdentity is left to the caller.
    return std::make_unique<AudioClip>(wav.sampleRate, std::move(wav.samples));
}

}  // namespace engine
